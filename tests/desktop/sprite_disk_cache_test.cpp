// Rasterised sprites kept on disk: found again only for the same file, width and
// content, a damaged file thrown away and rasterised again, the folder held to its bound;
// and the sprite cache reading them instead of rasterising.
#ifdef STACKHOUSE_HAS_SDL

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sprite_disk_cache.h"
#include "tests/engine/harness.h"

namespace sh::test {
namespace {

using sdl::CachedPixels;
using sdl::SpriteDiskCache;

// The pixels follow from the seed alone, so the same picture can be built twice. The product wraps
// at 32 bits and the index is added: seed 2 starts at 0x3C6EF362 and counts up by one. The factor
// is odd, so two pictures of one size with different seeds differ at every pixel.
CachedPixels picture(int w, int h, uint32_t seed) {
  CachedPixels px;
  px.width = w;
  px.height = h;
  px.format = SDL_PIXELFORMAT_ABGR8888;
  for (int i = 0; i < w * h; ++i) px.pixels.push_back(seed * 2654435761u + static_cast<uint32_t>(i));
  return px;
}

TEST(SpriteDiskCache, FindsPixelsOnlyForTheSameFileWidthAndContent) {
  TempDir dir;
  const SpriteDiskCache cache(dir.path());
  const CachedPixels px = picture(16, 8, 1);
  ASSERT_TRUE(cache.store("a/tray.svg", 16, 0xAAAA, px));
  CachedPixels got;
  std::string damage;
  ASSERT_TRUE(cache.load("a/tray.svg", 16, 0xAAAA, got, damage));
  EXPECT_EQ(got.pixels, px.pixels);
  EXPECT_EQ(got.width, 16);
  EXPECT_EQ(got.height, 8);
  EXPECT_EQ(got.format, px.format);
  struct Miss {
    const char* why;
    const char* path;
    int width;
    uint64_t content;
  };
  // Each row changes one part of the stored key and keeps the other two, so a part left out of the
  // lookup would turn its row into a hit.
  const Miss misses[] = {{"the picture was edited", "a/tray.svg", 16, 0xBBBB},
                         {"another size", "a/tray.svg", 17, 0xAAAA},
                         {"another file with the same content", "a/plate.svg", 16, 0xAAAA}};
  for (const Miss& m : misses) {
    EXPECT_FALSE(cache.load(m.path, m.width, m.content, got, damage)) << m.why;
    // A plain miss is not damage: the caller gets false and an empty message.
    EXPECT_EQ(damage, "") << m.why;
  }
  EXPECT_FALSE(SpriteDiskCache().load("a/tray.svg", 16, 0xAAAA, got, damage)) << "no folder, no cache";
}

TEST(SpriteDiskCache, ADamagedFileIsThrownAwayAndNamed) {
  struct Case {
    const char* damage;
    // Gets the stored file to spoil and the path of a second, valid file, which one case copies
    // over the first.
    std::function<void(const std::filesystem::path& file, const std::filesystem::path& other)> apply;
    const char* said;
  };
  const Case cases[] = {
      {"cut off", [](auto& f, auto&) { std::filesystem::resize_file(f, std::filesystem::file_size(f) - 5); },
       "cut off"},
      {"cut inside the header", [](auto& f, auto&) { std::filesystem::resize_file(f, 20); }, "shorter than its header"},
      {"a flipped pixel",
       [](auto& f, auto&) {
         // Opening for both reading and writing keeps the contents; opening for writing alone
         // would empty the file and test another kind of damage.
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         // The third byte from the end lies in the last pixel. On a little-endian machine that
         // pixel, 0x3C6EF3C5, has 0xF3 there, so writing 0x5a really changes it. The length stays
         // right, which leaves the checksum to find it.
         io.seekp(-3, std::ios::end);
         io.put('\x5a');
       },
       "do not match their checksum"},
      {"not ours", [](auto& f, auto&) { std::ofstream(f, std::ios::binary) << std::string(600, 'x'); },
       "not a sprite cache file"},
      {"another sprite's file under its name",
       [](auto& f, auto& other) {
         // The copy is a complete file with a valid checksum, so the key kept inside it has to
         // give it away. Without overwrite_existing the copy would fail, as the target exists.
         std::filesystem::copy_file(other, f, std::filesystem::copy_options::overwrite_existing);
       },
       "holds another sprite"},
      {"an impossible size",
       [](auto& f, auto&) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         // Offset 8 is inside the 48-byte header; four bytes are replaced in place and the file
         // keeps its length.
         io.seekp(8);
         const uint32_t huge = 1u << 30;
         io.write(reinterpret_cast<const char*>(&huge), 4);
       },
       "a size of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    // A new folder for each case, so that nothing spoiled or removed by one case reaches the next.
    TempDir dir;
    const SpriteDiskCache cache(dir.path());
    const CachedPixels px = picture(10, 10, 2);
    ASSERT_TRUE(cache.store("t/disc.svg", 10, 7, px));
    // Same width and content number as the first sprite; the path is the one part of the key that
    // differs.
    ASSERT_TRUE(cache.store("t/other.svg", 10, 7, picture(10, 10, 3)));
    const auto file = cache.file_for("t/disc.svg", 10, 7);
    c.apply(file, cache.file_for("t/other.svg", 10, 7));
    CachedPixels got;
    std::string damage;
    EXPECT_FALSE(cache.load("t/disc.svg", 10, 7, got, damage));
    // The message must name the file as well as the reason, since the file itself is gone once the
    // load returns.
    EXPECT_NE(damage.find(file.string()), std::string::npos) << damage;
    EXPECT_NE(damage.find(c.said), std::string::npos) << damage;
    EXPECT_FALSE(std::filesystem::exists(file));
    // Stored again, it is found again.
    ASSERT_TRUE(cache.store("t/disc.svg", 10, 7, px));
    EXPECT_TRUE(cache.load("t/disc.svg", 10, 7, got, damage));
    EXPECT_EQ(got.pixels, px.pixels);
  }
}

// Rows of a stored picture read alone: exactly those rows; none past its height, none
// for another key; a file whose header is damaged is named and removed, as for a whole
// read. The rows are not checked against the file's checksum (the caller checks them).
TEST(SpriteDiskCache, ReadsRowsOfAStoredPictureAlone) {
  TempDir dir;
  const SpriteDiskCache cache(dir.path());
  const CachedPixels px = picture(10, 12, 4);
  ASSERT_TRUE(cache.store("t/wall.svg", 10, 7, px));
  CachedPixels got;
  std::string damage;
  // The range is half open: rows 3 to 7, five rows. At 10 pixels a row they are pixels 30 up to,
  // but not including, 80.
  ASSERT_TRUE(cache.load_rows("t/wall.svg", 10, 7, 3, 8, got, damage));
  EXPECT_EQ(got.width, 10);
  EXPECT_EQ(got.height, 5);
  EXPECT_EQ(got.format, px.format);
  EXPECT_EQ(got.pixels, std::vector<uint32_t>(px.pixels.begin() + 30, px.pixels.begin() + 80));
  // Row 13 is past the 12 stored rows, so the whole request fails instead of being cut to rows 8
  // to 11.
  EXPECT_FALSE(cache.load_rows("t/wall.svg", 10, 7, 8, 13, got, damage)) << "past its height";
  EXPECT_FALSE(cache.load_rows("t/wall.svg", 10, 7, 5, 5, got, damage)) << "no rows";
  EXPECT_FALSE(cache.load_rows("t/wall.svg", 10, 8, 3, 8, got, damage)) << "other content";
  // None of the refusals above counts as damage, so the file must still be there for the next
  // step.
  EXPECT_TRUE(damage.empty()) << damage;
  const auto file = cache.file_for("t/wall.svg", 10, 7);
  // At 600 bytes the text is longer than the header, so it is refused for what it holds and not
  // for being short.
  std::ofstream(file, std::ios::binary) << std::string(600, 'x');
  EXPECT_FALSE(cache.load_rows("t/wall.svg", 10, 7, 3, 8, got, damage));
  EXPECT_NE(damage.find("not a sprite cache file"), std::string::npos) << damage;
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(SpriteDiskCache, TheFolderIsHeldToItsBoundDroppingTheLeastRecentlyUsed) {
  TempDir dir;
  // 48 + 4096 = 4144 bytes, so the bound of three files is 12432.
  const uint64_t one = 48 + 32 * 32 * 4;  // a file: header and pixels
  const SpriteDiskCache cache(dir.path(), 3 * one);
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(cache.store("s" + std::to_string(i), 32, 1, picture(32, 32, i)));
    // Write times are set by hand a minute apart, s0 oldest, because files stored in quick
    // succession could get equal times and leave the order open.
    std::filesystem::last_write_time(cache.file_for("s" + std::to_string(i), 32, 1), old + std::chrono::minutes(i));
  }
  CachedPixels got;
  std::string damage;
  // This use must make s0 the newest, which leaves s1 as the oldest when the next store needs
  // room.
  ASSERT_TRUE(cache.load("s0", 32, 1, got, damage));  // the oldest, now used
  // A fourth file would bring the folder to 16576 bytes; dropping one gets it back to 12432,
  // exactly the bound.
  ASSERT_TRUE(cache.store("s3", 32, 1, picture(32, 32, 3)));
  uint64_t total = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) total += e.file_size();
  EXPECT_LE(total, 3 * one);
  EXPECT_TRUE(cache.load("s0", 32, 1, got, damage));
  EXPECT_FALSE(cache.load("s1", 32, 1, got, damage)) << "the least recently used goes";
  EXPECT_TRUE(cache.load("s2", 32, 1, got, damage));
  EXPECT_TRUE(cache.load("s3", 32, 1, got, damage));
}

// A sprite drawn by a second renderer (the next start) comes from the disk, pixel for
// pixel; after its file is damaged it is rasterised again, with one log line.
TEST(SpriteDiskCache, TheNextStartReadsSpritesInsteadOfRasterising) {
  TempDir dir;
  Harness h;
  h.load_text(
      "<scene name=\"T\"><object name=\"Canvas\" stretch=\"1\"><image color=\"#000000\"/>"
      "<object name=\"B\" size=\"600,600\"><image sprite=\"showcase/burger\"/></object></object></scene>");
  struct Run {
    uint64_t rasterised, from_disk;
    std::vector<Uint32> pixels;
  };
  // Stands for one start of the program: surface, renderer and sprite cache are new each time, and
  // the folder is what carries over from run to run.
  auto start = [&] {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    Run run;
    {
      // The inner block ends the view before the SDL renderer it draws with is destroyed.
      sdl::SdlRenderer view(r);
      view.sprites().set_disk_cache(SpriteDiskCache(dir.path()));
      view.draw(h.world());
      run = {view.sprites().rasterisations(), view.sprites().disk_hits(), {}};
      const auto* px = static_cast<const Uint32*>(surface->pixels);
      // Copied while the surface still exists. Reading 540 * 960 values in one go relies on rows
      // without padding: 540 pixels of 4 bytes, 2160 bytes a row.
      run.pixels.assign(px, px + 540 * 960);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return run;
  };
  const Run first = start();
  // One, because the canvas image is a plain colour and the burger is the one sprite in the scene.
  EXPECT_EQ(first.rasterised, 1u);
  const Run second = start();
  EXPECT_EQ(second.rasterised, 0u);
  EXPECT_EQ(second.from_disk, 1u);
  EXPECT_TRUE(second.pixels == first.pixels);

  // 100 bytes keep the 48-byte header whole and cut the pixels short.
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::resize_file(e.path(), 100);
  // Capturing starts after the first two runs, so the count below covers the third alone.
  LogCapture log;
  const Run third = start();
  EXPECT_EQ(third.rasterised, 1u);
  EXPECT_EQ(log.count("rasterised again"), 1);
  EXPECT_TRUE(third.pixels == first.pixels);
}

}  // namespace
}  // namespace sh::test

#endif  // STACKHOUSE_HAS_SDL
