#include "engine/process_end.h"

#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>

#include "platform/log.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(undefined_behavior_sanitizer)
#define SH_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(STACKHOUSE_SANITIZED)
#define SH_SANITIZED 1
#endif

namespace sh {
namespace {

struct Writes {
  std::mutex mutex;
  std::condition_variable done;
  int under_way = 0;
  bool ending = false;
};

// Never destroyed: a worker may still take or drop a guard while static objects go at an
// ordinary exit.
Writes& writes() {
  static Writes* w = new Writes;
  return *w;
}

}  // namespace

bool quick_end_allowed() {
#ifdef SH_SANITIZED
  return false;
#else
  const char* full = std::getenv("STACKHOUSE_FULL_EXIT");
  return !(full && *full && std::strcmp(full, "0") != 0);
#endif
}

WriteGuard::WriteGuard() {
  Writes& w = writes();
  std::lock_guard lock(w.mutex);
  if (w.ending) return;
  ++w.under_way;
  held_ = true;
}

WriteGuard::~WriteGuard() {
  if (!held_) return;
  Writes& w = writes();
  std::lock_guard lock(w.mutex);
  if (--w.under_way == 0) w.done.notify_all();
}

void end_process_now(int status) {
  {
    Writes& w = writes();
    std::unique_lock lock(w.mutex);
    w.ending = true;
    w.done.wait(lock, [&] { return w.under_way == 0; });
  }
  end_log();
  // Only the streams this program writes to: flushing every stream (fflush(nullptr)) would
  // wait on standard input's lock, which the console's reading thread holds while it waits
  // for a line.
  std::cout.flush();
  std::cerr.flush();
  std::clog.flush();
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(status);
}

}  // namespace sh
