// The one place where the game's signals are handled.
//
// Quit signals (SIGTERM, SIGINT, SIGHUP: a shell, a test runner, a closed terminal, a
// session logging out) end the run through the ordinary quit: the handler only notes the
// signal, the run loop sees it at its next turn (a console read it interrupts ends as if
// the input were over), and the engine quits with every component's quit hook and the
// store saved, as when the player closes the window. The window and the headless program
// share it; SDL sees the handlers in place and installs none of its own.
//
// Fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and an exception that nobody
// caught write the crash report (set_crash_report) into a file made ready at start, say
// where on standard error, and then hand the signal on to whoever had it before (the
// sanitizers' handlers in their build, otherwise the default: the process dies of it).
// The writer is safe inside a signal handler: the file name and messages are made ahead,
// the report is read from a buffer that is only ever appended to, and it writes with
// open(2) and write(2) on a signal stack of its own.
#pragma once

#include <string>

namespace sh {

class AppendBuffer;

// Installs the handlers (once; later calls do nothing).
void install_signal_handlers();

// The quit signal received (SIGTERM, SIGINT or SIGHUP), or 0.
int quit_signal();
// Forgets a received quit signal (tests).
void clear_quit_signal();

// What a crash writes, and where. `buffer` must live until clear_crash_report() or the end
// of the process; `path` is the file to create (named in the message to the player).
void set_crash_report(const AppendBuffer* buffer, const std::string& path);
void clear_crash_report();
// The file a crash would write ("" when none is set).
std::string crash_report_path();

}  // namespace sh
