/*
 * Keeps rasterised sprite pixels on disk, one picture to a file, so that a later run can read them
 * instead of rasterising. A file's name is a hash of the sprite's path, the requested width and
 * the hash of its content, so edited artwork simply misses, and its old file ages out. Loading
 * checks the header against that same key before any pixels are read; a file that fails is deleted
 * and described in `damage`, while a plain miss leaves `damage` empty. Storing writes a temporary
 * file, renames it into place and then trims the folder, oldest modification time first. An empty
 * folder path turns all of it off.
 */
#include "engine/sdl/sprite_disk_cache.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/process_end.h"

namespace sh::sdl {
namespace {

constexpr char kMagic[8] = {'S', 'H', 'S', 'P', 'R', 'T', '0', '1'};
// Bounds what a header can make load() allocate: 16384 x 16384 x 4 bytes is 1 GiB.
constexpr int kMaxSide = 16384;

// Written and read as raw bytes, so the field order matters: 8 + 4 x 4 + 3 x 8 = 48 leaves no
// padding. A change of layout needs a new kMagic, so that older files fail the first check.
struct Header {
  char magic[8];
  uint32_t width, height, format, key_width;
  uint64_t content_hash, path_hash, checksum;
};
static_assert(sizeof(Header) == 48);

uint64_t mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  return h ^ (h >> 33);
}

std::string hex(uint64_t v) {
  // Sixteen digits, padded with zeros, and the terminating zero.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

}  // namespace

// Takes eight bytes at a time, then the rest padded with zeros: 13 bytes are one word and a tail
// of 5. The size goes into the start value and the tail length into the end, so data differing
// only in trailing zeros is still told apart. Stored names and checksums depend on this function;
// changing it orphans existing files.
uint64_t hash_bytes(const void* data, size_t size, uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t h = mix(seed ^ 0x9E3779B97F4A7C15ULL ^ size);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ mix(w)) * 0x100000001b3ULL;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, p + i, size - i);
  return mix(h ^ mix(tail ^ (size - i)));
}

SpriteDiskCache::SpriteDiskCache(std::filesystem::path folder, uint64_t max_bytes)
    : folder_(std::move(folder)), max_bytes_(max_bytes) {}

std::filesystem::path SpriteDiskCache::default_folder() {
  // A variable set to nothing counts as unset.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "stackhouse" / "sprites";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".cache" / "stackhouse" / "sprites";
  return {};
}

std::filesystem::path SpriteDiskCache::file_for(const std::string& source_path, int width,
                                                uint64_t content_hash) const {
  const uint64_t key =
      hash_bytes(source_path.data(), source_path.size(), content_hash ^ mix(static_cast<uint64_t>(width)));
  return folder_ / (hex(key) + ".px");
}

bool SpriteDiskCache::holds(const std::string& source_path, int width, uint64_t content_hash) const {
  // Only looks for the file; its header is not read, so load() can still fail after a true here.
  std::error_code ec;
  return !folder_.empty() && std::filesystem::is_regular_file(file_for(source_path, width, content_hash), ec);
}

namespace {

// A damaged cache file: closed, removed, and named with what was wrong. False, for
// returning.
bool thrown_away(const std::filesystem::path& file, std::ifstream& in, const std::string& why, std::string& damage) {
  in.close();
  std::error_code ec;
  std::filesystem::remove(file, ec);
  damage = file.string() + ": " + why;
  return false;
}

// Opens a cache file and reads and checks its header against the key; false (with
// `damage` set and the file removed when it is damaged) otherwise.
bool open_checked(const std::filesystem::path& file, const std::string& source_path, int width, uint64_t content_hash,
                  std::ifstream& in, Header& h, std::string& damage) {
  damage.clear();
  in.open(file, std::ios::binary);
  if (!in) return false;
  auto damaged = [&](const std::string& why) { return thrown_away(file, in, why, damage); };
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return damaged("shorter than its header");
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return damaged("not a sprite cache file");
  // The name is only a 64-bit hash, so two keys could share it; the header's own copies of the
  // key's parts settle which sprite this is.
  if (h.key_width != static_cast<uint32_t>(width) || h.content_hash != content_hash ||
      h.path_hash != hash_bytes(source_path.data(), source_path.size()))
    return damaged("holds another sprite");
  if (h.width < 1 || h.height < 1 || h.width > kMaxSide || h.height > kMaxSide)
    return damaged("a size of " + std::to_string(h.width) + "x" + std::to_string(h.height));
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // A 100 x 50 picture must be exactly 48 + 20000 = 20048 bytes. Checked before the callers size
  // their buffers from the header.
  if (ec || size != sizeof h + static_cast<uint64_t>(h.width) * h.height * 4) return damaged("cut off or too long");
  return true;
}

}  // namespace

