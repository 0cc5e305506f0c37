#include "engine/run_loop.h"

#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/console.h"
#include "engine/signals.h"

namespace sh {
namespace {

// Command lines from standard input. While frames run on their own the lines are read on
// a thread of their own and taken between frames; otherwise the loop reads them itself,
// one at a time. Everything else about the console happens on the main thread.
class ConsoleLines {
 public:
  explicit ConsoleLines(bool threaded) : threaded_(threaded) {
    if (!threaded_) return;
    std::thread([queue = queue_] {
      std::string line;
      while (std::getline(std::cin, line)) {
        std::lock_guard<std::mutex> lock(queue->mutex);
        queue->lines.push_back(std::move(line));
      }
      std::lock_guard<std::mutex> lock(queue->mutex);
      queue->ended = true;
    }).detach();  // it may sit in a read when the game ends; the queue outlives it
  }

  // The lines that came since the last call (threaded), or the next line (waiting for
  // it); `ended` when the input is over and every line has been taken.
  std::deque<std::string> take(bool& ended) {
    std::deque<std::string> lines;
    if (!threaded_) {
      std::string line;
      if (std::getline(std::cin, line))
        lines.push_back(std::move(line));
      else
        ended = true;
      return lines;
    }
    std::lock_guard<std::mutex> lock(queue_->mutex);
    lines.swap(queue_->lines);
    ended = queue_->ended;
    return lines;
  }

 private:
  struct Queue {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool ended = false;
  };
  bool threaded_;
  std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
};

}  // namespace

int run(Engine& engine, Backend& backend, Console& console, const RunOptions& options) {
  int status = 0;
  if (!backend.open(engine, console, status)) return status;
  std::unique_ptr<ConsoleLines> input;
  if (options.console) input = std::make_unique<ConsoleLines>(backend.free_running());
  long long frames = 0;
  // A quit signal (engine/signals.h) ends the run as closing the window does.
  while (!quit_signal() && backend.poll(engine)) {
    if (input) {
      bool ended = false;
      for (const auto& line : input->take(ended)) {
        if (quit_signal()) break;
        if (Console::skipped(line)) continue;
        std::cout << console.execute(line) << '\n' << std::flush;
        if (console.quit_requested() || engine.quitting()) break;
      }
      if (ended) break;  // the input is over: so is the game
    }
    if (engine.quitting() || console.quit_requested() || quit_signal()) break;
    if (!backend.free_running()) continue;
    if (options.frames >= 0 && frames >= options.frames) {
      status = backend.at_frame_limit(engine);
      break;
    }
    backend.frame(engine, backend.frame_time(engine));
    ++frames;
    backend.pace();
  }
  engine.quit();
  backend.close(engine);
  return status;
}

}  // namespace sh
