/*
 * Sends each log line to the live captures and then to one stream: the file named by set_log_file,
 * or stderr while there is none. The functions for each level all pass through log_at, which works
 * under a mutex. The shared state lives in function-local statics, built at first use, so a line
 * logged while other static objects are being built finds it ready. After end_log, lines are
 * dropped.
 */
#include "platform/log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace sh {
namespace {

std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> list;
  return list;
}

FILE*& log_stream() {
  static FILE* stream = nullptr;
  return stream;
}

bool& quiet_flag() {
  static bool quiet = false;
  return quiet;
}

// The first scene loads on a thread of its own while the window opens; both may log.
std::mutex& log_mutex() {
  static std::mutex mutex;
  return mutex;
}

bool& log_ended() {
  static bool ended = false;
  return ended;
}

}  // namespace

void log_at(LogLevel level, std::string_view line) {
  std::lock_guard<std::mutex> lock(log_mutex());
  if (log_ended()) return;
  // Captures come before the quiet check: quiet keeps an info line off the stream, not out of a
  // capture.
  for (LogCapture* c : captures()) c->lines_.emplace_back(line);
  if (level == LogLevel::info && quiet_flag()) return;
  FILE* out = log_stream() ? log_stream() : stderr;
  const char* tag = level == LogLevel::error ? "error: " : level == LogLevel::warning ? "warning: " : "";
  // A string_view need not end in a zero byte, so its length is passed as the precision.
  std::fprintf(out, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
  std::fflush(out);
}

void log(std::string_view line) { log_at(LogLevel::info, line); }
void log_warning(std::string_view line) { log_at(LogLevel::warning, line); }
void log_error(std::string_view line) { log_at(LogLevel::error, line); }

LogCapture::LogCapture() { captures().push_back(this); }
LogCapture::~LogCapture() { std::erase(captures(), this); }

bool LogCapture::has(std::string_view line) const {
  for (const auto& l : lines_)
    if (l == line) return true;
  return false;
}

bool LogCapture::has_fragment(std::string_view fragment) const { return count(fragment) > 0; }

int LogCapture::count(std::string_view fragment) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

void set_log_file(const std::string& path) {
  if (log_stream()) std::fclose(log_stream());
  log_stream() = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void set_log_quiet(bool quiet) { quiet_flag() = quiet; }

void end_log() {
  std::lock_guard<std::mutex> lock(log_mutex());
  // Set under the lock, so a thread waiting in log_at returns instead of using the closed stream.
  log_ended() = true;
  if (log_stream()) std::fclose(log_stream());
  log_stream() = nullptr;
}

}  // namespace sh
