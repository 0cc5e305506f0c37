/*
 * Plays lists of scripted runs, each in an engine built for that run alone. ParseBotRuns turns the
 * list into BotRun values, and the caller hands them one by one to PlayRun with the session they
 * share. Mode, level and world travel through process-wide class-level fields, so runs must follow
 * one another and not overlap; what carries over by design is the asset cache in the session.
 */
#include "app/bot_runs.h"

#include <stdlib.h>

#include <charconv>
#include <filesystem>
#include <random>

#include "engine/headless/scripted_ads.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "state/GlobalVariables.h"

namespace game {
namespace {

// The whole text must be one number: an empty text, "12x" and " 5" all fail. Ranges are left to
// the caller.
bool Number(std::string_view s, int& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// A copy of the saved progress in a folder of its own, gone with it: every run of a list
// starts from the progress the list began with, and none writes the player's.
class ProgressCopy {
 public:
  explicit ProgressCopy(const std::filesystem::path& from) {
    std::error_code ec;
    // With no store to copy, dir_ stays empty, and PlayRun's engine then keeps its progress in
    // memory.
    if (from.empty() || !std::filesystem::exists(from / "prefs.sqlite3", ec)) return;
    std::string tmpl = (std::filesystem::temp_directory_path() / "stackhouse-bot-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return;
    dir_ = tmpl;
    // SQLite may still hold committed data in the -wal file, so the main file alone could miss the
    // latest progress.
    for (const char* suffix : {"", "-wal", "-shm"}) {
      const std::filesystem::path f = from / (std::string("prefs.sqlite3") + suffix);
      if (std::filesystem::exists(f, ec)) std::filesystem::copy_file(f, dir_ / f.filename(), ec);
    }
  }
  ~ProgressCopy() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace

bool ParseBotRuns(std::string_view text, std::vector<BotRun>& out, std::string& error) {
  out.clear();
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    std::string_view item =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // Stepping one past the end stops the loop. After a trailing comma start equals the size, so
    // an empty last item is still read and refused.
    start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
    const std::string whole(item);
    if (item == "ta") {
      out.push_back({2, 1, 1});
      continue;
    }
    if (item == "champ") {
      out.push_back({0, 1, 1});
      continue;
    }
    int world = 1;
    if (item.size() > 3 && item[0] == 'w' && item[2] == ':') {
      if (!Number(item.substr(1, 1), world) || world < 1 || world > GlobalVariables::kWorlds) {
        error = "'" + whole + "': the worlds are w1, w2 and w3";
        return false;
      }
      item.remove_prefix(3);
    }
    const size_t dash = item.find('-');
    int first = 0, last = 0;
    // A lone number is a range of one: "7" gives first and last 7.
    const bool ok = dash == std::string_view::npos
                        ? Number(item, first) && (last = first, true)
                        : Number(item.substr(0, dash), first) && Number(item.substr(dash + 1), last);
    if (!ok) {
      error = "'" + whole + "' is not a level, a range of levels (N-M, w2:N-M), 'ta' or 'champ'";
      return false;
    }
    if (first < 1 || last > GlobalVariables::kLevelsPerWorld || first > last) {
      error = "'" + whole + "': the levels are 1 to " + std::to_string(GlobalVariables::kLevelsPerWorld);
      return false;
    }
    for (int level = first; level <= last; ++level) out.push_back({1, world, level});
  }
  return true;
}

bool ApplySetting(const std::string& setting, std::string& why) {
  const size_t dot = setting.find('.'), eq = setting.find('=');
  const sh::ClassInfo* info =
      dot == std::string::npos ? nullptr : sh::Registry::instance().find(setting.substr(0, dot));
  // Asking for eq > dot keeps a dot inside the value from counting: "A=1.5" finds no field.
  const sh::StaticFieldInfo* field =
      info && eq != std::string::npos && eq > dot ? info->static_field(setting.substr(dot + 1, eq - dot - 1)) : nullptr;
  return field && field->set(setting.substr(eq + 1), why);
}

BotResult PlayRun(const BotSession& session, const BotRun& run, std::string& error) {
  // Class-level fields as a fresh process has them, then the command line's, then the run's.
  sh::Registry::instance().restore_defaults();
  sh::reset_scripted_ads();
  for (const std::string& s : session.settings) {
    std::string why;
    ApplySetting(s, why);  // checked when the command line was read
  }
  GlobalVariables::GameplayMode = run.mode;
  // Other modes keep the level and world that the defaults or the settings left.
  if (run.mode == 1) {
    GlobalVariables::currentLevel = run.level;
    // The third world is numbered 0 here; 1 and 2 keep their numbers.
    GlobalVariables::numberOfWorldSelected = run.world == 3 ? 0 : run.world;
  }
  // Declared before the engine, so an early return destroys the engine first and the folder under
  // it afterwards.
  const ProgressCopy progress(session.options.data_dir);
  sh::EngineOptions opt = session.options;
  opt.data_dir = progress.dir();
  opt.asset_cache = session.assets;
  uint64_t player_seed = opt.seed;
  // A seed of 0 means none was chosen, so the player then differs from run to run.
  if (player_seed == 0) player_seed = std::random_device{}();
  BotResult r;
  auto engine = std::make_unique<sh::Engine>(opt);
  if (session.start_coins >= 0) engine->prefs().set_int("coins", session.start_coins);
  if (!engine->world().load_now("GamePlay", &error)) return r;
  r = PlayLevel(*engine, session.pace, 600.0, session.model, player_seed);
  engine->quit();
  engine.reset();
  return r;
}

}  // namespace game
