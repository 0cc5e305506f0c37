// balance: how hard every level is for people. Plays the 60 levels of the first world, a
// sample of the second and third, Time Attack and the championship, by each modelled
// player (app/player_model.h) over several seeds, on all cores; writes a CSV of every run,
// a table per level, a picture of the difficulty curve, and prints a summary. With
// --write-goals it sets the level goals from a report.
//
//   build/balance [--seeds N] [--jobs N] [--out DIR] [--levels N-M]
//   build/balance --write-goals REPORT.csv
//
// The assets are read once; then one worker process per core plays runs as they come, each
// run starting from a fresh process's state (app/bot_runs.h), so the figures do not depend
// on the number of cores.
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/bot_runs.h"
#include "app/game_registry.h"
#include "app/player_model.h"
#include "engine/asset_cache.h"
#include "platform/log.h"
#include "state/GlobalVariables.h"
#include "state/LevelsParser.h"

namespace {

#ifndef STACKHOUSE_SOURCE_DIR
#define STACKHOUSE_SOURCE_DIR "."
#endif

const char* const kModels[] = {"novice", "average", "expert"};
const int kSampleLevels[] = {10, 30, 50};  // of the second and third worlds
const int kSampleSeeds = 3;                // and their seeds

// BotRun is filled by position as mode, world and level. Mode 1 is the level mode, 2 is Time
// Attack, and main uses 0 for the championship.
struct Job {
  game::BotRun run;
  std::string player;  // "steady" or a model's name
  int seed = 1;
};

// A Result travels from a worker to the parent as one line of text. A new field must be added both
// to the snprintf in the worker and to the reading in RunAll, at the same position, or the values
// after it land in the wrong fields.
struct Result {
  int meals = 0, tips = 0, total = 0, stars = 0, goal = 0, place = 0;
  int gap_ms = 0;  // the median time from one tap to the next, modelled players
  bool won = false, ok = false;
};

std::string ModeName(int mode) { return mode == 1 ? "level" : mode == 2 ? "time-attack" : "championship"; }

int Cores() {
  // The affinity mask counts the cores this process may use, which can be fewer than the machine
  // has. The number of online processors is the fallback, and at least one worker results either
  // way.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
}

// Linear between the closest ranks (the usual "type 7"): p of 0.1 over ten seeds lies
// between the lowest and the second lowest, so a goal of it rounded down loses once at most.
double Percentile(std::vector<int> v, double p) {
  // No values give 0, which looks the same as a real 0; callers that must tell them apart test for
  // an empty list first.
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // For ten values and p = 0.1 the position is 0.9: with 100 and 110 as the two lowest, the result
  // is 100 + 0.9 * 10 = 109. The upper index is held to the last element, which matters when p is
  // 1 or there is a single value.
  const double at = p * static_cast<double>(v.size() - 1);
  const size_t lo = static_cast<size_t>(std::floor(at)), hi = std::min(v.size() - 1, lo + 1);
  return v[lo] + (at - static_cast<double>(lo)) * (v[hi] - v[lo]);
}

// ---- the runs, on one worker per core ------------------------------------------------

Result Play(const game::BotSession& base, const Job& job) {
  // The run works on its own copy, so that the seed, model and coins set here do not carry over to
  // the worker's next run.
  game::BotSession session = base;
  session.options.seed = static_cast<uint32_t>(job.seed);
  session.model = game::FindPlayerModel(job.player);
  // A model that uses boosts begins with plenty of coins to pay for them; the others keep the
  // session's starting sum. The pointer is tested first because a player may have no model.
  if (session.model && session.model->boosts) session.start_coins = 100000;
  std::string error;
  const game::BotResult r = game::PlayRun(session, job.run, error);
  Result out;
  out.ok = error.empty() && r.finished;
  out.meals = r.meals;
  out.tips = r.tips;
  // Time Attack is measured in meals and the other modes in score. Settling that here lets the
  // percentile code treat all modes alike through total.
  out.total = job.run.mode == 2 ? r.meals : r.score;
  out.stars = r.stars;
  out.won = r.won;
  out.goal = r.goal;
  out.place = r.place;
  if (!r.tap_gaps.empty()) {
    std::vector<double> g = r.tap_gaps;
    // Only the middle element has to be in its place, so a full sort is not needed. With an even
    // count this takes the upper of the two middle gaps: of four, the third smallest. Seconds
    // become whole milliseconds, 0.42 giving 420.
    std::nth_element(g.begin(), g.begin() + static_cast<long>(g.size() / 2), g.end());
    out.gap_ms = static_cast<int>(std::lround(1000 * g[g.size() / 2]));
  }
  return out;
}

// Plays the jobs in forked workers and returns the results in the order of the jobs, whichever
// worker finished first. The workers inherit the jobs and the session through fork, so just a
// job's index has to be shared out and only its result line comes back. The steps are: load, fork,
// read until every pipe has closed, then collect the exit statuses. Any loss ends the program.
std::vector<Result> RunAll(const std::vector<Job>& jobs, int workers) {
  sh::set_log_quiet(true);
  sh::register_game_components();
  game::BotSession session;
  // Read the kitchen's templates and animators once, before the workers part: each then
  // starts with them in memory.
  {
    std::string error;
    // This engine lives only to the end of the block. What it loads is kept by way of
    // session.assets, which the forked workers inherit and hand to their runs.
    auto engine = std::make_unique<sh::Engine>([&] {
      sh::EngineOptions o;
      o.asset_cache = session.assets;
      return o;
    }());
    if (!engine->world().load_now("GamePlay", &error)) {
      std::fprintf(stderr, "balance: cannot load the kitchen: %s\n", error.c_str());
      std::exit(1);
    }
  }
  // The counter must lie in shared memory. An ordinary variable would be copied by fork, and every
  // worker would then count from 0 and play the whole list.
  auto* next = static_cast<std::atomic<int>*>(
      mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  if (next == MAP_FAILED) {
    std::perror("balance: mmap");
    std::exit(1);
  }
  new (next) std::atomic<int>(0);
  std::vector<pid_t> pids;
  std::vector<int> fds;
  // Text still in the output buffers would be copied into each child by fork and could be printed
  // more than once.
  std::fflush(nullptr);
  for (int w = 0; w < workers; ++w) {
    int p[2];
    if (pipe(p) != 0) {
      std::perror("balance: pipe");
      std::exit(1);
    }
    const pid_t pid = fork();
    if (pid == 0) {
      close(p[0]);
      // fetch_add gives an index to exactly one worker, and a worker comes back for the next when
      // its run is over. Long runs therefore do not hold up the others, as a fixed split of the
      // list could.
      for (int i; (i = next->fetch_add(1)) < static_cast<int>(jobs.size());) {
        const Result r = Play(session, jobs[static_cast<size_t>(i)]);
        // Ten integers of at most 11 characters, their separators and the final zero need 121
        // bytes, so the line fits. Each worker writes to a pipe of its own, so lines of different
        // workers cannot mix.
        char line[160];
        const int n = std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d %d %d\n", i, r.ok, r.meals, r.tips,
                                    r.total, r.stars, r.won, r.goal, r.place, r.gap_ms);
        if (write(p[1], line, static_cast<size_t>(n)) != n) _exit(1);
      }
      // Leaves without the destructors and exit handlers that belong to the parent.
      _exit(0);
    }
    // The parent must give up the write end before the next fork. If it, or a later worker, kept
    // one open, the read would not report the end of this worker and the loop below would wait
    // forever.
    close(p[1]);
    pids.push_back(pid);
    fds.push_back(p[0]);
  }
  std::vector<Result> results(jobs.size());
  size_t done = 0, shown = 0;
  const auto start = std::chrono::steady_clock::now();
  // A read can stop in the middle of a line, so the unfinished part is kept for each worker until
  // its newline arrives.
  std::vector<std::string> pending(fds.size());
  while (true) {
    // Finished workers are marked with -1 and left out. When none is open the loop ends; until
    // then poll sleeps without a time limit.
    std::vector<pollfd> polls;
    for (int fd : fds)
      if (fd >= 0) polls.push_back({fd, POLLIN, 0});
    if (polls.empty()) break;
    poll(polls.data(), polls.size(), -1);
    for (size_t w = 0; w < fds.size(); ++w) {
      if (fds[w] < 0) continue;
      // Asks again about this one pipe without waiting: a read on a pipe with nothing in it would
      // block, and the other workers' results would pile up meanwhile.
      pollfd pf{fds[w], POLLIN, 0};
      if (poll(&pf, 1, 0) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(fds[w], buf, sizeof buf);
      if (n <= 0) {
        close(fds[w]);
        fds[w] = -1;
        continue;
      }
      pending[w].append(buf, static_cast<size_t>(n));
      for (size_t eol; (eol = pending[w].find('\n')) != std::string::npos;) {
        std::istringstream in(pending[w].substr(0, eol));
        pending[w].erase(0, eol + 1);
        // The two flags were written as 0 or 1 and are read into integers before they become
        // bools. The index at the front of the line puts the result back beside its job.
        int i = 0, ok = 0, won = 0;
        Result r;
        in >> i >> ok >> r.meals >> r.tips >> r.total >> r.stars >> won >> r.goal >> r.place >> r.gap_ms;
        r.ok = ok;
        r.won = won;
        if (i >= 0 && i < static_cast<int>(results.size())) results[static_cast<size_t>(i)] = r;
        ++done;
      }
    }
    // Progress every twentieth of the runs.
    if (done * 20 / jobs.size() > shown) {
      // One pass may bring several lines and cross more than one twentieth; that still prints a
      // single message. With 1000 runs the first comes when 50 are done.
      shown = done * 20 / jobs.size();
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::fprintf(stderr, "balance: %zu of %zu runs played (%.0f s)\n", done, jobs.size(), s);
    }
  }
  int failed_workers = 0;
  // Waiting for each worker also clears its process entry. Both the statuses and the number of
  // lines are then checked, because percentiles over a partial set of runs would look valid and be
  // wrong.
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed_workers;
  }
  if (failed_workers || done != jobs.size()) {
    std::fprintf(stderr, "balance: %d worker(s) failed; %zu of %zu runs came back\n", failed_workers, done,
                 jobs.size());
    std::exit(1);
  }
  return results;
}

// ---- what the runs say ----------------------------------------------------------------

struct Row {
  // main fills a Row by position, so the order of these fields matters there. The CSV has a
  // different order of its own, given by kHeader.
  std::string mode, player;
  int world = 1, level = 0, seed = 0, meals = 0, tips = 0, total = 0, stars = 0, goal = 0, place = 0;
  bool won = false;
};

// A report is accepted only if its first line equals this text. Changing a column means changing
// WriteCsv, the cell numbers in ReadCsv and its count of 12 together.
const char* kHeader = "mode,world,level,player,seed,meals,tips,total,stars,won,goal,place";

void WriteCsv(const std::filesystem::path& path, const std::vector<Row>& rows) {
  std::ofstream out(path);
  out << kHeader << "\n";
  for (const Row& r : rows)
    out << r.mode << ',' << r.world << ',' << r.level << ',' << r.player << ',' << r.seed << ',' << r.meals << ','
        << r.tips << ',' << r.total << ',' << r.stars << ',' << (r.won ? 1 : 0) << ',' << r.goal << ',' << r.place
        << "\n";
}

// Appends the report's lines to rows. On a failure it returns false with a message giving the file
// and, where it applies, the line; rows may then hold the lines read before the bad one, so the
// caller must not go on with them.
bool ReadCsv(const std::filesystem::path& path, std::vector<Row>& rows, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path.string();
    return false;
  }
  std::string line;
  int n = 1;
  if (!std::getline(in, line) || line != kHeader) {
    error = path.string() + ":1: not a balance report (its first line is not '" + kHeader + "')";
    return false;
  }
  while (std::getline(in, line)) {
    ++n;
    if (line.empty()) continue;
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, ',');) f.push_back(cell);
    Row r;
    try {
      // A wrong number of cells is thrown so that it ends in the same message as a cell that stoi
      // cannot read.
      if (f.size() != 12) throw std::invalid_argument("cells");
      r.mode = f[0];
      r.world = std::stoi(f[1]);
      r.level = std::stoi(f[2]);
      r.player = f[3];
      r.seed = std::stoi(f[4]);
      r.meals = std::stoi(f[5]);
      r.tips = std::stoi(f[6]);
      r.total = std::stoi(f[7]);
      r.stars = std::stoi(f[8]);
      r.won = std::stoi(f[9]) != 0;
      r.goal = std::stoi(f[10]);
      r.place = std::stoi(f[11]);
    } catch (const std::exception&) {
      error = path.string() + ":" + std::to_string(n) + ": expected 12 cells of " + kHeader;
      return false;
    }
    rows.push_back(r);
  }
  return true;
}

