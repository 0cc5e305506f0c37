// The real program in a window on a virtual display (xvfb-run), and the screenshots it
// saves, for the desktop tests.
#pragma once
#ifdef STACKHOUSE_HAS_SDL

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sh::test {

// ---- the real program on a virtual display ------------------------------------------

inline std::string find_in_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
  return {};
}

// The program under xvfb-run, started without a shell. Its standard error goes to a
// file for the failure messages.
class Program {
 public:
  Program(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env,
          const std::filesystem::path& log, bool console) {
    // Tests run side by side: each starts its search for a free display number at its
    // own place, so two servers do not race for the same one.
    const std::string first_display = std::to_string(100 + getpid() % 800);
    // -noreset: the X server resets when its last client goes and signals xvfb-run, whose
    // shell could then take the clean-up of its folder for failed and exit 5 (seen under
    // the sanitizers, where the program ends its connection late, in one run out of four).
    std::vector<std::string> full = {
        xvfb(), "-a", "-n", first_display, "-s", "-screen 0 1280x1024x24 -noreset", STACKHOUSE_BINARY};
    full.insert(full.end(), args.begin(), args.end());
    int to_child[2] = {-1, -1}, from_child[2] = {-1, -1};
    if (console && (pipe(to_child) != 0 || pipe(from_child) != 0)) return;
    pid_ = fork();
    if (pid_ == 0) {
      for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      // In the sanitizer build the window's runs are leak-checked too: the program keeps the
      // GL driver loaded there, so what it holds is named (or reachable) at the report.
      const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, 2);
      if (console) {
        dup2(to_child[0], 0);
        dup2(from_child[1], 1);
        close(to_child[1]);
        close(from_child[0]);
      } else {
        const int nul = open("/dev/null", O_RDWR);
        dup2(nul, 0);
        dup2(nul, 1);
      }
      std::vector<char*> argv;
      for (auto& a : full) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (console) {
      close(to_child[0]);
      close(from_child[1]);
      in_ = to_child[1];
      out_ = from_child[0];
    }
  }
  ~Program() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    if (pid_ > 0 && status_ == kRunning) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  static std::string xvfb() { return find_in_path("xvfb-run"); }

  // One console command and its answer line ("" when the program has gone).
  std::string operator()(const std::string& command) {
    const std::string line = command + "\n";
    if (write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
    while (true) {
      if (const size_t nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string answer = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return answer;
      }
      char chunk[512];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return {};
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }
  void close_input() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }
  // The exit status; -1 when it did not end by itself within the time.
  int wait(int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
      int st = 0;
      if (waitpid(pid_, &st, WNOHANG) == pid_) {
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return status_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

 private:
  static constexpr int kRunning = -1000;
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  int status_ = kRunning;
  std::string buffer_;
};

inline std::string read_text(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Pixel {
  int r, g, b;
};

class Picture {
 public:
  explicit Picture(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return;
    surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
  }
  ~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool ok() const { return surface_ != nullptr; }
  int w() const { return surface_->w; }
  int h() const { return surface_->h; }
  Pixel at(int x, int y) const {
    const Uint32 p = static_cast<const Uint32*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

inline ::testing::AssertionResult looks_like(Pixel got, Pixel want, int tolerance = 10) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << "), want (" << want.r
                                       << "," << want.g << "," << want.b << ")";
}

// The window is 720x960: the canvas is drawn at half size between bars 90 pixels wide.
constexpr int kWindowW = 720, kWindowH = 960;
const std::vector<std::pair<std::string, std::string>> kEnv = {{"STACKHOUSE_WINDOW_SIZE", "720x960"},
                                                               {"SDL_AUDIODRIVER", "dummy"}};

}  // namespace sh::test

#endif  // STACKHOUSE_HAS_SDL
