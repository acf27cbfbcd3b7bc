// Draws the game's sprite atlases (committed; run it again after changing it):
//
// - resources/Sprite/ItemSpriteAtlas.png: eight 128 × 128 item pictures, item1 to item4 in the
//   lower row and item5 to item8 in the upper row, as its atlas's rectangles (origin at the
//   lower-left) place them.
// - resources/Sprite/EndSpriteAtlas.png and its atlas EndSpriteAtlas.json: the six 256 × 256
//   characters of the ending screen, usagi1 to usagi3 (the rabbit) in the lower row, neko (the
//   cat), kame1 and kame2 (the turtle) in the upper row, on a transparent background.
//
//   gen_sprites [RESOURCES_DIR]
//
// Running it again writes the same bytes (checked with SDL2_image 2.6.3 and libpng 1.6.39).

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Items: flat rectangles in 128 × 128 cells.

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

SDL_Surface* drawItems() {
  SDL_Surface* atlas =
      SDL_CreateRGBSurfaceWithFormat(0, 4 * kCell, 2 * kCell, 32, SDL_PIXELFORMAT_RGBA32);
  if (atlas == nullptr) {
    return nullptr;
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
  return atlas;
}

// ---------------------------------------------------------------------------------------------
// Ending characters: shapes given by their signed distance, filled with a one-pixel soft edge.
// Coordinates are pixels of a 256 × 256 cell, x to the right and y down.

constexpr int kEndCell = 256;
constexpr int kEndColumns = 3;
constexpr float kPi = 3.14159265358979f;

struct Point {
  float x;
  float y;
};

Point operator+(Point a, Point b) {
  return {a.x + b.x, a.y + b.y};
}
Point operator-(Point a, Point b) {
  return {a.x - b.x, a.y - b.y};
}
Point operator*(Point a, float k) {
  return {a.x * k, a.y * k};
}
float dot(Point a, Point b) {
  return a.x * b.x + a.y * b.y;
}
float length(Point a) {
  return std::sqrt(dot(a, a));
}
float radians(float degrees) {
  return degrees * kPi / 180.0f;
}
// The unit vector at `degrees` clockwise from the x axis (y points down).
Point direction(float degrees) {
  return {std::cos(radians(degrees)), std::sin(radians(degrees))};
}

// Distance from a point to the shape's edge: negative inside, positive outside.
using Shape = std::function<float(Point)>;

Shape circle(Point c, float r) {
  return [=](Point p) { return length(p - c) - r; };
}

// An ellipse with radii rx and ry, turned `degrees` clockwise about its centre. The distance is
// the usual first-order estimate: exact on the axes and close enough near the outline.
Shape ellipse(Point c, float rx, float ry, float degrees = 0.0f) {
  const float cs = std::cos(radians(degrees));
  const float sn = std::sin(radians(degrees));
  return [=](Point p) {
    const Point d = p - c;
    const Point q{d.x * cs + d.y * sn, -d.x * sn + d.y * cs};  // in the ellipse's own frame
    const float k0 = length({q.x / rx, q.y / ry});
    const float k1 = length({q.x / (rx * rx), q.y / (ry * ry)});
    return k1 == 0.0f ? -std::min(rx, ry) : k0 * (k0 - 1.0f) / k1;
  };
}

// A line from a to b with round ends, `r` wide on each side.
Shape segment(Point a, Point b, float r) {
  return [=](Point p) {
    const Point pa = p - a;
    const Point ba = b - a;
    const float span = dot(ba, ba);
    const float h = span > 0.0f ? std::clamp(dot(pa, ba) / span, 0.0f, 1.0f) : 0.0f;
    return length(pa - ba * h) - r;
  };
}

// A simple polygon; `round` rounds its corners (and grows it by as much).
Shape polygon(std::vector<Point> v, float round = 0.0f) {
  return [v = std::move(v), round](Point p) {
    float d = dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      const Point e = v[j] - v[i];
      const Point w = p - v[i];
      const Point b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
      d = std::min(d, dot(b, b));
      // Crossings of a ray to the right tell inside from outside.
      const bool up = p.y >= v[i].y;
      const bool down = p.y < v[j].y;
      const bool left = e.x * w.y > e.y * w.x;
      if ((up && down && left) || (!up && !down && !left)) {
        sign = -sign;
      }
    }
    return sign * std::sqrt(d) - round;
  };
}

