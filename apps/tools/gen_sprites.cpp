// Draws the item pictures of resources/Sprite/ItemSpriteAtlas.png (committed; run it again after
// changing it): eight 128 × 128 cells, item1 to item4 in the lower row and item5 to item8 in the
// upper row, as the atlas's rectangles (origin at the lower-left) place them.
//
//   gen_sprites [RESOURCES_DIR]

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kCell = 128;

struct Painter {
  SDL_Surface* surface;
  int ox;
  int oy;

  void fill(int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Rect rect{ox + x, oy + y, w, h};
    SDL_FillRect(surface, &rect, SDL_MapRGBA(surface->format, r, g, b, 255));
  }
  void frame(int x, int y, int w, int h, int t, Uint8 r, Uint8 g, Uint8 b) {
    fill(x, y, w, t, r, g, b);
    fill(x, y + h - t, w, t, r, g, b);
    fill(x, y, t, h, r, g, b);
    fill(x + w - t, y, t, h, r, g, b);
  }
};

// Cell `index` (0 for item1) in SDL's top-left coordinates.
Painter cell(SDL_Surface* surface, int index) {
  const int column = index % 4;
  const int lowerRow = index < 4;
  return {surface, column * kCell, lowerRow ? kCell : 0};
}

void key(Painter p) {
  const Uint8 r = 120, g = 84, b = 24;  // dark brass, clear on the gold frame of an equipped slot
  p.frame(14, 40, 44, 44, 10, r, g, b);  // the bow
  p.fill(56, 57, 58, 10, r, g, b);  // the shaft
  p.fill(96, 67, 8, 18, r, g, b);  // the bit
  p.fill(108, 67, 6, 12, r, g, b);
}

void coin(Painter p) {
  p.fill(34, 34, 60, 60, 200, 200, 210);
  p.frame(34, 34, 60, 60, 6, 150, 150, 160);
}

void gem(Painter p, Uint8 r, Uint8 g, Uint8 b) {
  for (int i = 0; i < 30; ++i) {
    p.fill(64 - i, 34 + i * 2, i * 2 + 1, 2, r, g, b);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string resources = argc > 1 ? argv[1] : "resources";
  SDL_Surface* atlas =
      SDL_CreateRGBSurfaceWithFormat(0, 4 * kCell, 2 * kCell, 32, SDL_PIXELFORMAT_RGBA32);
  if (atlas == nullptr) {
    std::fprintf(stderr, "gen_sprites: %s\n", SDL_GetError());
    return 1;
  }
  SDL_FillRect(atlas, nullptr, SDL_MapRGBA(atlas->format, 0, 0, 0, 0));
  key(cell(atlas, 0));
  coin(cell(atlas, 1));
  gem(cell(atlas, 2), 200, 40, 60);
  gem(cell(atlas, 3), 40, 160, 90);
  gem(cell(atlas, 4), 60, 90, 210);
  gem(cell(atlas, 5), 220, 180, 40);
  coin(cell(atlas, 6));
  key(cell(atlas, 7));
  const std::string path = resources + "/Sprite/ItemSpriteAtlas.png";
  if (IMG_SavePNG(atlas, path.c_str()) != 0) {
    std::fprintf(stderr, "gen_sprites: %s: %s\n", path.c_str(), IMG_GetError());
    SDL_FreeSurface(atlas);
    return 1;
  }
  SDL_FreeSurface(atlas);
  std::printf("wrote %s\n", path.c_str());
  return 0;
}
