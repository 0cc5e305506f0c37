// A label's text drawn by the font: whatever the bytes (the text of a scene file, a
// translation, a name on the leaderboard), the face measures and draws them without
// reading outside them, and what it draws is as wide and high as it said. The first byte
// chooses the size, the made-up styles and the outline.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/sdl/font_face.h"

namespace {

std::string g_font;
sh::sdl::FontLibrary* g_library = nullptr;
std::map<int, std::unique_ptr<sh::sdl::FontFace>> g_faces;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/TTF/DejaVuSans.ttf"}) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      g_font.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      break;
    }
  }
  if (g_font.empty()) {
    std::fprintf(stderr, "fuzz_label: DejaVu Sans is not installed (apt-get install fonts-dejavu-core)\n");
    std::abort();
  }
  g_library = new sh::sdl::FontLibrary();  // lives as long as the process
  if (!g_library->get()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65) return -1;           // a label's line, not a page
  const int px = 6 + (data[0] & 15) * 4;          // 6 to 66 px
  const unsigned synthetic = (data[0] >> 4) & 3;  // bold, slant
  const int outline = (data[0] >> 6) & 3;         // 0 to 3 px
  const int key = data[0];
  auto& face = g_faces[key];
  if (!face) {
    std::string error;
    face = sh::sdl::FontFace::open(g_library->get(), reinterpret_cast<const unsigned char*>(g_font.data()),
                                   g_font.size(), px, synthetic, outline, error);
    if (!face) std::abort();
  }
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int w = face->width(text);
  if (w < 0) std::abort();
  SDL_Surface* s = face->render(text, SDL_Color{10, 20, 30, 200});
  if (!s) {
    if (!text.empty() && w + 2 * outline > 0) std::abort();  // said it was something to draw
    return 0;
  }
  if (s->w != w + 2 * outline || s->h != face->height() + 2 * outline) std::abort();
  SDL_FreeSurface(s);
  return 0;
}