// A stroke `r` wide on each side along the circle (c, radius) from `fromDegrees` clockwise to
// `toDegrees` (0 points right, 90 down), with round ends.
Shape arc(Point c, float radius, float fromDegrees, float toDegrees, float r) {
  const float span = toDegrees - fromDegrees;
  const Point a = c + direction(fromDegrees) * radius;
  const Point b = c + direction(toDegrees) * radius;
  return [=](Point p) {
    const Point d = p - c;
    const float angle = std::atan2(d.y, d.x) * 180.0f / kPi;
    if (std::fmod(angle - fromDegrees + 720.0f, 360.0f) <= span) {
      return std::abs(length(d) - radius) - r;
    }
    return std::min(length(p - a), length(p - b)) - r;
  };
}

Shape unite(Shape a, Shape b) {
  return [=](Point p) { return std::min(a(p), b(p)); };
}
// Outside both shapes the distance is measured to the corner, so that growing an intersection
// rounds its corners.
Shape intersect(Shape a, Shape b) {
  return [=](Point p) {
    const float da = a(p);
    const float db = b(p);
    return da > 0.0f && db > 0.0f ? std::sqrt(da * da + db * db) : std::max(da, db);
  };
}
Shape grow(Shape s, float by) {
  return [=](Point p) { return s(p) - by; };
}
// Everything above the line y (smaller y).
Shape above(float y) {
  return [=](Point p) { return p.y - y; };
}
// Everything below the line y (larger y).
Shape below(float y) {
  return [=](Point p) { return y - p.y; };
}

// A heart-shaped leaf whose tip sits at `tip` and which points away from it at `degrees`.
Shape heartLeaf(Point tip, float degrees, float size) {
  const Point u = direction(degrees);
  const Point v{-u.y, u.x};
  const Point lobes = tip + u * (1.25f * size);
  return unite(unite(circle(lobes + v * (0.5f * size), 0.6f * size),
                     circle(lobes - v * (0.5f * size), 0.6f * size)),
               polygon({tip, lobes + v * (1.02f * size), lobes - v * (1.02f * size)}));
}

struct Color {
  float r;
  float g;
  float b;
};

constexpr Color hex(std::uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f};
}

// The palette: soft tints that sit on the ending's paper background (#F4F1EA), with an ink
// near the buttons' blue (#3A5A80) for outlines and eyes.
constexpr Color kInk = hex(0x4A5268);
constexpr Color kWhite = hex(0xFFFFFF);
constexpr Color kFur = hex(0xFFFDF9);
constexpr Color kPink = hex(0xF4B4C4);
constexpr Color kNose = hex(0xE98BA2);
constexpr Color kBlush = hex(0xF59AB0);
constexpr Color kMouth = hex(0xC95F77);
constexpr Color kGinger = hex(0xF0BC7C);
constexpr Color kGingerStripe = hex(0xD99552);
constexpr Color kCream = hex(0xFFF4E2);
constexpr Color kShell = hex(0x86BC8A);
constexpr Color kShellPlate = hex(0xB3D9A8);
constexpr Color kShellRim = hex(0x6FA577);
constexpr Color kSkin = hex(0xCFE4A4);
constexpr Color kLeaf = hex(0x67B562);
constexpr Color kLeafDark = hex(0x3F8B4A);
constexpr Color kPetal = hex(0xF7B8CB);
constexpr Color kPetalHeart = hex(0xF6D36B);

constexpr float kOutline = 5.0f;

// One cell being drawn: premultiplied colour and coverage per pixel.
class Picture {
 public:
  Picture() : pixels_(kEndCell * kEndCell * 4, 0.0f) {}

