// How the program ends once it has quit.
//
// After the quit save nobody sees the teardown: the renderer's textures, the GL context,
// the window and the video system, the engine's objects, the static objects. Run in full it
// took a window 25-40 ms after its quit save, while the kernel takes back the memory, the
// files and the display connection of a process that ends anyway. So once what must last
// has reached the disk (the quit save committed and the store closed, the recording
// written, the standard streams flushed) the program ends with _exit: background work is
// dropped where it stands, a picture half rasterised or a sound half made, in the middle
// of a band or a voice. Only a file being written is finished first (a WriteGuard), so no
// half-written file is left behind.
//
// The whole teardown still runs in a sanitizer build (the leak checker and the
// destructors' own checks run at the ordinary exit) and when the environment variable
// STACKHOUSE_FULL_EXIT is set to anything but 0 (a developer looking at the teardown).
#pragma once

namespace sh {

// True when the program may end without its teardown (see above).
bool quick_end_allowed();

// Held while a file is written that must not be left half done (a cache file, before its
// rename): end_process_now() waits until every guard is released. Once the process has
// begun to end none is granted (false): the caller writes nothing.
class WriteGuard {
 public:
  WriteGuard();
  ~WriteGuard();
  WriteGuard(const WriteGuard&) = delete;
  WriteGuard& operator=(const WriteGuard&) = delete;
  explicit operator bool() const { return held_; }

 private:
  bool held_ = false;
};

// Ends the process with `status` now, without the teardown: waits for the writes under
// way (WriteGuard), grants no new ones, flushes the standard output and error, and calls
// _exit. The caller has already saved and closed whatever must last.
[[noreturn]] void end_process_now(int status);

}  // namespace sh
