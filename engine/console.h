// The game console: one command per line in, exactly one answer line out, starting
// with "ok" or "error:". It drives the end-to-end tests and is a debugging aid; the
// README documents the language.
//
// Paths: the first segment names an active object found by name anywhere in the
// loaded scenes (kept-alive objects included); each further segment is a child by
// name, active or not; "#N" is child N ("IngredientsHolder/#2/#0").
// Arguments are separated by spaces; "double quotes" keep spaces (and \" \\ inside).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/pointer_input.h"

namespace sh {

class Engine;
class Object;

class Console {
 public:
  explicit Console(Engine& engine);

  // Runs one command line and returns its answer (without a newline).
  std::string execute(const std::string& line);
  // Lines the console's reader skips without an answer: empty or only spaces and tabs,
  // and comments (a first character '#').
  static bool blank(const std::string& line);
  static bool skipped(const std::string& line) { return blank(line) || line[0] == '#'; }
  bool quit_requested() const { return quit_; }

  // Desktop additions (screenshot); called with the arguments after the command name.
  using Extension = std::function<std::string(const std::vector<std::string>& args)>;
  void add_command(std::string name, Extension run);

  static std::vector<std::string> split(const std::string& line, std::string& error);
  // Resolves a console path (see above).
  static Object* resolve(const std::string& path);

 private:
  std::string dispatch(const std::string& line, const std::vector<std::string>& words);

  Engine& engine_;
  PointerInput pointer_;  // `drag`'s finger
  bool quit_ = false;
  std::vector<std::pair<std::string, Extension>> extensions_;
};

// Text for one answer line: newlines become \n, backslashes \\.
std::string escape_answer(const std::string& text);

}  // namespace sh