// `out` is meaningful only when this returns true.
bool SpriteDiskCache::load(const std::string& source_path, int width, uint64_t content_hash, CachedPixels& out,
                           std::string& damage) const {
  damage.clear();
  if (folder_.empty()) return false;
  const std::filesystem::path file = file_for(source_path, width, content_hash);
  std::ifstream in;
  Header h{};
  if (!open_checked(file, source_path, width, content_hash, in, h, damage)) return false;
  auto damaged = [&](const std::string& why) { return thrown_away(file, in, why, damage); };
  const size_t count = static_cast<size_t>(h.width) * h.height;
  out.pixels.resize(count);
  if (!in.read(reinterpret_cast<char*>(out.pixels.data()), static_cast<std::streamsize>(count * 4)))
    return damaged("cut off");
  if (hash_bytes(out.pixels.data(), count * 4) != h.checksum) {
    out.pixels.clear();
    return damaged("its pixels do not match their checksum");
  }
  out.width = static_cast<int>(h.width);
  out.height = static_cast<int>(h.height);
  out.format = h.format;
  // Recently used: trim() keeps it.
  std::error_code ec;
  // A failure here is ignored: it costs the file only its place in the trimming order.
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
  return true;
}

// Reads rows y0 up to but not including y1. The stored checksum covers the whole picture, so these
// rows come back unchecked and the caller has to compare them with sums of its own.
bool SpriteDiskCache::load_rows(const std::string& source_path, int width, uint64_t content_hash, int y0, int y1,
                                CachedPixels& out, std::string& damage) const {
  damage.clear();
  if (folder_.empty() || y0 < 0 || y1 <= y0) return false;
  const std::filesystem::path file = file_for(source_path, width, content_hash);
  std::ifstream in;
  Header h{};
  if (!open_checked(file, source_path, width, content_hash, in, h, damage)) return false;
  // The file is sound and only the request is out of range, so nothing is deleted.
  if (static_cast<uint32_t>(y1) > h.height) return false;
  const size_t row = static_cast<size_t>(h.width);
  out.pixels.resize(row * static_cast<size_t>(y1 - y0));
  // With a width of 100 and y0 = 64 the rows start at byte 48 + 100 x 4 x 64 = 25648.
  in.seekg(static_cast<std::streamoff>(sizeof h + row * 4 * static_cast<size_t>(y0)));
  if (!in.read(reinterpret_cast<char*>(out.pixels.data()), static_cast<std::streamsize>(out.pixels.size() * 4))) {
    out.pixels.clear();
    return false;
  }
  out.width = static_cast<int>(h.width);
  out.height = y1 - y0;
  out.format = h.format;
  return true;
}

bool SpriteDiskCache::store(const std::string& source_path, int width, uint64_t content_hash,
                            const CachedPixels& px) const {
  if (folder_.empty() || px.width < 1 || px.height < 1 ||
      px.pixels.size() != static_cast<size_t>(px.width) * static_cast<size_t>(px.height))
    return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const std::filesystem::path file = file_for(source_path, width, content_hash);
  static std::atomic<unsigned> serial{0};
  // Process id and serial keep writers in other processes and threads apart. The name no longer
  // ends in .px, so trim() passes over a file still being written.
  const std::filesystem::path tmp =
      file.string() + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(serial.fetch_add(1));
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.width = static_cast<uint32_t>(px.width);
  h.height = static_cast<uint32_t>(px.height);
  h.format = px.format;
  // The width asked for, which is part of the key; h.width is that of the pixels themselves.
  h.key_width = static_cast<uint32_t>(width);
  h.content_hash = content_hash;
  h.path_hash = hash_bytes(source_path.data(), source_path.size());
  h.checksum = hash_bytes(px.pixels.data(), px.pixels.size() * 4);
  {
    // Written whole and renamed into place, or not begun once the game is ending.
    const WriteGuard writing;
    if (!writing) return false;
    {
      std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
      o.write(reinterpret_cast<const char*>(&h), sizeof h);
      o.write(reinterpret_cast<const char*>(px.pixels.data()), static_cast<std::streamsize>(px.pixels.size() * 4));
      // Brings out a failed write, such as a full disk, before the rename can publish a short
      // file.
      if (!o.flush()) {
        o.close();
        std::filesystem::remove(tmp, ec);
        return false;
      }
    }
    // The same folder, so the rename replaces any earlier file in one step and a reader finds
    // either the old picture or the new one.
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  trim();
  return true;
}

void SpriteDiskCache::trim() const {
  if (folder_.empty()) return;
  struct File {
    std::filesystem::path path;
    std::filesystem::file_time_type time;
    uint64_t size;
  };
  std::vector<File> files;
  uint64_t total = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder_, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    std::error_code e2;
    if (!it->is_regular_file(e2) || it->path().extension() != ".px") continue;
    const uint64_t size = it->file_size(e2);
    if (e2) continue;
    files.push_back({it->path(), it->last_write_time(e2), size});
    total += size;
  }
  if (total <= max_bytes_) return;
  std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.time < b.time; });
  // With files of 40, 40 and 30 MiB and a bound of 100, the oldest goes and 70 remain. A file that
  // cannot be removed stays in the total, so the next oldest is tried.
  for (const File& f : files) {
    if (total <= max_bytes_) break;
    std::error_code e2;
    if (std::filesystem::remove(f.path, e2)) total -= f.size;
  }
}

}  // namespace sh::sdl