// The totals of one player on one level of a world, over the seeds.
std::vector<int> Totals(const std::vector<Row>& rows, const std::string& mode, int world, int level,
                        const std::string& player, int most_seed = 1 << 30) {
  // The totals come in the order of the rows, not sorted, and the list is empty when no run
  // matches. The default seed limit lets all seeds through.
  std::vector<int> v;
  for (const Row& r : rows)
    if (r.mode == mode && r.world == world && r.level == level && r.player == player && r.seed <= most_seed)
      v.push_back(r.total);
  return v;
}

int Goal(const std::vector<Row>& rows, int world, int level) {
  // The goal belongs to the level and not to the player, so the first matching run is enough. With
  // no run of that level the answer is 0.
  for (const Row& r : rows)
    if (r.mode == "level" && r.world == world && r.level == level) return r.goal;
  return 0;
}

// The goals a report asks for: the average player's total at its 10th percentile, so it
// wins at least 9 of 10; over the first ten levels no higher than the novice's 5th lowest
// of ten, so the novice wins at least 6 of 10; and never lower than the level before, by
// taking each goal down to the lowest of the goals after it (raising one instead would
// break the rule on that level).
struct Goals {
  std::vector<int> goal;            // by level, from level 1
  std::vector<int> lowered_novice;  // levels lowered for the novice
};

