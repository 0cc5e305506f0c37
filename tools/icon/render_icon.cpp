// stackhouse_icon SVG OUT_DIR NAME SIZE...: renders the game's icon once per size into
// OUT_DIR/SIZExSIZE/apps/NAME.png, the layout of the freedesktop icon theme.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

// Draws one SVG afresh at each requested size, so small icons are not shrunk from a bitmap, and
// saves each as a PNG in its own size folder. The first failure ends the run and leaves earlier
// PNGs in place; the exit code is 2 for bad arguments and 1 for reading, drawing or saving.
int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: stackhouse_icon SVG OUT_DIR NAME SIZE...\n");
    return 2;
  }
  const std::string svg = argv[1];
  const std::filesystem::path out_dir = argv[2];
  const std::string name = argv[3];
  for (int i = 4; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    // atoi() gives 0 for text that is no number, so the lower limit refuses that too.
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "stackhouse_icon: size '%s' is not between 8 and 1024\n", argv[i]);
      return 2;
    }
    // Opened again for each size, because loading reads the stream through.
    SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
    if (!rw) {
      std::fprintf(stderr, "stackhouse_icon: cannot read %s: %s\n", svg.c_str(), SDL_GetError());
      return 1;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!surface) {
      std::fprintf(stderr, "stackhouse_icon: %s is not a readable SVG: %s\n", svg.c_str(), IMG_GetError());
      return 1;
    }
    const std::filesystem::path dir = out_dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code ec;
    // With an error code the call does not throw; a folder that could not be made shows up as a
    // failed save.
    std::filesystem::create_directories(dir, ec);
    const std::string png = (dir / (name + ".png")).string();
    const int saved = IMG_SavePNG(surface, png.c_str());
    // Freed before the result is checked, so both outcomes release it.
    SDL_FreeSurface(surface);
    if (saved != 0) {
      std::fprintf(stderr, "stackhouse_icon: cannot write %s: %s\n", png.c_str(), IMG_GetError());
      return 1;
    }
  }
  return 0;
}
