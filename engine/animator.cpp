/*
 * Turns the XML of an animator controller into a checked AnimatorController and plays it on an
 * object. load_controller finds or reads the file and hands its root element to parse_controller,
 * which refuses unknown names, so the runtime half can look up states without failing.
 * set_controller copies the parameters and enters the default state; after that advance is called
 * with the frame time and moves the clock, fires events, applies tracks and looks at transitions,
 * in that order. Changes of state go through enter, which raises generation_; code that has just
 * run an event handler compares that number to learn whether its clip is still the current one.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "engine/animation_data.h"
#include "engine/asset_cache.h"
#include "engine/scene_file.h"
#include "platform/component.h"
#include "platform/log.h"
#include "platform/object.h"

namespace sh {

// ---- data ---------------------------------------------------------------------------

int AnimatorController::state_index(std::string_view n) const {
  // Linear search where the first match wins, so of two states with one name only the earlier can
  // be reached. Callers test for -1 before they use the result as an index.
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

std::string AnimatorController::state_names() const {
  std::string out;
  for (const auto& s : states) out += (out.empty() ? "" : ", ") + s.name;
  return out;
}

// Keeps the offset at which each line begins. For "ab\ncd" that is 0 and 3.
LineIndex::LineIndex(const std::string& text) {
  starts_.push_back(0);
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') starts_.push_back(i + 1);
}

int LineIndex::line(ptrdiff_t offset) const {
  const size_t at = static_cast<size_t>(std::max<ptrdiff_t>(0, offset));
  return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), at) - starts_.begin());
}

std::string place(const std::string& source, const std::string& text, ptrdiff_t offset) {
  return source + ":" + std::to_string(LineIndex(text).line(offset));
}

namespace {

bool property_of(const std::string& s, TrackProperty& p, int& width) {
  // The number beside each property is how many values a key must carry; parse_keys checks against
  // it. An unknown name leaves both outputs as they were.
  static const std::map<std::string, std::pair<TrackProperty, int>> m = {
      {"pos", {TrackProperty::pos, 2}},           {"pos.x", {TrackProperty::pos_x, 1}},
      {"pos.y", {TrackProperty::pos_y, 1}},       {"scale", {TrackProperty::scale, 2}},
      {"scale.x", {TrackProperty::scale_x, 1}},   {"scale.y", {TrackProperty::scale_y, 1}},
      {"rotation", {TrackProperty::rotation, 1}}, {"color", {TrackProperty::color, 4}},
      {"alpha", {TrackProperty::alpha, 1}},       {"text-color", {TrackProperty::text_color, 4}},
      {"fill", {TrackProperty::fill, 1}},         {"active", {TrackProperty::active, 1}},
      {"size", {TrackProperty::size, 2}}};
  auto it = m.find(s);
  if (it == m.end()) return false;
  p = it->second.first;
  width = it->second.second;
  return true;
}

bool ease_of(const std::string& s, Ease& e) {
  // The empty string is listed so that a track with no ease attribute reads as linear.
  static const std::map<std::string, Ease> m = {{"", Ease::linear}, {"linear", Ease::linear}, {"step", Ease::step},
                                                {"in", Ease::in},   {"out", Ease::out},       {"inout", Ease::inout}};
  auto it = m.find(s);
  if (it == m.end()) return false;
  e = it->second;
  return true;
}

// "0:0.6 0.2:1.08,1.08 0.3:1"
bool parse_keys(const std::string& s, Track& t, std::string& why) {
  std::istringstream in(s);
  std::string tok;
  while (in >> tok) {
    const size_t colon = tok.find(':');
    if (colon == std::string::npos) {
      why = "key '" + tok + "' is not time:value";
      return false;
    }
    Key k;
    if (!detail::parse_float(tok.substr(0, colon), k.time)) {
      why = "bad key time in '" + tok + "'";
      return false;
    }
    std::string vals = tok.substr(colon + 1);
    int n = 0;
    size_t start = 0;
    while (n < 4) {
      size_t comma = vals.find(',', start);
      std::string part = vals.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      // A colour notation fills all four values at once and is accepted for the two colour
      // properties only. For other properties the part must be a plain number, even if it could be
      // read as a colour.
      if (auto c = Color::parse(part);
          c && (t.property == TrackProperty::color || t.property == TrackProperty::text_color)) {
        k.v[0] = c->r;
        k.v[1] = c->g;
        k.v[2] = c->b;
        k.v[3] = c->a;
        n = 4;
        break;
      }
      if (!detail::parse_float(part, k.v[n])) {
        why = "bad key value in '" + tok + "'";
        return false;
      }
      ++n;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    // Two short forms are filled in before the count is checked: one value for a pair is used for
    // both (scale "0:0.6" means 0.6,0.6), and a colour of three numbers is opaque.
    if (n == 1 && t.width == 2) k.v[1] = k.v[0];
    if (n == 3 && t.width == 4) k.v[3] = 1;
    if (n != t.width && !(n == 1 && t.width == 2) && !(n == 3 && t.width == 4)) {
      why = "key '" + tok + "' needs " + std::to_string(t.width) + " values";
      return false;
    }
    // sample relies on times that never fall. Equal times are allowed and make a jump: with "0:0
    // 1:0 1:5 2:5" the value is 0 until just before 1 and 5 from 1 on.
    if (!t.keys.empty() && k.time < t.keys.back().time) {
      why = "key times must not go back";
      return false;
    }
    t.keys.push_back(k);
  }
  // sample takes the first and last key without looking, so an empty track must not get past here.
  if (t.keys.empty()) {
    why = "a track needs keys";
    return false;
  }
  return true;
}

// All conditions of a transition must hold together: "IsOpen !Busy" becomes IsOpen = true and Busy
// = false. An empty text gives an empty list, which is a transition that needs no parameter. A
// lone "!" is an error.
bool parse_conditions(const std::string& s, std::vector<std::pair<std::string, bool>>& out) {
  std::istringstream in(s);
  std::string tok;
  while (in >> tok) {
    bool value = true;
    if (!tok.empty() && tok[0] == '!') {
      value = false;
      tok = tok.substr(1);
    }
    if (tok.empty()) return false;
    out.emplace_back(tok, value);
  }
  return true;
}

}  // namespace

std::shared_ptr<AnimatorController> parse_controller(const pugi::xml_node& node, const std::string& source,
                                                     const std::string& text, std::string& error) {
  // Built once for the whole text, as each message looks up its line here. The offsets of the
  // nodes only fit the text that the document was loaded from.
  const LineIndex lines(text);
  auto at = [&](const pugi::xml_node& n) { return source + ":" + std::to_string(lines.line(n.offset_debug())); };
  auto c = std::make_shared<AnimatorController>();
  c->name = node.attribute("name").value();
  if (c->name.empty()) {
    error = at(node) + ": <controller> needs a name";
    return nullptr;
  }
  for (auto p : node.children("param")) {
    bool def = false;
    detail::parse_bool(p.attribute("default").as_string("0"), def);
    c->params.emplace_back(p.attribute("name").value(), def);
  }
  for (auto s : node.children("state")) {
    AnimState st;
    st.name = s.attribute("name").value();
    if (st.name.empty()) {
      error = at(s) + ": <state> needs a name";
      return nullptr;
    }
    if (!detail::parse_float(s.attribute("length").as_string("0"), st.length) || st.length < 0) {
      error = at(s) + ": state '" + st.name + "': bad length";
      return nullptr;
    }
    const std::string end = s.attribute("end").as_string("hold");
    if (end == "hold")
      st.end = ClipEnd::hold;
    else if (end == "loop")
      st.end = ClipEnd::loop;
    else if (end.rfind("next:", 0) == 0) {
      st.end = ClipEnd::next;
      st.next = end.substr(5);
    } else {
      error = at(s) + ": state '" + st.name + "': end must be hold, loop or next:STATE";
      return nullptr;
    }
    for (auto t : s.children("track")) {
      Track tr;
      tr.path = t.attribute("path").value();
      if (!property_of(t.attribute("property").value(), tr.property, tr.width)) {
        error = at(t) + ": unknown track property '" + std::string(t.attribute("property").value()) + "'";
        return nullptr;
      }
      if (!ease_of(t.attribute("ease").value(), tr.ease)) {
        error = at(t) + ": unknown ease '" + std::string(t.attribute("ease").value()) + "'";
        return nullptr;
      }
      std::string why;
      if (!parse_keys(t.attribute("keys").value(), tr, why)) {
        error = at(t) + ": " + why;
        return nullptr;
      }
      st.tracks.push_back(std::move(tr));
    }
    for (auto e : s.children("event")) {
      AnimEvent ev;
      if (!detail::parse_float(e.attribute("time").as_string("0"), ev.time)) {
        error = at(e) + ": bad event time";
        return nullptr;
      }
      ev.op = e.attribute("op").value();
      // An absent attribute is passed on as null and not as "", so that an argument left out can
      // be told from an empty one.
      ev.args = argument_texts(
          [&](const std::string& k) { return e.attribute(k.c_str()) ? e.attribute(k.c_str()).value() : nullptr; });
      if (ev.op.empty()) {
        error = at(e) + ": <event> needs an op";
        return nullptr;
      }
      st.events.push_back(std::move(ev));
    }
    // fire walks this list from front to back, so sorting makes the events that fall into one
    // frame run in time order whatever their order in the file. Events with equal times may run in
    // either order.
    std::sort(st.events.begin(), st.events.end(),
              [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    c->states.push_back(std::move(st));
  }
  if (c->states.empty()) {
    error = at(node) + ": controller '" + c->name + "' has no states";
    return nullptr;
  }
  // Without a default attribute the first state in the file is used; the check above makes sure
  // that there is one.
  c->default_state = node.attribute("default").as_string(c->states.front().name.c_str());
  // Done only after all states are read, because next: may name a state that stands further down
  // in the file.
  for (const auto& st : c->states) {
    if (st.end == ClipEnd::next && c->state_index(st.next) < 0) {
      error = at(node) + ": state '" + st.name + "' moves on to unknown state '" + st.next +
              "' (states: " + c->state_names() + ")";
      return nullptr;
    }
  }
  if (c->state_index(c->default_state) < 0) {
    error = at(node) + ": unknown default state '" + c->default_state + "' (states: " + c->state_names() + ")";
    return nullptr;
  }
  for (auto t : node.children("transition")) {
    Transition tr;
    // "any" is a reserved word here: a transition without a from attribute applies to every state
    // but its own target.
    tr.from = t.attribute("from").as_string("any");
    tr.to = t.attribute("to").value();
    tr.exit_time = t.attribute("exit").as_bool(false);
    if ((tr.from != "any" && c->state_index(tr.from) < 0) || c->state_index(tr.to) < 0) {
      error = at(t) + ": transition between unknown states (states: " + c->state_names() + ")";
      return nullptr;
    }
    if (!parse_conditions(t.attribute("when").value(), tr.conditions)) {
      error = at(t) + ": bad condition";
      return nullptr;
    }
    // get_bool reads an unknown parameter as false, so a misspelt "!Name" would hold all the time
    // and go unnoticed. It is therefore refused at load.
    for (const auto& condition : tr.conditions) {
      const std::string& param = condition.first;
      bool known = std::any_of(c->params.begin(), c->params.end(), [&](const auto& p) { return p.first == param; });
      if (!known) {
        error = at(t) + ": unknown parameter '" + param + "'";
        return nullptr;
      }
    }
    c->transitions.push_back(std::move(tr));
  }
  return c;
}

std::shared_ptr<const AnimatorController> load_controller(const std::string& name, std::string& error) {
  // Cached by file, so a change of the assets folder (tests) never returns another's.
  AssetCache* cache = current_asset_cache();
  // Only letters, digits, "_" and "-" may form the file name, so a name cannot hold a slash or dot
  // that would lead out of the animations folder.
  for (char ch : name)
    if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-')) {
      error = "no animator controller named '" + name + "'";
      return nullptr;
    }
  const std::string path = assets_dir() + "/animations/" + name + ".xml";
  if (cache)
    if (auto it = cache->controllers.find(path); it != cache->controllers.end()) return it->second;
  // Binary mode keeps the bytes as they are on disk. load_buffer parses a copy, so text stays
  // unchanged and the parser's offsets can still be turned into line numbers.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": no such animator controller file";
    return nullptr;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  pugi::xml_document doc;
  auto r = doc.load_buffer(text.data(), text.size());
  if (!r) {
    error = place(path, text, r.offset) + ": " + r.description();
    return nullptr;
  }
  auto node = doc.child("controller");
  if (!node) {
    error = path + ": the file has no <controller> element";
    return nullptr;
  }
  auto c = parse_controller(node, path, text, error);
  // Only a good controller is kept. After an error the file is read again on the next call, so a
  // corrected file is picked up without a restart.
  if (c && cache) cache->controllers[path] = c;
  return c;
}

// ---- runtime ------------------------------------------------------------------------

namespace {

// t is the share of the way between two keys, from 0 up to but not including 1. Step answers 0 and
// so holds the earlier key until the next one's time comes.
float eased(Ease e, float t) {
  switch (e) {
    case Ease::linear:
      return t;
    case Ease::step:
      return 0.f;
    case Ease::in:
      return t * t;
    case Ease::out:
      return 1.f - (1.f - t) * (1.f - t);
    case Ease::inout:
      return t * t * (3.f - 2.f * t);
  }
  return t;
}

// Before the first key and after the last the track holds that key's values. All four numbers are
// written whatever the track's width; put reads only those its property needs.
void sample(const Track& tr, float time, float* out) {
  const auto& k = tr.keys;
  if (time <= k.front().time) {
    std::copy(k.front().v, k.front().v + 4, out);
    return;
  }
  if (time >= k.back().time) {
    std::copy(k.back().v, k.back().v + 4, out);
    return;
  }
  for (size_t i = 1; i < k.size(); ++i) {
    if (time < k[i].time) {
      const float span = k[i].time - k[i - 1].time;
      // Worked through for keys "0:0.6 0.2:1.08" with ease "out" at time 0.1: the share is 0.5,
      // eased to 1 - 0.5 * 0.5 = 0.75, and the value is 0.6 + 0.48 * 0.75 = 0.96.
      const float t = span > 0 ? eased(tr.ease, (time - k[i - 1].time) / span) : 1.f;
      for (int j = 0; j < 4; ++j) out[j] = k[i - 1].v[j] + (k[i].v[j] - k[i - 1].v[j]) * t;
      return;
    }
  }
}

void put(Object& o, const Track& tr, const float* v) {
  RectTransform& r = o.rect();
  switch (tr.property) {
    case TrackProperty::pos:
      r.anchored_position = {v[0], v[1]};
      break;
    case TrackProperty::pos_x:
      r.anchored_position.x = v[0];
      break;
    case TrackProperty::pos_y:
      r.anchored_position.y = v[0];
      break;
    case TrackProperty::scale:
      r.local_scale = {v[0], v[1], r.local_scale.z};
      break;
    case TrackProperty::scale_x:
      r.local_scale.x = v[0];
      break;
    case TrackProperty::scale_y:
      r.local_scale.y = v[0];
      break;
    case TrackProperty::rotation:
      r.rotation = v[0];
      break;
    case TrackProperty::color:
      // This sets the image's alpha too. Where a state has both a color and an alpha track for one
      // object, the one later in the file decides the alpha.
      if (Image* im = o.image()) im->color = {v[0], v[1], v[2], v[3]};
      break;
    case TrackProperty::alpha:
      // Image and text are both set, so an object that has the two fades as a whole. The text's
      // colour is read back first to keep its red, green and blue.
      if (Image* im = o.image()) im->color.a = v[0];
      if (Text* t = o.text()) {
        Color c = t->color();
        c.a = v[0];
        t->set_color(c);
      }
      break;
    case TrackProperty::text_color:
      if (Text* t = o.text()) t->set_color({v[0], v[1], v[2], v[3]});
      break;
    case TrackProperty::fill:
      if (Image* im = o.image()) im->set_fill_amount(v[0]);
      break;
    case TrackProperty::active:
      // The value is a number like the others and switches at one half: linear keys "0:0 1:1" turn
      // the object on at 0.5. Use ease "step" to switch exactly at a key.
      o.set_active(v[0] >= 0.5f);
      break;
    case TrackProperty::size:
      r.size_delta = {v[0], v[1]};
      break;
  }
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

// Parameters go back to the controller's defaults and values set earlier are lost. With null the
// index stays at -1, the mark by which advance and apply know that there is nothing to play.
void Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  params_.clear();
  state_.clear();
  state_index_ = -1;
  if (!controller_) return;
  params_ = controller_->params;
  enter(controller_->default_state);
}

bool Animator::has_state(std::string_view s) const { return controller_ && controller_->state_index(s) >= 0; }

// Needs a controller and a known state; play and the parser check this beforehand. Entering the
// current state again is a real restart: the clock goes to 0 and generation_ rises. fresh_ lets
// events at time 0 fire on the first step, and pending_apply_ gets the first frame shown even
// while the clock stands still.
void Animator::enter(std::string_view s) {
  state_index_ = controller_->state_index(s);
  state_ = std::string(s);
  time_ = 0;
  finished_ = false;
  fresh_ = true;
  pending_apply_ = true;
  ++generation_;
}

void Animator::play(std::string_view s) {
  if (!controller_) {
    log_error("animator without a controller cannot play '" + std::string(s) + "'");
    return;
  }
  // An unknown state is reported and the current one plays on undisturbed.
  if (controller_->state_index(s) < 0) {
    log_error("animator '" + controller_->name + "': unknown state '" + std::string(s) +
              "' (states: " + controller_->state_names() + ")");
    return;
  }
  enter(s);
}

// Only stores the value. Transitions are looked at near the end of advance, so a change shows its
// effect there and not at once; if it is set and set back between two frames, no transition sees
// it.
void Animator::set_bool(std::string_view param, bool value) {
  for (auto& [n, v] : params_)
    if (n == param) {
      v = value;
      return;
    }
  log_error("animator '" + (controller_ ? controller_->name : std::string("?")) + "': unknown parameter '" +
            std::string(param) + "'");
}

bool Animator::get_bool(std::string_view param) const {
  for (const auto& [n, v] : params_)
    if (n == param) return v;
  return false;
}

// Fires the events later than from and up to and including to; inclusive_from adds those exactly
// at from. Since one frame's end is the next frame's start, an event at 0.3 fires once whether the
// frames end at 0.28 and 0.31 or exactly at 0.3.
void Animator::fire(Object& owner, float from, float to, bool inclusive_from) {
  const AnimState& st = controller_->states[static_cast<size_t>(state_index_)];
  const uint64_t gen = generation_;
  for (const AnimEvent& ev : st.events) {
    const bool after = inclusive_from ? ev.time >= from : ev.time > from;
    if (!after || ev.time > to) continue;
    bool handled = false;
    // The components are listed first because a handler may add one to the owner, which would
    // upset a walk over the live list.
    std::vector<Component*> comps;
    for (const auto& c : owner.components()) comps.push_back(c.get());
    for (Component* c : comps) {
      const OpInfo* op = c->class_info().op(ev.op);
      if (!op) continue;
      // Set before the arguments are read, so a call with bad arguments gives its own message and
      // not a second one about a missing receiver. The loop goes on: several components can
      // receive the same event.
      handled = true;
      Args args;
      std::string err;
      FieldContext ctx;
      ctx.resolve_object = [&](std::string_view p) { return find_object(p); };
      if (!op->parse_args(ev.args, ctx, args, err)) {
        log_error("animation event " + ev.op + " on '" + owner.path() + "': " + err);
        continue;
      }
      c->call_with(ev.op, args);
    }
    if (!handled)
      log_error("animation event '" + ev.op + "' of state '" + st.name + "' on '" + owner.path() + "' has no receiver");
    if (gen != generation_ || owner.destroyed()) return;  // the event changed the state
  }
}

// Puts the current state's tracks at the current time, in file order. A track whose path finds no
// object is passed over without a message. Properties without a track in this state keep what an
// earlier state left in them.
void Animator::apply(Object& owner) {
  if (!controller_ || state_index_ < 0) return;
  const AnimState& st = controller_->states[static_cast<size_t>(state_index_)];
  float v[4];
  for (const Track& tr : st.tracks) {
    Object* target = tr.path.empty() ? &owner : owner.find(tr.path);
    if (!target) continue;
    sample(tr, time_, v);
    put(*target, tr, v);
  }
  pending_apply_ = false;
}

// The first transition in file order whose conditions hold is taken, and at most one per call, so
// the order in the file is the priority.
void Animator::check_transitions() {
  for (const Transition& t : controller_->transitions) {
    if (t.from == "any") {
      // Without this, "any" to Open when IsOpen would restart Open on every frame for as long as
      // IsOpen is true. A transition that names its own state as from and to is not held back and
      // does restart it.
      if (t.to == state_) continue;
    } else if (t.from != state_) {
      continue;
    }
    // finished_ is set when a hold clip reaches its end or a loop completes a lap, so a loop can
    // be left by exit="1" after its first lap.
    if (t.exit_time && !finished_) continue;
    bool ok = true;
    for (const auto& [param, want] : t.conditions)
      if (get_bool(param) != want) {
        ok = false;
        break;
      }
    if (!ok) continue;
    enter(t.to);
    return;
  }
}

void Animator::advance(Object& owner, float dt) {
  if (!controller_ || state_index_ < 0 || !enabled_) return;
  if (speed_ <= 0.f || dt <= 0.f) {
    // With the clock standing still no events fire and no transitions are checked, but a state
    // just entered is still drawn once. fresh_ stays set, so its events at time 0 wait for the
    // first real step.
    if (pending_apply_) apply(owner);
    return;
  }
  const uint64_t gen = generation_;
  const AnimState& st = controller_->states[static_cast<size_t>(state_index_)];
  const float prev = time_;
  // Remembered before it is cleared, as the calls of fire below need the old value.
  const bool fresh = fresh_;
  fresh_ = false;
  time_ += dt * speed_;
  // A state of length 0 ends on its first step. A held state comes through here on each later
  // frame as well, but then prev equals the length and the range for events is empty, so nothing
  // fires twice.
  if (time_ >= st.length) {
    fire(owner, prev, st.length, fresh);
    if (gen != generation_ || owner.destroyed()) {
      // A handler has started another state. Its first frame is shown now, and the end of the old
      // clip must not be acted on.
      if (!owner.destroyed()) apply(owner);
      return;
    }
    switch (st.end) {
      case ClipEnd::hold:
        time_ = st.length;
        finished_ = true;
        break;
      case ClipEnd::loop:
        if (st.length > 0) {
          // The time beyond the end is carried into the new lap. With length 1, prev 0.9 and a
          // step of 0.2 the clock reaches 1.1: events after 0.9 up to 1 fire above, the clock
          // wraps to 0.1, and events from 0 to 0.1 fire here. The length test keeps fmod from
          // dividing by 0.
          time_ = std::fmod(time_, st.length);
          fire(owner, 0.f, time_, true);
        } else {
          time_ = 0;
        }
        finished_ = true;
        break;
      case ClipEnd::next:
        time_ = st.length;
        // The last frame is put before the state changes, so properties that the next state does
        // not animate end on their final values. The time left over is dropped: the next state
        // starts at 0 and is applied below.
        apply(owner);
        enter(st.next);
        break;
    }
  } else {
    fire(owner, prev, time_, fresh);
  }
  if (owner.destroyed()) return;
  apply(owner);
  // Comes after apply, so a state entered here is first drawn by the next advance.
  check_transitions();
}

}  // namespace sh
