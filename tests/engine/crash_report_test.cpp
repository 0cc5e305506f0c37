// The crash report's pieces: the buffer it is read from at any moment, and what it writes
// when an exception is left uncaught (a fatal signal is the console test's business,
// tests/app/signals_test.cpp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/append_buffer.h"
#include "engine/signals.h"

namespace sh {
namespace {

TEST(AppendBuffer, KeepsEveryPieceWholeAcrossItsChunks) {
  AppendBuffer buffer;
  std::string want;
  // Pieces of many lengths, so that some end exactly at a chunk's end and some straddle it.
  for (int i = 0; want.size() < 3 * AppendBuffer::kChunkBytes + 17; ++i) {
    const std::string piece(static_cast<size_t>((i * 7919) % 5000 + (i % 3 == 0 ? AppendBuffer::kChunkBytes / 3 : 0)),
                            static_cast<char>('a' + i % 26));
    ASSERT_TRUE(buffer.append(piece));
    want += piece;
    ASSERT_EQ(buffer.size(), want.size());
  }
  EXPECT_TRUE(buffer.str() == want);
  // The chunks a signal handler walks add up to the whole.
  size_t bytes = 0, total = 0, chunks = 0;
  for (size_t i = 0; const char* c = buffer.chunk(i, bytes); ++i) {
    EXPECT_TRUE(std::string(c, bytes) == want.substr(i * AppendBuffer::kChunkBytes, bytes)) << "chunk " << i;
    total += bytes;
    ++chunks;
  }
  EXPECT_EQ(total, want.size());
  EXPECT_EQ(chunks, want.size() / AppendBuffer::kChunkBytes + 1);
}

// An exception that leaves a thread's function: nobody catches it, std::terminate runs.
void leave_uncaught() {
  std::thread([] { throw std::runtime_error("nobody is there"); }).join();
}

TEST(CrashReportDeathTest, AnUncaughtExceptionWritesTheReplayNamesItAndAborts) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("sh_crash_" + std::to_string(getpid()) + ".txt");
  std::filesystem::remove(file);
  static AppendBuffer buffer;
  std::string want = "stackhouse-replay 1\n";
  while (want.size() < AppendBuffer::kChunkBytes + 1000) want += "f\np 0 d 1 2\n";
  buffer.append(want);
  EXPECT_DEATH(
      {
        install_signal_handlers();
        set_crash_report(&buffer, file.string());
        leave_uncaught();
      },
      "stopped on an exception that nobody caught; what the run did up to then is in " + file.string());
  std::ifstream in(file);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str().size(), want.size());
  EXPECT_TRUE(got.str() == want) << "the file differs from the recording";
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace sh
