/*
 * Turns SDL game-controller events into PadButton presses and releases and passes them to the one
 * installed hook. Events enter through handle(), called directly or by drain(), which takes them
 * off SDL's queue itself; buttons are mapped by to_pad, left stick motion by stick_axis, and both
 * end in send(). Open devices, stick directions and the virtual joystick live in one shared State,
 * which stop() closes and resets. pad_command only changes the virtual joystick, so its presses
 * reach the hook once handle() gets the resulting events.
 */
#include "engine/sdl/controllers.h"

#include <SDL.h>

#include <cmath>
#include <map>

#include "platform/log.h"

namespace sh {
namespace {

// Built on first use, so a hook can be installed before any controller code has run.
DesktopPadHook& pad_hook() {
  static DesktopPadHook hook;
  return hook;
}

struct State {
  bool started = false;
  // Keyed by instance id, which SDL keeps for as long as the device stays connected; a device
  // index can shift as others come and go.
  std::map<SDL_JoystickID, SDL_GameController*> open;
  // The stick's direction now, as the d-pad button it stands for (or none).
  std::map<SDL_JoystickID, int> stick_x, stick_y;
  // Non-null means attached. It is a joystick handle of its own, apart from the controller handle
  // that open_device keeps in `open` for the same device.
  SDL_Joystick* virtual_pad = nullptr;
  int virtual_index = -1;
};

State& state() {
  static State s;
  return s;
}

void send(PadButton b, bool pressed) {
  if (pad_hook()) pad_hook()(b, pressed);
}

// Returns false and leaves `out` unset for a button the game does not use, so callers read `out`
// only after true.
bool to_pad(Uint8 sdl_button, PadButton& out) {
  switch (sdl_button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = PadButton::up;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = PadButton::down;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = PadButton::left;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = PadButton::right;
      return true;
    case SDL_CONTROLLER_BUTTON_A:
      out = PadButton::a;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = PadButton::b;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = PadButton::start;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      out = PadButton::left_shoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      out = PadButton::right_shoulder;
      return true;
    default:
      return false;
  }
}

// The stick counts as pushed past half way and as let go below a third, so a stick
// resting near the threshold does not chatter.
constexpr float kPushed = 0.5f, kReleased = 0.33f;

// Sends something only when the direction changes. A jump from 0.6 to -0.6 releases `positive`
// first and then presses `negative`, so the two are not held together by this axis.
void stick_axis(SDL_JoystickID id, std::map<SDL_JoystickID, int>& now, float value, PadButton negative,
                PadButton positive) {
  int& dir = now[id];  // -1, 0 or 1
  // Between the two thresholds the old direction stands: 0.4 after 0.6 stays pushed, while 0.4
  // reached from rest stays 0.
  const int want = value <= -kPushed ? -1 : value >= kPushed ? 1 : std::fabs(value) < kReleased ? 0 : dir;
  if (want == dir) return;
  if (dir != 0) send(dir < 0 ? negative : positive, false);
  dir = want;
  if (dir != 0) send(dir < 0 ? negative : positive, true);
}

void open_device(int index) {
  if (!SDL_IsGameController(index)) return;
  SDL_GameController* c = SDL_GameControllerOpen(index);
  if (!c) {
    log_warning(std::string("a game controller could not be opened: ") + SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  if (state().open.count(id)) {
    // SDL counts opens of a device, so this close undoes only the extra open above and the stored
    // handle stays usable.
    SDL_GameControllerClose(c);
    return;
  }
  state().open[id] = c;
  // SDL may give no name, and a std::string cannot be built from null.
  const char* name = SDL_GameControllerName(c);
  log(std::string("game controller connected: ") + (name ? name : "(no name)"));
}

// Gives SDL's button rather than a PadButton, because the virtual joystick is set at SDL's level
// and to_pad translates it on the way back.
bool parse_pad_button(const std::string& w, int& sdl_button) {
  static const struct {
    const char* word;
    int button;
  } names[] = {{"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
               {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
               {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
               {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
               {"a", SDL_CONTROLLER_BUTTON_A},
               {"b", SDL_CONTROLLER_BUTTON_B},
               {"start", SDL_CONTROLLER_BUTTON_START},
               {"lb", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
               {"rb", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}};
  for (const auto& n : names)
    if (w == n.word) {
      sdl_button = n.button;
      return true;
    }
  return false;
}

// SDL reads a virtual joystick's state as it pumps events: each change is seen by the
// next frame's event poll.
void pump() {
  SDL_JoystickUpdate();
  SDL_PumpEvents();
}

}  // namespace

void set_desktop_pad_hook(DesktopPadHook hook) { pad_hook() = std::move(hook); }

namespace controllers {

void start() {
  State& s = state();
  // Repeated calls do nothing, which lets `pad attach` call this too. After a failure `started`
  // stays false, so a later call tries again.
  if (s.started) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log_warning(std::string("game controllers cannot be used: ") + SDL_GetError());
    return;
  }
  s.started = true;
}

bool handle(const SDL_Event& ev) {
  State& s = state();
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device `which` is a device index; in the other controller events it is the
      // instance id.
      open_device(ev.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto it = s.open.find(ev.cdevice.which);
      if (it != s.open.end()) {
        SDL_GameControllerClose(it->second);
        s.open.erase(it);
        log("game controller disconnected");
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadButton b;
      if (to_pad(ev.cbutton.button, b)) send(b, ev.type == SDL_CONTROLLERBUTTONDOWN);
      // Unmapped buttons, and below the other axes, are still reported as taken, so the caller
      // does not look at them again.
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const float v = static_cast<float>(ev.caxis.value) / 32767.f;
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        stick_axis(ev.caxis.which, s.stick_x, v, PadButton::left, PadButton::right);
      else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        stick_axis(ev.caxis.which, s.stick_y, v, PadButton::up, PadButton::down);  // SDL's y points down
      return true;
    }
    default:
      return false;
  }
}

// Handles are closed before the subsystem that owns them is quit. Each part is checked or emptied,
// so a call without start(), or a second one, does no harm, and start() may follow.
void stop() {
  State& s = state();
  for (auto& [id, c] : s.open) SDL_GameControllerClose(c);
  s.open.clear();
  s.stick_x.clear();
  s.stick_y.clear();
  if (s.virtual_pad) SDL_JoystickClose(s.virtual_pad);
  if (s.virtual_index >= 0) SDL_JoystickDetachVirtual(s.virtual_index);
  s.virtual_pad = nullptr;
  s.virtual_index = -1;
  if (s.started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  s.started = false;
}

void drain() {
  // SDL_PeepEvents does not gather input itself, so fresh changes must be pumped into the queue
  // first.
  SDL_PumpEvents();
  SDL_Event events[64];
  for (;;) {
    const int n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
    for (int i = 0; i < n; ++i) handle(events[i]);
    // A full batch may have left more behind: 70 events take two rounds, 64 and then 6. An error
    // (-1) ends the loop as well.
    if (n < 64) break;
  }
}

std::string pad_command(const std::vector<std::string>& args) {
  static const char* usage =
      "error: usage: pad attach|detach | pad press|hold|release up|down|left|right|a|b|start|lb|rb | pad stick X Y";
  State& s = state();
  if (args.empty()) return usage;
  const std::string& what = args[0];
  if (what == "attach" && args.size() == 1) {
    start();
    if (!s.started) return "error: game controllers cannot be used here";
    if (s.virtual_pad) return "error: a virtual controller is attached already";
    // With SDL's full axis and button counts, the controller enumerators serve directly as indices
    // in the virtual set calls below.
    s.virtual_index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (s.virtual_index < 0) return std::string("error: no virtual controller: ") + SDL_GetError();
    s.virtual_pad = SDL_JoystickOpen(s.virtual_index);
    if (!s.virtual_pad) return std::string("error: the virtual controller cannot be opened: ") + SDL_GetError();
    pump();
    return "ok";
  }
  if (!s.virtual_pad) return "error: no virtual controller (pad attach)";
  if (what == "detach" && args.size() == 1) {
    SDL_JoystickClose(s.virtual_pad);
    SDL_JoystickDetachVirtual(s.virtual_index);
    s.virtual_pad = nullptr;
    s.virtual_index = -1;
    pump();
    return "ok";
  }
  if ((what == "press" || what == "hold" || what == "release") && args.size() == 2) {
    int button = 0;
    if (!parse_pad_button(args[1], button)) return usage;
    // A press runs both blocks, hold only the first and release only the second. The pump between
    // them matters: SDL compares states as it updates, so setting 1 and then 0 without it would
    // show no change and make no event.
    if (what != "release") {
      SDL_JoystickSetVirtualButton(s.virtual_pad, button, 1);
      pump();
    }
    if (what != "hold") {
      SDL_JoystickSetVirtualButton(s.virtual_pad, button, 0);
      pump();
    }
    return "ok";
  }
  if (what == "stick" && args.size() == 3) {
    char* end = nullptr;
    const float x = std::strtof(args[1].c_str(), &end);
    const bool x_ok = end && *end == '\0';
    const float y = std::strtof(args[2].c_str(), &end);
    // Written as !(... <= 1) so that NaN, which strtof accepts, is refused too.
    if (!x_ok || !end || *end != '\0' || !(std::fabs(x) <= 1.f) || !(std::fabs(y) <= 1.f))
      return "error: X and Y are numbers from -1 to 1";
    // Scaled to SDL's range, which handle() undoes: 1 becomes 32767 and is read back as 1. The
    // stick stays there until another `pad stick`, so `pad stick 0 0` lets it go.
    SDL_JoystickSetVirtualAxis(s.virtual_pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767.f));
    SDL_JoystickSetVirtualAxis(s.virtual_pad, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y * 32767.f));
    pump();
    return "ok";
  }
  return usage;
}

}  // namespace controllers
}  // namespace sh