  // Covers the shape with `color` at `opacity`. A pixel on the edge is covered as far as its
  // centre lies inside, which smooths the edge over one pixel.
  void fill(const Shape& shape, Color color, float opacity = 1.0f) {
    for (int y = 0; y < kEndCell; ++y) {
      for (int x = 0; x < kEndCell; ++x) {
        const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
        const float a = std::clamp(0.5f - d, 0.0f, 1.0f) * opacity;
        if (a <= 0.0f) {
          continue;
        }
        float* px = &pixels_[(static_cast<size_t>(y) * kEndCell + static_cast<size_t>(x)) * 4];
        px[0] = color.r * a + px[0] * (1.0f - a);
        px[1] = color.g * a + px[1] * (1.0f - a);
        px[2] = color.b * a + px[2] * (1.0f - a);
        px[3] = a + px[3] * (1.0f - a);
      }
    }
  }

  // The shape in `color` inside an ink outline `width` wide.
  void outlined(const Shape& shape, Color color, float width = kOutline) {
    fill(grow(shape, width), kInk);
    fill(shape, color);
  }

  // Writes the cell at (left, top) of an RGBA32 surface (a plain one, which needs no lock), as
  // straight (not premultiplied) colour.
  void copyTo(SDL_Surface* surface, int left, int top) const {
    auto* rows = static_cast<Uint8*>(surface->pixels);
    for (int y = 0; y < kEndCell; ++y) {
      Uint8* out = rows + static_cast<std::ptrdiff_t>(top + y) * surface->pitch + left * 4;
      for (int x = 0; x < kEndCell; ++x) {
        const float* px =
            &pixels_[(static_cast<size_t>(y) * kEndCell + static_cast<size_t>(x)) * 4];
        const float a = px[3];
        for (int k = 0; k < 3; ++k) {
          out[x * 4 + k] = a > 0.0f ? toByte(px[k] / a) : 0;
        }
        out[x * 4 + 3] = toByte(a);
      }
    }
  }

 private:
  static Uint8 toByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  }

  std::vector<float> pixels_;
};

// An open eye with a highlight; `sparkle` adds a second, smaller one.
void eye(Picture& p, Point c, float rx, float ry, bool sparkle = false) {
  p.fill(ellipse(c, rx, ry), kInk);
  p.fill(circle(c + Point{-0.3f * rx, -0.4f * ry}, 0.42f * rx), kWhite);
  if (sparkle) {
    p.fill(circle(c + Point{0.35f * rx, 0.35f * ry}, 0.2f * rx), kWhite);
  }
}

// A closed, smiling eye: an arch.
void happyEye(Picture& p, Point c, float radius) {
  p.fill(arc(c + Point{0.0f, radius * 0.5f}, radius, 200.0f, 340.0f, 2.8f), kInk);
}

// The small "ω" mouth under a nose at `nose`.
void smallMouth(Picture& p, Point nose, float radius) {
  p.fill(arc(nose + Point{-radius, 0.0f}, radius, 10.0f, 170.0f, 2.2f), kInk);
  p.fill(arc(nose + Point{radius, 0.0f}, radius, 10.0f, 170.0f, 2.2f), kInk);
}

void blush(Picture& p, Point left, Point right) {
  p.fill(ellipse(left, 13.0f, 7.5f), kBlush, 0.7f);
  p.fill(ellipse(right, 13.0f, 7.5f), kBlush, 0.7f);
}

// A four-leaf clover around `c` on a stem from `c` to `stemEnd`.
void clover(Picture& p, Point c, Point stemEnd, float size, float turn) {
  p.outlined(segment(c, stemEnd, 3.0f), kLeafDark, 3.5f);
  Shape leaves = heartLeaf(c, turn, size);
  for (int i = 1; i < 4; ++i) {
    leaves = unite(leaves, heartLeaf(c, turn + 90.0f * static_cast<float>(i), size));
  }
  p.fill(grow(leaves, 3.5f), kInk);
  p.fill(leaves, kLeaf);
  for (int i = 0; i < 4; ++i) {
    const float a = turn + 90.0f * static_cast<float>(i);
    p.fill(segment(c, c + direction(a) * (1.5f * size), 1.4f), kLeafDark, 0.8f);
  }
  p.fill(circle(c, 3.0f), kLeafDark);
}