// Works in two passes: first a goal for each level from its own runs, then a pass from the end
// that removes every fall. The second pass can only lower goals, so what the first one promised
// about winning still holds.
Goals SetGoals(const std::vector<Row>& rows, int levels) {
  Goals g;
  for (int level = 1; level <= levels; ++level) {
    // Rounding to the nearest cannot undo the rule for ten seeds: the percentile lies at or below
    // the second lowest total, which is a whole number, so the rounded goal does not pass it
    // either.
    int goal = static_cast<int>(std::lround(Percentile(Totals(rows, "level", 1, level, "average"), 0.1)));
    if (level <= 10) {
      std::vector<int> novice = Totals(rows, "level", 1, level, "novice");
      // Sorted so that an index is a rank. For ten runs the sum below is 10 - (60 + 9) / 10 = 4,
      // the fifth lowest, with six runs at or above it. For three runs it is 3 - 27 / 10 = 1,
      // leaving two of three.
      std::sort(novice.begin(), novice.end());
      // Six of ten at or above the goal: the goal at most the fifth lowest.
      const size_t keep = novice.size() - (novice.size() * 6 + 9) / 10;
      if (!novice.empty() && goal > novice[keep]) {
        goal = novice[keep];
        g.lowered_novice.push_back(level);
      }
    }
    // A goal of 0 would be met by earning nothing, so 1 is the least.
    g.goal.push_back(std::max(1, goal));
  }
  // Goes backwards so that a low goal reaches all the levels before it: 20, 30, 25, 40 becomes 20,
  // 25, 25, 40. Levels lowered here are not added to lowered_novice.
  for (int i = levels - 2; i >= 0; --i)
    g.goal[static_cast<size_t>(i)] = std::min(g.goal[static_cast<size_t>(i)], g.goal[static_cast<size_t>(i) + 1]);
  return g;
}

