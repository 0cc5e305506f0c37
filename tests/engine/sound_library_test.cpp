// The game's sounds made from their recipes into the player's cache: silent until made,
// made once, read back on later starts, made again when the file is damaged or stale, and
// dropped unfinished when the game quits.
#include "engine/sound_library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/harness.h"
#include "tools/synth/synth_lib.h"

namespace sh::test {
namespace {

namespace fs = std::filesystem;

const char* kBlip = "sound length=0.25\ntone freq=660 dur=0.2 vol=0.5\n";
const char* kLow = "sound length=0.5\ntone freq=220 dur=0.4 wave=square vol=0.4\n";

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::vector<uint8_t> expected_wav(const std::string& text, const std::string& name) {
  return synth::encode_wav(synth::render(synth::parse_recipe(text, name + ".sfx", name)));
}

// Waits (in real time, at most a minute) for the maker to go through every recipe.
void wait_made(SoundLibrary& lib) {
  for (int i = 0; i < 6000 && !lib.making_done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(lib.making_done());
}

class SoundLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(recipes());
    write(recipes() / "Blip.sfx", kBlip);
    write(recipes() / "Low.sfx", kLow);
    write(recipes() / "Bad.sfx", "tone freq=\n");
  }
  fs::path recipes() const { return dir.path() / "recipes"; }
  fs::path cache() const { return dir.path() / "cache"; }
  std::unique_ptr<SoundLibrary> library() { return SoundLibrary::from_recipes(recipes(), cache()); }
  SoundLibrary::Status read(SoundLibrary& lib, const std::string& name, std::vector<uint8_t>* out = nullptr) {
    std::vector<uint8_t> bytes;
    std::string error;
    const auto status = lib.wav(name, bytes, error);
    if (out) *out = bytes;
    return status;
  }

  TempDir dir;
};

TEST_F(SoundLibraryTest, SilentUntilMadeThenTheSynthesisersSoundAndKeptForTheNextStart) {
  auto first = library();
  // The length is known from the recipe before anything is made.
  EXPECT_FLOAT_EQ(first->length("Blip"), 0.25f);
  EXPECT_FLOAT_EQ(first->length("Low"), 0.5f);
  EXPECT_EQ(read(*first, "Blip"), SoundLibrary::Status::pending);
  EXPECT_FALSE(fs::exists(first->cache_file("Blip")));

  first->start_making();
  wait_made(*first);
  EXPECT_EQ(first->made_count(), 2u) << "the two good recipes are made, the bad one is not";
  std::vector<uint8_t> wav;
  ASSERT_EQ(read(*first, "Blip", &wav), SoundLibrary::Status::ready);
  EXPECT_EQ(wav, expected_wav(kBlip, "Blip"));
  ASSERT_EQ(read(*first, "Low", &wav), SoundLibrary::Status::ready);
  EXPECT_EQ(wav, expected_wav(kLow, "Low"));

  // The next start reads them without making anything.
  auto second = library();
  ASSERT_EQ(read(*second, "Low", &wav), SoundLibrary::Status::ready);
  EXPECT_EQ(wav, expected_wav(kLow, "Low"));
  second->start_making();
  wait_made(*second);
  EXPECT_EQ(second->made_count(), 0u);
}

TEST_F(SoundLibraryTest, MissingAndBrokenRecipesAreMissingNotPending) {
  auto lib = library();
  lib->start_making();
  wait_made(*lib);
  for (const char* name : {"Bad", "NoSuchSound"}) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_EQ(lib->wav(name, bytes, error), SoundLibrary::Status::missing) << name;
    EXPECT_FALSE(error.empty()) << name;
    EXPECT_EQ(lib->length(name), 0.f) << name;
  }
}