enum class RabbitPose { Standing, Waving, HoldingClover };

// The rabbit sitting face on: long ears with pink insides, a round face, a round body.
void rabbit(Picture& p, RabbitPose pose) {
  const Shape leftEar = ellipse({99, 60}, 17, 46, -9);
  const Shape rightEar = ellipse({157, 60}, 17, 46, 9);
  p.outlined(leftEar, kFur);
  p.outlined(rightEar, kFur);
  p.fill(ellipse({100, 66}, 8, 33, -9), kPink);
  p.fill(ellipse({156, 66}, 8, 33, 9), kPink);

  if (pose == RabbitPose::Waving) {
    // The raised arm goes behind the body; its hand waves beside the head.
    p.outlined(unite(segment({168, 186}, {204, 136}, 13), circle({206, 132}, 16)), kFur);
    p.fill(arc({206, 132}, 32, 245, 285, 2.8f), kInk);
    p.fill(arc({206, 132}, 32, 325, 365, 2.8f), kInk);
  }
  p.outlined(ellipse({128, 196}, 58, 44), kFur);
  p.outlined(ellipse({99, 233}, 21, 11), kFur);
  p.outlined(ellipse({157, 233}, 21, 11), kFur);
  p.fill(circle({99, 233}, 5), kPink);
  p.fill(circle({157, 233}, 5), kPink);

  p.outlined(ellipse({128, 128}, 62, 53), kFur);

  // Arms: resting on the body, or holding the clover up on the right.
  p.outlined(ellipse({86, 196}, 13, 18, 18), kFur);
  if (pose == RabbitPose::Standing) {
    p.outlined(ellipse({170, 196}, 13, 18, -18), kFur);
  } else if (pose == RabbitPose::HoldingClover) {
    clover(p, {200, 108}, {182, 190}, 13, -30);
    p.outlined(circle({178, 190}, 14), kFur);
  }

  // The face.
  if (pose == RabbitPose::Waving) {
    happyEye(p, {104, 126}, 10);
    happyEye(p, {152, 126}, 10);
    blush(p, {86, 148}, {170, 148});
    const Shape mouth = intersect(circle({128, 148}, 13), below(148));
    p.fill(grow(mouth, 2.0f), kInk);
    p.fill(mouth, kMouth);
    p.fill(intersect(mouth, circle({128, 162}, 7)), kPink);
  } else {
    eye(p, {104, 128}, 7.5f, 9.5f, pose == RabbitPose::HoldingClover);
    eye(p, {152, 128}, 7.5f, 9.5f, pose == RabbitPose::HoldingClover);
  }
  p.fill(ellipse({128, 144}, 6.5f, 4.5f), kNose);
  if (pose != RabbitPose::Waving) {
    smallMouth(p, {128, 148}, 6.5f);
  }
}

