// The quick end of the process: a file being written is finished before the process goes,
// no write begins once it is going, what was printed reaches the reader, and the status is
// the one asked for. Each case runs in a child process of its own.
#include "engine/process_end.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/log.h"

#include "tests/support/files.h"

namespace sh::test {
namespace {

namespace fs = std::filesystem;

// Runs `child` in a forked process, its standard output in `out` and its standard error in
// `err`; the exit status, or -1 when it did not end by itself within ten seconds (then it
// is killed).
template <typename F>
int run_child(const fs::path& out, const fs::path& err, F child) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) _exit(100);
    child();
    _exit(101);  // end_process_now never returns
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

class ProcessEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sh_process_end_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// A worker is half way through a file when the end is asked for: the process waits for
// it, then goes with the status asked for; a write asked for once the end has begun is
// refused (the worker finishes only after another thread has seen that).
TEST_F(ProcessEnd, FinishesTheFileBeingWrittenAndBeginsNoOther) {
  const fs::path file = dir_ / "cache.bin";
  const int status = run_child(dir_ / "out.txt", dir_ / "err.txt", [&] {
    std::atomic<bool> writing{false}, refused{false};
    std::thread([&] {
      const WriteGuard guard;
      if (!guard) return;
      std::ofstream o(file, std::ios::binary);
      o << "first half ";
      o.flush();
      writing = true;
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
      while (!refused && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      o << "second half";
    }).detach();
    while (!writing) std::this_thread::yield();
    std::thread([&] {
      for (;;) {
        const WriteGuard guard;
        if (!guard) break;
        std::this_thread::yield();
      }
      std::printf("late write refused\n");
      refused = true;
    }).detach();
    end_process_now(7);
  });
  EXPECT_EQ(status, 7);
  EXPECT_EQ(ReadWholeFile(file), "first half second half");
  EXPECT_EQ(ReadWholeFile(dir_ / "out.txt"), "late write refused\n");
}

// What the program printed and logged just before the end is in its files (standard
// output to a file is fully buffered: nothing of it would be written without a flush).
TEST_F(ProcessEnd, WhatWasPrintedAndLoggedReachesItsFiles) {
  const fs::path log_file = dir_ / "log.txt";
  const int status = run_child(dir_ / "out.txt", dir_ / "err.txt", [&] {
    set_log_file(log_file.string());
    log("the last line of the log");
    std::printf("the last answer");
    std::fprintf(stderr, "a last word");
    end_process_now(0);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadWholeFile(dir_ / "out.txt"), "the last answer");
  EXPECT_EQ(ReadWholeFile(dir_ / "err.txt"), "a last word");
  EXPECT_EQ(ReadWholeFile(log_file), "the last line of the log\n");
}

}  // namespace
}  // namespace sh::test
