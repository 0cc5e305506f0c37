// What one save of the preference store costs: the player finishes a level, one integer
// changes in a store of 60 keys, and the game saves.
//   BM_SqliteSave/shipped  the store as the game ships it (SqlitePrefs::kShippedSync)
//   BM_SqliteSave/other    the same with the other synchronous setting
//   BM_XmlRewrite          the usual mobile preference file: the whole store written out as
//                          XML to a temporary file, fsync'ed, renamed over the old one
// Wall-clock time (the cost is waiting for the disk), medians of 5 repetitions. Files live
// under /tmp/stackhouse-prefs-bench-<pid>/ and are removed afterwards.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "engine/sqlite_prefs.h"
#include "platform/prefs.h"

namespace {
namespace fs = std::filesystem;
using sh::PrefValue;
using sh::SqlitePrefs;

// Created on first use, removed with everything in it when the program ends.
const fs::path& bench_dir() {
  static const struct Dir {
    fs::path path = fs::path("/tmp") / ("stackhouse-prefs-bench-" + std::to_string(::getpid()));
    Dir() { fs::create_directories(path); }
    ~Dir() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } dir;
  return dir.path;
}

// A store the size of a player's progress: levels reached, best times, unlocked items.
std::map<std::string, PrefValue, std::less<>> sample_store() {
  std::map<std::string, PrefValue, std::less<>> values;
  for (int i = 0; i < 20; ++i) {
    values["maxLevelWorld" + std::to_string(i)] = i * 3;
    values["bestTimeLevel" + std::to_string(i)] = 41.25f + static_cast<float>(i) / 7.f;
    values["unlockedItem" + std::to_string(i)] = "burger_deluxe_" + std::to_string(i) + "_gold";
  }
  return values;
}

const char* sync_name(SqlitePrefs::Sync s) {
  return s == SqlitePrefs::Sync::full ? "synchronous=FULL" : "synchronous=NORMAL";
}

void BM_SqliteSave(benchmark::State& state, bool shipped) {
  const SqlitePrefs::Sync sync = shipped
                                     ? SqlitePrefs::kShippedSync
                                     : (SqlitePrefs::kShippedSync == SqlitePrefs::Sync::full ? SqlitePrefs::Sync::normal
                                                                                             : SqlitePrefs::Sync::full);
  const fs::path file = bench_dir() / (std::string("sqlite-") + (shipped ? "shipped" : "other") + ".db");
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix, ec);
  {
    auto store = SqlitePrefs::open(file, sync);
    if (store->memory_only()) {
      state.SkipWithError("store could not be opened");
      return;
    }
    for (const auto& [key, value] : sample_store()) {
      if (const int* i = std::get_if<int>(&value))
        store->set_int(key, *i);
      else if (const float* f = std::get_if<float>(&value))
        store->set_float(key, *f);
      else
        store->set_string(key, std::get<std::string>(value));
    }
    if (!store->save()) state.SkipWithError("first save failed");

    int coins = 0;
    for (auto _ : state) {
      store->set_int("maxLevelWorld3", ++coins);
      if (!store->save()) {
        state.SkipWithError("save failed");
        break;
      }
    }
  }
  state.SetLabel(sync_name(sync));
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix, ec);
}

void append_escaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

std::string to_xml(const std::map<std::string, PrefValue, std::less<>>& values) {
  std::string xml = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n";
  char number[32];
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) {
      xml += "    <int name=\"";
      append_escaped(xml, key);
      std::snprintf(number, sizeof number, "%d", *i);
      xml += "\" value=\"" + std::string(number) + "\" />\n";
    } else if (const float* f = std::get_if<float>(&value)) {
      xml += "    <float name=\"";
      append_escaped(xml, key);
      std::snprintf(number, sizeof number, "%.9g", static_cast<double>(*f));
      xml += "\" value=\"" + std::string(number) + "\" />\n";
    } else {
      xml += "    <string name=\"";
      append_escaped(xml, key);
      xml += "\">";
      append_escaped(xml, std::get<std::string>(value));
      xml += "</string>\n";
    }
  }
  xml += "</map>\n";
  return xml;
}

bool write_synced(const fs::path& file, const std::string& bytes) {
  const fs::path tmp = file.string() + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  return ok && std::rename(tmp.c_str(), file.c_str()) == 0;
}

void BM_XmlRewrite(benchmark::State& state) {
  const fs::path file = bench_dir() / "prefs.xml";
  auto values = sample_store();
  if (!write_synced(file, to_xml(values))) state.SkipWithError("first write failed");
  int coins = 0;
  for (auto _ : state) {
    values["maxLevelWorld3"] = ++coins;
    if (!write_synced(file, to_xml(values))) {
      state.SkipWithError("write failed");
      break;
    }
  }
  state.SetLabel("write + fsync + rename");
  std::error_code ec;
  fs::remove(file, ec);
}

BENCHMARK_CAPTURE(BM_SqliteSave, shipped, true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SqliteSave, other, false)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_XmlRewrite)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