// The cat sitting face on: pointed ears, a striped forehead, whiskers, its tail curled up.
void cat(Picture& p) {
  // The tail: short strokes along a curve from behind the body up the right side.
  Point last{160, 226};
  Shape tail = circle(last, 11);
  for (int i = 1; i <= 12; ++i) {
    const float t = static_cast<float>(i) / 12.0f;
    const Point next{160 + 66 * t - 10 * t * t, 226 - 20 * t - 66 * t * t};
    tail = unite(tail, segment(last, next, 11));
    last = next;
  }
  p.outlined(tail, kGinger);
  p.fill(intersect(tail, circle(last, 22)), kGingerStripe);

  p.outlined(ellipse({128, 194}, 56, 44), kGinger);
  p.fill(ellipse({128, 206}, 30, 28), kCream);
  p.outlined(ellipse({106, 232}, 17, 11), kCream);
  p.outlined(ellipse({150, 232}, 17, 11), kCream);

  const Shape leftEar = polygon({{70, 102}, {80, 28}, {124, 76}}, 4);
  const Shape rightEar = polygon({{186, 102}, {176, 28}, {132, 76}}, 4);
  p.outlined(leftEar, kGinger);
  p.outlined(rightEar, kGinger);
  p.fill(polygon({{82, 88}, {87, 46}, {111, 74}}, 3), kPink);
  p.fill(polygon({{174, 88}, {169, 46}, {145, 74}}, 3), kPink);

  p.outlined(ellipse({128, 124}, 66, 52), kGinger);
  p.fill(segment({128, 76}, {128, 92}, 4), kGingerStripe);
  p.fill(segment({110, 78}, {114, 92}, 3.5f), kGingerStripe);
  p.fill(segment({146, 78}, {142, 92}, 3.5f), kGingerStripe);

  p.fill(ellipse({115, 148}, 15, 11), kCream);
  p.fill(ellipse({141, 148}, 15, 11), kCream);
  eye(p, {102, 122}, 8, 11);
  eye(p, {154, 122}, 8, 11);
  p.fill(polygon({{121, 138}, {135, 138}, {128, 146}}, 2), kNose);
  smallMouth(p, {128, 148}, 6.5f);

  for (float side : {-1.0f, 1.0f}) {
    const float x0 = 128 + side * 30;
    p.fill(segment({x0, 144}, {128 + side * 78, 136}, 1.8f), kInk, 0.85f);
    p.fill(segment({x0, 151}, {128 + side * 80, 154}, 1.8f), kInk, 0.85f);
  }
}

enum class TurtleLook { Plain, WithFlower };

// The turtle from the side, facing right: a domed shell with plates, head, feet and tail.
void turtle(Picture& p, TurtleLook look) {
  p.outlined(polygon({{14, 216}, {48, 204}, {48, 222}}, 3), kSkin);
  p.outlined(ellipse({72, 214}, 18, 22), kSkin);
  p.outlined(ellipse({158, 214}, 18, 22), kSkin);
  p.outlined(segment({176, 190}, {200, 156}, 17), kSkin);

  // The shell: a dome with round lower corners, a band along its foot, plates above the band.
  const Shape dome = grow(intersect(ellipse({114, 196}, 84, 86), above(190)), 6.0f);
  p.outlined(dome, kShell);
  p.fill(intersect(dome, below(178)), kShellRim);
  p.fill(intersect(segment({0, 178}, {256, 178}, 2.5f), dome), kInk);
  const Shape inner = grow(intersect(dome, above(175)), -7.0f);
  const Point plateCentre{114, 140};
  const Shape plate =
      polygon({{98, 120}, {130, 120}, {143, 140}, {130, 160}, {98, 160}, {85, 140}}, 4);
  for (float a : {-150.0f, -90.0f, -30.0f, 30.0f, 150.0f}) {
    const Point from = plateCentre + direction(a) * 26.0f;
    p.fill(intersect(segment(from, plateCentre + direction(a) * 120.0f, 3.0f), inner), kShellRim);
  }
  p.fill(grow(plate, 3.0f), kShellRim);
  p.fill(plate, kShellPlate);
  for (float x : {56.0f, 172.0f}) {
    p.fill(intersect(ellipse({x, 158}, 19, 14), inner), kShellPlate);
  }

  // The head, in front of the shell.
  const Point head{208, 140};
  p.outlined(ellipse(head, 32, 27), kSkin);
  p.fill(arc(head + Point{13, 1}, 10, 30, 110, 2.4f), kInk);
  if (look == TurtleLook::WithFlower) {
    happyEye(p, head + Point{9, -8}, 7);
    p.fill(ellipse(head + Point{-6, 8}, 8, 5), kBlush, 0.7f);
    const Point flower = head + Point{-12, -26};
    Shape petals = circle(flower + direction(-90) * 9.0f, 7.5f);
    for (int i = 1; i < 5; ++i) {
      petals = unite(petals, circle(flower + direction(-90.0f + 72.0f * i) * 9.0f, 7.5f));
    }
    p.outlined(petals, kPetal, 3.5f);
    p.fill(circle(flower, 5.0f), kPetalHeart);
  } else {
    eye(p, head + Point{9, -6}, 6, 8);
  }
}

