// Rasterised sprites kept on disk between runs, so a start does not rasterise the SVGs
// the previous run already did. One file a sprite and size, named by a hash of the
// sprite's path, the width it was rasterised at and a hash of the SVG's bytes: an edited
// picture gets a new file, the old one ages out.
//
// Each file carries its key, size, pixel format and a checksum of its pixels; a file that
// does not match (cut off, overwritten, from another version) is removed, the caller logs
// one line and rasterises the sprite again. The folder is held under a byte bound: a store
// that goes over it removes the least recently used files (a load touches its file).
// Writes go to a temporary file renamed into place, so two running games never read half
// a file.
//
// No SDL in here; safe to call from worker threads (each call works on its own file).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sh::sdl {

// A fast 64-bit hash of bytes (not cryptographic).
uint64_t hash_bytes(const void* data, size_t size, uint64_t seed = 0);

struct CachedPixels {
  int width = 0, height = 0;
  uint32_t format = 0;           // the SDL pixel format the pixels are in
  std::vector<uint32_t> pixels;  // width * height, rows packed
};

class SpriteDiskCache {
 public:
  static constexpr uint64_t kDefaultMaxBytes = 96ull << 20;

  // An empty folder means no disk cache: loads miss, stores do nothing.
  explicit SpriteDiskCache(std::filesystem::path folder = {}, uint64_t max_bytes = kDefaultMaxBytes);

  // $XDG_CACHE_HOME/stackhouse/sprites, else ~/.cache/stackhouse/sprites; empty when
  // neither variable is set.
  static std::filesystem::path default_folder();

  bool enabled() const { return !folder_.empty(); }
  const std::filesystem::path& folder() const { return folder_; }

  // The file that holds `source_path` rasterised `width` pixels wide from content of
  // hash `content_hash`.
  std::filesystem::path file_for(const std::string& source_path, int width, uint64_t content_hash) const;

  // The pixels stored for that key; false when there are none or the file is damaged:
  // then it is removed and `damage` says what was wrong with it (the caller logs it).
  bool load(const std::string& source_path, int width, uint64_t content_hash, CachedPixels& out,
            std::string& damage) const;
  // Stores the pixels (false when the file cannot be written; the game goes on without),
  // then holds the folder to the bound.
  bool store(const std::string& source_path, int width, uint64_t content_hash, const CachedPixels& px) const;

  // Rows y0 to y1 of the pixels stored for that key (out.height = y1 - y0), read without
  // the rest: the file's checksum covers all of it, so the caller checks those rows
  // against what it knows of them. False when there is no such file or its header does
  // not match; a file whose header is damaged is removed and `damage` says why.
  bool load_rows(const std::string& source_path, int width, uint64_t content_hash, int y0, int y1, CachedPixels& out,
                 std::string& damage) const;
  // Whether a file for that key is there (not whether it is sound: load() tells).
  bool holds(const std::string& source_path, int width, uint64_t content_hash) const;

  // Removes least recently used files until the folder holds at most max_bytes.
  void trim() const;

 private:
  std::filesystem::path folder_;
  uint64_t max_bytes_;
};

}  // namespace sh::sdl