// ---- the picture ----------------------------------------------------------------------

void WriteSvg(const std::filesystem::path& path, const std::vector<Row>& rows, int levels,
              const std::vector<std::string>& players) {
  // The wide right margin holds the legend. The rest is the plot, 920 wide and 600 high.
  const double W = 1200, H = 700, left = 70, right = 210, top = 40, bottom = 60;
  int top_value = 10;
  for (const Row& r : rows)
    if (r.mode == "level" && r.world == 1) top_value = std::max({top_value, r.total, r.goal * 13 / 10});
  // Goes up to the next multiple of 50, so 230 gives 250 and 250 gives 300, which leaves some room
  // above the highest point. The goal entered the maximum at 13/10 so that its three-star line
  // fits as well.
  top_value = (top_value / 50 + 1) * 50;
  // Level 1 falls on the left edge and the last level on the right one, at 70 and 990 for sixty
  // levels. The divisor is held at 1 or more for a picture of a single level.
  auto x = [&](double level) { return left + (level - 1) * (W - left - right) / std::max(1, levels - 1); };
  // SVG counts y downwards, hence the subtraction: 0 lies at 640 and top_value at 40.
  auto y = [&](double v) { return H - bottom - v * (H - top - bottom) / top_value; };
  std::ofstream out(path);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
      << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"13\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#fffaf2\"/>\n"
      << "<text x=\"" << left << "\" y=\"24\" font-size=\"17\" font-weight=\"bold\">Coins earned per level "
      << "(first world): bands from the 10th to the 90th percentile, lines the medians; black: the goal and its "
      << "star margins</text>\n";
  for (int v = 0; v <= top_value; v += 50)
    out << "<line x1=\"" << left << "\" x2=\"" << W - right << "\" y1=\"" << y(v) << "\" y2=\"" << y(v)
        << "\" stroke=\"#e6dccb\"/><text x=\"" << left - 8 << "\" y=\"" << y(v) + 4 << "\" text-anchor=\"end\">" << v
        << "</text>\n";
  // Beyond twenty levels only every fifth is labelled, starting from the first: 1, 6, 11 and so
  // on.
  for (int level = 1; level <= levels; level += (levels > 20 ? 5 : 1))
    out << "<text x=\"" << x(level) << "\" y=\"" << H - bottom + 18 << "\" text-anchor=\"middle\">" << level
        << "</text>\n";
  out << "<text x=\"" << (left + W - right) / 2 << "\" y=\"" << H - 16 << "\" text-anchor=\"middle\">level</text>\n";
  // Each band is filled with a light tint of its player's colour and outlined in it; the
  // medians are drawn over every band. The last player (the expert with boosts) has its
  // median only, dashed: its band lies over the expert's. Plain colours and paths only, so
  // that any renderer shows the same picture.
  struct Ink {
    const char *line, *tint;
  };
  // Inks go to players by position, so this order has to match the list main passes in. An empty
  // tint marks a player drawn without a band.
  const Ink inks[] = {{"#d9480f", "#f6c8b0"}, {"#1c7ed6", "#bcdaf5"}, {"#2b8a3e", "#bfe0c5"}, {"#862e9c", ""}};
  auto path_of = [](const std::vector<std::pair<double, double>>& pts) {
    std::string d;
    for (const auto& [px, py] : pts) d += (d.empty() ? "M" : " L") + std::to_string(px) + " " + std::to_string(py);
    return d;
  };
  // An open line as one segment a subpath: some renderers close every subpath.
  auto line_of = [](const std::vector<std::pair<double, double>>& pts) {
    std::string d;
    for (size_t i = 1; i < pts.size(); ++i)
      d += "M" + std::to_string(pts[i - 1].first) + " " + std::to_string(pts[i - 1].second) + " L" +
           std::to_string(pts[i].first) + " " + std::to_string(pts[i].second) + " ";
    return d;
  };
  std::string medians, outlines;
  // Draws the band and legend entry of each player straight away and gathers outlines and medians
  // for later. A player beyond the last ink is left out.
  for (size_t p = 0; p < players.size() && p < std::size(inks); ++p) {
    std::vector<std::pair<double, double>> upper, lower, median;
    for (int level = 1; level <= levels; ++level) {
      const std::vector<int> t = Totals(rows, "level", 1, level, players[p]);
      // A level this player has no runs of gets no point, and the line joins its neighbours
      // directly.
      if (t.empty()) continue;
      upper.push_back({x(level), y(Percentile(t, 0.9))});
      // Put in at the front, so the lower edge runs from right to left. Appended to the upper edge
      // it then closes the band in one round; from left to right, the shape would cross itself.
      lower.insert(lower.begin(), {x(level), y(Percentile(t, 0.1))});
      median.push_back({x(level), y(Percentile(t, 0.5))});
    }
    const Ink& ink = inks[p];
    const bool band = *ink.tint != 0;
    if (band) {
      std::vector<std::pair<double, double>> outline = upper;
      outline.insert(outline.end(), lower.begin(), lower.end());
      out << "<path d=\"" << path_of(outline) << " Z\" fill=\"" << ink.tint << "\" stroke=\"none\"/>\n";
      outlines += "<path d=\"" + path_of(outline) + " Z\" style=\"fill:none\" stroke=\"" + ink.line +
                  "\" stroke-width=\"0.8\"/>\n";
    }
    medians += "<path d=\"" + line_of(median) + "\" style=\"fill:none\" stroke=\"" + ink.line +
               "\" stroke-width=\"2.5\"" + (band ? "" : " stroke-dasharray=\"7,4\"") + "/>\n";
    out << "<rect x=\"" << W - right + 16 << "\" y=\"" << top + 20 * p << "\" width=\"14\" height=\"14\" fill=\""
        << (band ? ink.tint : "#ffffff") << "\" stroke=\"" << ink.line << "\" stroke-width=\"2\"/><text x=\""
        << W - right + 36 << "\" y=\"" << top + 12 + 20 * p << "\">" << players[p] << (band ? "" : " (median)")
        << "</text>\n";
  }
  // SVG paints in the order of the document. Writing these after all the bands keeps a later
  // player's band from covering an earlier player's lines.
  out << outlines << medians;
  struct Line {
    int num, den;
    const char* dash;
    const char* name;
  };
  const Line lines[] = {{10, 10, "", "goal"}, {11, 10, "8,5", "2 stars above"}, {13, 10, "3,4", "3 stars above"}};
  for (size_t i = 0; i < std::size(lines); ++i) {
    std::vector<std::pair<double, double>> points;
    for (int level = 1; level <= levels; ++level) {
      // For a goal of 25 the three lines stand at 25, 25 + 2 = 27 and 25 + 7 = 32, since the
      // fractions of 2.5 and 7.5 are cut off.
      const int goal = Goal(rows, 1, level);
      // The game's margins: goal + goal × 10 / 100 and goal + goal × 30 / 100, truncated.
      const int v = lines[i].num == 10 ? goal : goal + goal * (lines[i].num - 10) * 10 / 100;
      points.push_back({x(level), y(v)});
    }
    // The goal line is solid and thicker, the star lines are dashed. Their legend entries continue
    // below those of the players, at 20 units a row.
    out << "<path d=\"" << line_of(points) << "\" style=\"fill:none\" stroke=\"#212529\" stroke-width=\""
        << (i ? 1.4 : 2.4) << "\"" << (*lines[i].dash ? std::string(" stroke-dasharray=\"") + lines[i].dash + "\"" : "")
        << "/>\n"
        << "<line x1=\"" << W - right + 16 << "\" x2=\"" << W - right + 30 << "\" y1=\""
        << top + 20 * (players.size() + i) + 7 << "\" y2=\"" << top + 20 * (players.size() + i) + 7
        << "\" stroke=\"#212529\" stroke-width=\"1.6\""
        << (*lines[i].dash ? std::string(" stroke-dasharray=\"") + lines[i].dash + "\"" : "") << "/><text x=\""
        << W - right + 36 << "\" y=\"" << top + 12 + 20 * (players.size() + i) << "\">" << lines[i].name << "</text>\n";
  }
  out << "</svg>\n";
}

