// Text that only grows, readable at any moment from a signal handler: the bytes live in
// fixed chunks that never move, and the length is published only after a whole piece has
// been copied in, so a reader interrupting an append sees every piece before it, whole.
// Appends come from one thread (the game's).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace sh {

class AppendBuffer {
 public:
  static constexpr size_t kChunkBytes = 256 * 1024;
  static constexpr size_t kMostChunks = 2048;  // 512 MiB: then appends are dropped

  AppendBuffer() = default;
  ~AppendBuffer() {
    for (auto& c : chunks_) delete[] c.load();
  }
  AppendBuffer(const AppendBuffer&) = delete;
  AppendBuffer& operator=(const AppendBuffer&) = delete;

  // False (and nothing kept) when the buffer is full.
  bool append(std::string_view text) {
    const size_t at = size_.load(std::memory_order_relaxed);
    if (at + text.size() > kChunkBytes * kMostChunks) return false;
    size_t done = 0;
    while (done < text.size()) {
      const size_t pos = at + done, chunk = pos / kChunkBytes, off = pos % kChunkBytes;
      char* c = chunks_[chunk].load(std::memory_order_relaxed);
      if (!c) {
        c = new char[kChunkBytes];
        chunks_[chunk].store(c, std::memory_order_release);
      }
      const size_t n = std::min(text.size() - done, kChunkBytes - off);
      for (size_t i = 0; i < n; ++i) c[off + i] = text[done + i];
      done += n;
    }
    size_.store(at + text.size(), std::memory_order_release);
    return true;
  }
  size_t size() const { return size_.load(std::memory_order_acquire); }
  // The published bytes of chunk `i` (signal-safe): its start and how many count.
  const char* chunk(size_t i, size_t& bytes) const {
    const size_t total = size();
    const size_t start = i * kChunkBytes;
    bytes = total > start ? std::min(kChunkBytes, total - start) : 0;
    return bytes ? chunks_[i].load(std::memory_order_acquire) : nullptr;
  }
  std::string str() const {
    std::string out;
    out.reserve(size());
    size_t bytes = 0;
    for (size_t i = 0; const char* c = chunk(i, bytes); ++i) out.append(c, bytes);
    return out;
  }

 private:
  std::atomic<char*> chunks_[kMostChunks] = {};
  std::atomic<size_t> size_{0};
};

}  // namespace sh
