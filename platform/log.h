// The game's log. Lines keep the text markup (<color=..>, <b>, ...) exactly as written;
// the desktop console shows it as is. Lines go to standard error (or the file given
// with --log), never to standard output, which belongs to the console's answers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sh {

enum class LogLevel { info, warning, error };

void log(std::string_view line);
void log_warning(std::string_view line);
void log_error(std::string_view line);
void log_at(LogLevel level, std::string_view line);

// Collects every line logged while it lives (tests read the game's log lines with it).
// Captures nest; the innermost and all outer ones see each line.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  // True when some line equals `line` exactly.
  bool has(std::string_view line) const;
  // True when some line contains `fragment`.
  bool has_fragment(std::string_view fragment) const;
  // How many lines contain `fragment`.
  int count(std::string_view fragment) const;
  void clear() { lines_.clear(); }

 private:
  friend void log_at(LogLevel, std::string_view);
  std::vector<std::string> lines_;
};

// Where log lines go besides captures: standard error by default. An empty path
// restores standard error; `quiet` drops info lines from the stream (captures still
// get them).
void set_log_file(const std::string& path);
void set_log_quiet(bool quiet);
// The process is ending: waits for a line being written, closes the --log file and writes
// no more lines (they are dropped).
void end_log();

}  // namespace sh