// ---- the summary and the table per level ------------------------------------------------

std::string Join(const std::vector<int>& v) {
  // A word in place of an empty string, so that a summary line with nothing to list still reads as
  // an answer.
  if (v.empty()) return "none";
  std::string s;
  for (int x : v) s += (s.empty() ? "" : " ") + std::to_string(x);
  return s;
}

// Writes the table per level and prints the summary in one go, from the same rows. The first loop
// fills the lists of hard and easy levels on its way through the table, so it has to come before
// the printing.
void Summarise(const std::vector<Row>& rows, int levels, const std::vector<std::string>& players,
               const std::filesystem::path& table) {
  std::ofstream t(table);
  t << "level,goal";
  for (const std::string& p : players) t << "," << p << "_p10," << p << "_p50," << p << "_p90," << p << "_wins";
  t << ",expert_three_stars\n";
  // A level goes into at most one of the two for a player: cannot when no run reached the goal,
  // rarely when some did but fewer than half. Out of ten runs, 0 wins is the first case, 4 the
  // second, and 5 is neither.
  std::map<std::string, std::vector<int>> cannot, rarely;
  std::vector<int> too_easy;
  for (int level = 1; level <= levels; ++level) {
    const int goal = Goal(rows, 1, level);
    t << level << "," << goal;
    for (const std::string& p : players) {
      const std::vector<int> v = Totals(rows, "level", 1, level, p);
      int wins = 0;
      // A win is counted here by comparing the total with the goal, not from the won field.
      for (int x : v) wins += x >= goal;
      t << "," << std::lround(Percentile(v, 0.1)) << "," << std::lround(Percentile(v, 0.5)) << ","
        << std::lround(Percentile(v, 0.9)) << "," << wins << "/" << v.size();
      if (!v.empty() && wins == 0)
        cannot[p].push_back(level);
      else if (!v.empty() && wins * 2 < static_cast<int>(v.size()))
        rarely[p].push_back(level);
      if (p == "novice" && !v.empty() && goal < Percentile(v, 0.1)) too_easy.push_back(level);
    }
    int three = 0, n = 0;
    for (const Row& r : rows)
      if (r.mode == "level" && r.world == 1 && r.level == level && r.player == "expert") {
        ++n;
        three += r.stars == 3;
      }
    t << "," << three << "/" << n << "\n";
  }
  std::printf("\nThe first world's %d levels, %s:\n", levels, "each player over every seed");
  for (const std::string& p : players) {
    std::printf("  %-14s cannot win: %s\n", p.c_str(), Join(cannot[p]).c_str());
    std::printf("  %-14s wins fewer than half: %s\n", "", Join(rarely[p]).c_str());
  }
  std::printf("  goal below the novice's 10th percentile (too easy): %s\n", Join(too_easy).c_str());
  std::printf("\nShare of tips in the total:");
  // Adds up the level runs of all worlds before dividing, so a rich level weighs more than a poor
  // one. Meals of 80 and tips of 20 give 20 %; with no income at all the share is printed as 0.
  for (const std::string& p : players) {
    long meals = 0, tips = 0;
    for (const Row& r : rows)
      if (r.mode == "level" && r.player == p) {
        meals += r.meals;
        tips += r.tips;
      }
    std::printf("  %s %.0f %%", p.c_str(), meals + tips ? 100.0 * tips / (meals + tips) : 0.0);
  }
  std::printf("\n\nThe expert's third stars per level:");
  for (int level = 1; level <= levels; ++level) {
    int three = 0, n = 0;
    for (const Row& r : rows)
      if (r.mode == "level" && r.world == 1 && r.level == level && r.player == "expert") {
        ++n;
        three += r.stars == 3;
      }
    // Starts a new printed line at levels 1, 16, 31 and 46.
    if ((level - 1) % 15 == 0) std::printf("\n  ");
    std::printf("%2d:%d/%d ", level, three, n);
  }
  std::printf("\n\nWorlds alike? Median totals of the sample levels over the same seeds (worlds 1 / 2 / 3):\n");
  for (int level : kSampleLevels) {
    if (level > levels) continue;
    std::printf("  level %2d:", level);
    for (const std::string& p : players) {
      // This player has runs in the first world only, so there is nothing to compare.
      if (p == "expert+boosts") continue;
      std::printf("  %s", p.c_str());
      for (int world = 1; world <= 3; ++world) {
        // The first world may have been played with more seeds than the other two. Limiting the
        // seeds makes the medians rest on the same ones.
        const std::vector<int> v = Totals(rows, "level", world, level, p, kSampleSeeds);
        std::printf("%s%s", world == 1 ? " " : "/",
                    v.empty() ? "-" : std::to_string(std::lround(Percentile(v, 0.5))).c_str());
      }
    }
    std::printf("\n");
  }
  std::printf("\nTime Attack, meals at the 10th / 50th / 90th percentile:");
  for (const std::string& p : players) {
    // main files the Time Attack runs under world 1 and level 1, so they are asked for in that
    // way.
    const std::vector<int> v = Totals(rows, "time-attack", 1, 1, p);
    if (!v.empty())
      std::printf("  %s %ld / %ld / %ld", p.c_str(), std::lround(Percentile(v, 0.1)), std::lround(Percentile(v, 0.5)),
                  std::lround(Percentile(v, 0.9)));
  }
  // Indexed by the place itself, 1 to 3. Slot 0 takes the runs without a place; they count in
  // champs, so the printed shares need not add up to 100 %.
  int places[4] = {0, 0, 0, 0}, champs = 0;
  for (const Row& r : rows)
    if (r.mode == "championship") {
      ++champs;
      places[std::clamp(r.place, 0, 3)]++;
    }
  if (champs)
    std::printf("\n\nChef Championship over %d seeds: first %.0f %%, second %.0f %%, third %.0f %%\n", champs,
                100.0 * places[1] / champs, 100.0 * places[2] / champs, 100.0 * places[3] / champs);
  std::printf("\n");
}

