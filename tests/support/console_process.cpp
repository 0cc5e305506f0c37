/*
 * Starts child programs with their standard input and output on pipes, so that a test can talk to
 * them. ConsoleProcess keeps one program running: a call writes a command line and blocks until a
 * full answer line is back, with any surplus bytes held for the next call. Closing the input is
 * the signal to end, after which finish() collects the exit status; the destructor does the same.
 * RunProgram does it in one go: all the input, then all the output.
 */
#include "tests/support/console_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <sstream>

namespace game::test {

ConsoleProcess::ConsoleProcess(const std::vector<std::string>& args, const std::string& stderr_file) {
  int to_child[2], from_child[2];
  if (pipe(to_child) != 0 || pipe(from_child) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(to_child[0], 0);
    dup2(from_child[1], 1);
    const int err = stderr_file.empty() ? open("/dev/null", O_WRONLY)
                                        : open(stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    // The child drops its copy of the write end; while it held one, its own standard input would
    // never come to an end.
    close(to_child[1]);
    close(from_child[0]);
    std::vector<std::string> all = {STACKHOUSE_BINARY, "--headless", "--console"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers copied from the test process.
    _exit(127);
  }
  close(to_child[0]);
  close(from_child[1]);
  in_ = to_child[1];
  out_ = from_child[0];
}

ConsoleProcess::~ConsoleProcess() { finish(); }

std::string ConsoleProcess::operator()(const std::string& command) {
  if (in_ < 0) return {};
  const std::string line = command + "\n";
  if (write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
  while (true) {
    // Looks in the buffer before reading: if one read brings "ok 1", a newline and "ok", the first
    // part is returned and the rest waits.
    const size_t nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      std::string answer = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return answer;
    }
    char chunk[4096];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) return {};
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

int ConsoleProcess::finish() {
  // With pid_ back at -1 a second call does nothing, so the destructor may follow an explicit
  // finish() or kill().
  if (pid_ < 0) return -1;
  if (in_ >= 0) close(in_);
  in_ = -1;
  int status = 0;
  waitpid(pid_, &status, 0);
  raw_status_ = status;
  if (out_ >= 0) close(out_);
  out_ = -1;
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ConsoleProcess::kill() {
  if (pid_ >= 0) ::kill(pid_, SIGKILL);
  finish();
}

std::vector<int> ListNumbers(const std::string& answer) {
  std::vector<int> out;
  // Skips the three characters of "ok "; an answer no longer than that gives an empty list.
  std::stringstream ss(answer.size() > 3 ? answer.substr(3) : "");
  std::string item;
  while (std::getline(ss, item, '|'))
    if (!item.empty()) out.push_back(std::stoi(item));
  return out;
}

std::string RunProgram(const std::vector<std::string>& args, const std::string& input, int& status) {
  int in_pipe[2], out_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 2);
    close(in_pipe[1]);
    close(out_pipe[0]);
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  // The program may end without reading its input: a broken pipe is not the test's end.
  signal(SIGPIPE, SIG_IGN);
  if (!input.empty()) {
    ssize_t ignored = write(in_pipe[1], input.data(), input.size());
    (void)ignored;
  }
  close(in_pipe[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(out_pipe[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(out_pipe[0]);
  waitpid(pid, &status, 0);
  return out;
}

}  // namespace game::test