// Cells of the ending atlas in order: the lower row from the left, then the upper row.
struct EndSprite {
  const char* name;
  void (*draw)(Picture&);
};

constexpr EndSprite kEndSprites[] = {
    {"usagi1", [](Picture& p) { rabbit(p, RabbitPose::Standing); }},
    {"usagi2", [](Picture& p) { rabbit(p, RabbitPose::Waving); }},
    {"usagi3", [](Picture& p) { rabbit(p, RabbitPose::HoldingClover); }},
    {"neko", [](Picture& p) { cat(p); }},
    {"kame1", [](Picture& p) { turtle(p, TurtleLook::Plain); }},
    {"kame2", [](Picture& p) { turtle(p, TurtleLook::WithFlower); }},
};
constexpr int kEndCount = static_cast<int>(std::size(kEndSprites));
constexpr int kEndRows = (kEndCount + kEndColumns - 1) / kEndColumns;

SDL_Surface* drawEnding() {
  SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(
      0, kEndColumns * kEndCell, kEndRows * kEndCell, 32, SDL_PIXELFORMAT_RGBA32);
  if (atlas == nullptr) {
    return nullptr;
  }
  SDL_FillRect(atlas, nullptr, SDL_MapRGBA(atlas->format, 0, 0, 0, 0));
  for (int i = 0; i < kEndCount; ++i) {
    Picture picture;
    kEndSprites[i].draw(picture);
    const int row = i / kEndColumns;  // from the bottom
    picture.copyTo(atlas, (i % kEndColumns) * kEndCell, (kEndRows - 1 - row) * kEndCell);
  }
  return atlas;
}

// The atlas of the ending's sprites, in the layout of ItemSpriteAtlas.json.
bool writeEndAtlas(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    return false;
  }
  std::fprintf(file, "{\"image\": \"Sprite/EndSpriteAtlas.png\",\n \"sprites\": [");
  for (int i = 0; i < kEndCount; ++i) {
    std::fprintf(file, "%s{\"name\": \"%s\", \"rect\": [%d, %d, %d, %d]}",
                 i == 0 ? "" : ",\n             ", kEndSprites[i].name,
                 (i % kEndColumns) * kEndCell, (i / kEndColumns) * kEndCell, kEndCell, kEndCell);
  }
  std::fprintf(file, "]}\n");
  return std::fclose(file) == 0;
}

// Saves and frees the surface; false (with a message) when it could not be drawn or written.
bool save(SDL_Surface* atlas, const std::string& path) {
  if (atlas == nullptr) {
    std::fprintf(stderr, "gen_sprites: %s\n", SDL_GetError());
    return false;
  }
  const bool saved = IMG_SavePNG(atlas, path.c_str()) == 0;
  if (!saved) {
    std::fprintf(stderr, "gen_sprites: %s: %s\n", path.c_str(), IMG_GetError());
  }
  SDL_FreeSurface(atlas);
  if (saved) {
    std::printf("wrote %s\n", path.c_str());
  }
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string sprites = std::string(argc > 1 ? argv[1] : "resources") + "/Sprite/";
  if (!save(drawItems(), sprites + "ItemSpriteAtlas.png") ||
      !save(drawEnding(), sprites + "EndSpriteAtlas.png")) {
    return 1;
  }
  if (!writeEndAtlas(sprites + "EndSpriteAtlas.json")) {
    std::fprintf(stderr, "gen_sprites: could not write %sEndSpriteAtlas.json\n", sprites.c_str());
    return 1;
  }
  std::printf("wrote %sEndSpriteAtlas.json\n", sprites.c_str());
  return 0;
}