int WriteGoals(const std::filesystem::path& report) {
  std::vector<Row> rows;
  std::string error;
  if (!ReadCsv(report, rows, error)) {
    std::fprintf(stderr, "balance: %s\n", error.c_str());
    return 1;
  }
  // Everything is checked before a file is touched. A level without average runs would get a goal
  // of 1, and the backward pass in SetGoals would then pull every level before it down to 1 too.
  const int levels = game::GlobalVariables::kLevelsPerWorld;
  for (int level = 1; level <= levels; ++level)
    for (const char* p : {"average", "novice"})
      if (Totals(rows, "level", 1, level, p).empty()) {
        std::fprintf(stderr, "balance: %s has no %s runs of level %d of the first world\n", report.c_str(), p, level);
        return 1;
      }
  const Goals g = SetGoals(rows, levels);
  const std::filesystem::path src = STACKHOUSE_SOURCE_DIR;
  const std::filesystem::path goals_file = src / "tools/data/level_goals.csv";
  std::ofstream out(goals_file);
  out << "# The level goals, written by build/balance --write-goals from tools/data/balance_report.csv:\n"
      << "# the average player's 10th percentile over the seeds";
  if (!g.lowered_novice.empty()) out << ", lowered for the novice on levels " << Join(g.lowered_novice);
  out << ", never falling.\nlevel,goal\n";
  for (int level = 1; level <= levels; ++level) out << level << "," << g.goal[static_cast<size_t>(level - 1)] << "\n";
  // Closed here so that the text is out of the buffer before the script below runs.
  out.close();
  std::error_code ec;
  // The report may already be the stored one, and copying a file onto itself is an error. Absolute
  // paths are compared because the argument may be relative.
  if (std::filesystem::absolute(report, ec) != std::filesystem::absolute(src / "tools/data/balance_report.csv", ec))
    std::filesystem::copy_file(report, src / "tools/data/balance_report.csv",
                               std::filesystem::copy_options::overwrite_existing, ec);
  // The quotes keep a path with spaces in one piece for the shell.
  const std::string make = "python3 '" + (src / "tools/data/make_tables.py").string() + "'";
  if (std::system(make.c_str()) != 0) {
    std::fprintf(stderr, "balance: %s failed\n", make.c_str());
    return 1;
  }
  std::printf("balance: goals %d to %d written to %s and the level table", g.goal.front(), g.goal.back(),
              goals_file.c_str());
  if (!g.lowered_novice.empty()) std::printf("; lowered for the novice on levels %s", Join(g.lowered_novice).c_str());
  std::printf("\n");
  return 0;
}

}  // namespace