// A file that does not hold what its recipe makes is removed and made again.
TEST_F(SoundLibraryTest, DamagedOrStaleFilesAreMadeAgain) {
  {
    auto lib = library();
    lib->start_making();
    wait_made(*lib);
  }
  const fs::path file = library()->cache_file("Blip");
  std::string original;
  {
    std::ifstream in(file, std::ios::binary);
    original.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(original.size(), 1000u);
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  const std::vector<Case> cases = {
      {"cut off", [&] { write(file, original.substr(0, original.size() / 2)); }},
      {"a sample changed",
       [&] {
         std::string s = original;
         s[s.size() - 100] ^= 0x40;
         write(file, s);
       }},
      {"a header of another kind", [&] { write(file, "RIFF" + original.substr(4)); }},
      {"made from an older recipe",
       [&] { write(recipes() / "Blip.sfx", std::string(kBlip) + "tone freq=990 dur=0.1\n"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(file, original);
    write(recipes() / "Blip.sfx", kBlip);
    c.spoil();
    std::string recipe;
    {
      std::ifstream in(recipes() / "Blip.sfx", std::ios::binary);
      recipe.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto lib = library();
    EXPECT_EQ(read(*lib, "Blip"), SoundLibrary::Status::pending);
    lib->start_making();
    wait_made(*lib);
    EXPECT_EQ(lib->made_count(), 1u);
    std::vector<uint8_t> wav;
    ASSERT_EQ(read(*lib, "Blip", &wav), SoundLibrary::Status::ready);
    EXPECT_EQ(wav, expected_wav(recipe, "Blip"));
  }
}

TEST_F(SoundLibraryTest, WithoutACacheFolderTheSoundsLiveInMemory) {
  auto lib = SoundLibrary::from_recipes(recipes(), {});
  lib->start_making();
  wait_made(*lib);
  std::vector<uint8_t> wav;
  ASSERT_EQ(read(*lib, "Blip", &wav), SoundLibrary::Status::ready);
  EXPECT_EQ(wav, expected_wav(kBlip, "Blip"));
  EXPECT_FALSE(fs::exists(cache()));
}

// Quitting while a long piece of music is being made: the maker gives up inside it, and
// leaves neither it nor a half-written file behind.
TEST_F(SoundLibraryTest, StoppingDropsTheSoundBeingMadeAndLeavesNoFile) {
  std::string music = "sound length=30 loop=1\n";
  for (int i = 0; i < 400; ++i)
    music += "tone freq=" + std::to_string(110 + i) + " start=" + std::to_string(i % 30) +
             " dur=20 unison=8 detune=12 lowpass=3000 poles=4 vol=0.1\n";
  write(recipes() / "Music.sfx", music);
  auto lib = library();
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_EQ(lib->wav("Music", bytes, error), SoundLibrary::Status::pending);  // asked for first
  lib->start_making();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  lib->stop_making();
  EXPECT_TRUE(lib->making_done());
  EXPECT_FALSE(fs::exists(lib->cache_file("Music")));
  if (fs::exists(cache())) {
    for (const auto& f : fs::directory_iterator(cache())) EXPECT_NE(f.path().extension(), ".tmp") << f.path();
  }
}

// The synthesiser's side of it: a render asked to give up stops soon after, inside a voice
// too, and what it made is not handed out.
TEST(SynthCancel, RenderGivesUpInsideItsVoices) {
  std::string text = "sound length=4\n";
  for (int i = 0; i < 6; ++i) text += "tone freq=" + std::to_string(200 + i) + " dur=3\n";
  const synth::Recipe recipe = synth::parse_recipe(text, "t.sfx", "t");
  int checks = 0;
  EXPECT_EQ(synth::render(recipe, [&] { return ++checks < 0; }), synth::render(recipe));
  ASSERT_GT(checks, 30) << "a voice of 3 s is checked while it is made";
  int asked = 0;
  EXPECT_TRUE(synth::render(recipe, [&] { return ++asked > 3; }).empty());
  EXPECT_LE(asked, 5) << "it stops at the first check that says so";
}

}  // namespace
}  // namespace sh::test
