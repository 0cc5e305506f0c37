// The real program in --headless --console mode, driven one command at a time.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace game::test {

class ConsoleProcess {
 public:
  // `args` go after the program's path; --headless --console are added. Standard error
  // goes to `stderr_file` when one is named.
  explicit ConsoleProcess(const std::vector<std::string>& args, const std::string& stderr_file = {});
  ~ConsoleProcess();
  ConsoleProcess(const ConsoleProcess&) = delete;
  ConsoleProcess& operator=(const ConsoleProcess&) = delete;

  // Sends one command and returns its answer line ("" when the program has gone).
  std::string operator()(const std::string& command);
  // Closes the input and waits; the exit status (-1 when it did not exit normally).
  int finish();
  // Ends the program at once with SIGKILL, as a crash or `kill -9` would: no quit save.
  void kill();
  // The process, while it runs; and the status waitpid gave once finish() saw it end.
  pid_t pid() const { return pid_; }
  int raw_status() const { return raw_status_; }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
  int raw_status_ = -1;
};

// The numbers of a list answer ("ok 1|5|3|2" gives 1, 5, 3, 2).
std::vector<int> ListNumbers(const std::string& answer);

// Runs the program with `args`, `input` on its standard input; returns what it printed on
// standard output and sets `status` as waitpid gives it.
std::string RunProgram(const std::vector<std::string>& args, const std::string& input, int& status);

}  // namespace game::test
