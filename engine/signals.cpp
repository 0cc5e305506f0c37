#include "engine/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "engine/append_buffer.h"

namespace sh {
namespace {

volatile std::sig_atomic_t g_quit = 0;

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kFatalCount = sizeof(kFatalSignals) / sizeof(kFatalSignals[0]);

// Made ahead, so the handler only reads them.
struct CrashReport {
  std::atomic<const AppendBuffer*> buffer{nullptr};
  char path[4096] = {};
  char message[4352] = {};  // "...: the replay so far is in PATH...\n" without the signal's name
  size_t message_length = 0;
};
CrashReport g_report;
std::atomic<bool> g_writing{false};
struct sigaction g_previous[kFatalCount];
bool g_installed = false;

void quit_handler(int sig) { g_quit = sig; }

void say(const char* text, size_t n) {
  while (n > 0) {
    const ssize_t w = write(2, text, n);
    if (w <= 0) return;
    text += w;
    n -= static_cast<size_t>(w);
  }
}
void say(const char* text) { say(text, std::strlen(text)); }

const char* signal_name(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
    default:
      return "a fatal signal";
  }
}

// Writes the report; signal-safe. `why` is a short text made ahead.
void write_report(const char* why) {
  if (g_writing.exchange(true)) return;  // once, whatever comes after
  const AppendBuffer* buffer = g_report.buffer.load();
  if (!buffer || !g_report.path[0]) return;
  const int fd = open(g_report.path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  say("stackhouse: the game stopped on ");
  say(why);
  if (fd < 0) {
    say("; the replay of the run could not be written to ");
    say(g_report.path);
    say("\n");
    return;
  }
  size_t bytes = 0;
  bool whole = true;
  for (size_t i = 0; const char* c = buffer->chunk(i, bytes); ++i) {
    while (bytes > 0) {
      const ssize_t w = write(fd, c, bytes);
      if (w <= 0) {
        whole = false;
        break;
      }
      c += w;
      bytes -= static_cast<size_t>(w);
    }
    if (!whole) break;
  }
  close(fd);
  say(g_report.message, g_report.message_length);
}

void fatal_handler(int sig, siginfo_t* info, void* context) {
  write_report(signal_name(sig));
  // Hand the signal on as if we had never been there.
  size_t i = 0;
  while (i < kFatalCount && kFatalSignals[i] != sig) ++i;
  if (i == kFatalCount) return;
  const struct sigaction& prev = g_previous[i];
  sigaction(sig, &prev, nullptr);
  if ((prev.sa_flags & SA_SIGINFO) && prev.sa_sigaction) {
    prev.sa_sigaction(sig, info, context);
    return;
  }
  if (prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN && prev.sa_handler) {
    prev.sa_handler(sig);
    return;
  }
  // The default: raised again, it is delivered when this handler returns (a fault also
  // happens again at the instruction that made it).
  raise(sig);
}

[[noreturn]] void on_terminate() {
  write_report("an exception that nobody caught");
  std::abort();  // the abort's handler writes nothing more (once only)
}

}  // namespace

void install_signal_handlers() {
  if (g_installed) return;
  g_installed = true;
  struct sigaction quit {};
  quit.sa_handler = quit_handler;
  sigemptyset(&quit.sa_mask);
  quit.sa_flags = 0;  // no SA_RESTART: a console read it interrupts ends
  for (int sig : kQuitSignals) sigaction(sig, &quit, nullptr);

  // The crash writer runs on a stack of its own, so a stack overflow can still be reported.
  static char* stack = new char[256 * 1024];
  stack_t ss{};
  ss.ss_sp = stack;
  ss.ss_size = 256 * 1024;
  ss.ss_flags = 0;
  sigaltstack(&ss, nullptr);
  struct sigaction fatal {};
  fatal.sa_sigaction = fatal_handler;
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_SIGINFO | SA_ONSTACK;
  for (size_t i = 0; i < kFatalCount; ++i) sigaction(kFatalSignals[i], &fatal, &g_previous[i]);
  std::set_terminate(on_terminate);
}

int quit_signal() { return g_quit; }
void clear_quit_signal() { g_quit = 0; }

void set_crash_report(const AppendBuffer* buffer, const std::string& path) {
  g_report.buffer.store(nullptr);
  const size_t n = std::min(path.size(), sizeof g_report.path - 1);
  std::memcpy(g_report.path, path.data(), n);
  g_report.path[n] = 0;
  const std::string message =
      "; what the run did up to then is in " + path.substr(0, n) +
      "\nstackhouse: please send that file to the developers with a word on what you were doing (see the "
      "README, \"When the game stops\")\n";
  g_report.message_length = std::min(message.size(), sizeof g_report.message);
  std::memcpy(g_report.message, message.data(), g_report.message_length);
  g_report.buffer.store(buffer);
}

void clear_crash_report() { g_report.buffer.store(nullptr); }

std::string crash_report_path() { return g_report.buffer.load() ? std::string(g_report.path) : std::string(); }

}  // namespace sh