// Reads the options, lists the jobs, plays them and turns the results into the CSV, the picture
// and the summary. The exit status is 0 when all went well, 1 when the work failed or a run did
// not finish, and 2 for a wrong command line.
int main(int argc, char** argv) {
  int seeds = 10, jobs_wanted = 0, first = 1, last = game::GlobalVariables::kLevelsPerWorld;
  std::filesystem::path out_dir = "balance";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the argument after the option and moves i past it, so that the loop does not read the
    // value as an option.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "balance: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    try {
      if (a == "--seeds")
        seeds = std::stoi(value());
      else if (a == "--jobs")
        jobs_wanted = std::stoi(value());
      else if (a == "--out")
        out_dir = value();
      else if (a == "--levels") {
        const std::string v = value();
        const size_t dash = v.find('-');
        // "5-12" gives 5 to 12 and a lone "7" gives 7 to 7. With nothing before the dash stoi
        // throws, which ends in the bad value message.
        first = std::stoi(v.substr(0, dash));
        last = dash == std::string::npos ? first : std::stoi(v.substr(dash + 1));
      } else if (a == "--write-goals")
        return WriteGoals(value());
      else {
        std::fprintf(stderr,
                     "usage: balance [--seeds N] [--jobs N] [--out DIR] [--levels N-M]\n"
                     "       balance --write-goals REPORT.csv\n");
        return a == "--help" || a == "-h" ? 0 : 2;
      }
    } catch (const std::exception&) {
      std::fprintf(stderr, "balance: bad value for %s\n", a.c_str());
      return 2;
    }
  }
  if (seeds < 1 || first < 1 || last > game::GlobalVariables::kLevelsPerWorld || first > last) {
    std::fprintf(stderr, "balance: --seeds is at least 1, --levels within 1-%d\n",
                 game::GlobalVariables::kLevelsPerWorld);
    return 2;
  }
  const int workers = jobs_wanted > 0 ? jobs_wanted : Cores();

  // The order of this list ties everything together, as results[i] belongs to jobs[i]. With ten
  // seeds and sixty levels it holds 1800 level runs, 180 with boosts, 54 samples of the other
  // worlds, 30 of Time Attack and 20 championships: 2084 in all.
  std::vector<Job> jobs;
  for (const char* p : kModels)
    for (int level = first; level <= last; ++level)
      for (int s = 1; s <= seeds; ++s) jobs.push_back({{1, 1, level}, p, s});
  // The expert who buys boosts: a row of its own, beside the goal, not behind it.
  for (int level = first; level <= last; ++level)
    for (int s = 1; s <= std::min(seeds, 3); ++s) jobs.push_back({{1, 1, level}, "expert+boosts", s});
  for (int world = 2; world <= 3; ++world)
    for (int level : kSampleLevels)
      if (level >= first && level <= last)
        for (const char* p : kModels)
          for (int s = 1; s <= std::min(seeds, kSampleSeeds); ++s) jobs.push_back({{1, world, level}, p, s});
  for (const char* p : kModels)
    for (int s = 1; s <= seeds; ++s) jobs.push_back({{2, 1, 1}, p, s});
  // The championship's place is drawn by chance: the share of places, by one player.
  for (int s = 1; s <= 2 * seeds; ++s) jobs.push_back({{0, 1, 1}, "steady", s});

  std::fprintf(stderr, "balance: %zu runs on %d workers\n", jobs.size(), workers);
  const auto start = std::chrono::steady_clock::now();
  const std::vector<Result> results = RunAll(jobs, workers);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::vector<Row> rows;
  int unfinished = 0;
  for (size_t i = 0; i < jobs.size(); ++i) {
    const Job& j = jobs[i];
    const Result& r = results[i];
    // An unfinished run still gets its row in the report; the count makes the program end with
    // status 1 after the files are written.
    if (!r.ok) ++unfinished;
    rows.push_back({ModeName(j.run.mode), j.player, j.run.world, j.run.level, j.seed, r.meals, r.tips, r.total, r.stars,
                    r.goal, r.place, r.won});
  }
  // How fast each modelled player taps, over its runs of the level mode.
  std::printf("Median time from one tap to the next within an order:");
  for (const char* p : kModels) {
    // A gap of 0 means that no tap times were recorded, so such runs are kept out of the median.
    std::vector<int> gaps;
    for (size_t i = 0; i < jobs.size(); ++i)
      if (jobs[i].player == p && jobs[i].run.mode == 1 && results[i].gap_ms > 0) gaps.push_back(results[i].gap_ms);
    std::printf("  %s %.2f s", p, Percentile(gaps, 0.5) / 1000);
  }
  std::printf("\n");
  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  WriteCsv(out_dir / "report.csv", rows);
  const std::vector<std::string> players = {"novice", "average", "expert", "expert+boosts"};
  WriteSvg(out_dir / "curve.svg", rows, last, players);
  Summarise(rows, last, players, out_dir / "levels.csv");
  std::printf("%zu runs in %.1f s on %d workers; written: %s, %s, %s\n", jobs.size(), seconds, workers,
              (out_dir / "report.csv").c_str(), (out_dir / "levels.csv").c_str(), (out_dir / "curve.svg").c_str());
  if (unfinished) {
    std::fprintf(stderr, "balance: %d runs did not come to their end screen\n", unfinished);
    return 1;
  }
  return 0;
}
