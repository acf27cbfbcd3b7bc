// Draws the game's sprite atlases (committed; run it again after changing it):
//
// - resources/Sprite/ItemSpriteAtlas.png and its atlas ItemSpriteAtlas.json: the thirteen
//   128 × 128 item pictures, item1 to item4 in the lowest row, item5 to item8 above it and so
//   on, as the atlas's rectangles (origin at the lower-left) place them.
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
// Pictures: shapes given by their signed distance, filled with a one-pixel soft edge.
// Coordinates are pixels of the cell (256 × 256 for the ending's characters, 128 × 128 for
// the items), x to the right and y down.

constexpr int kEndCell = 256;
constexpr int kEndColumns = 3;
constexpr int kItemCell = 128;
constexpr int kItemColumns = 4;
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

Shape unite(const Shape& a, const Shape& b) {
  return [=](Point p) { return std::min(a(p), b(p)); };
}
// Outside both shapes the distance is measured to the corner, so that growing an intersection
// rounds its corners.
Shape intersect(const Shape& a, const Shape& b) {
  return [=](Point p) {
    const float da = a(p);
    const float db = b(p);
    return da > 0.0f && db > 0.0f ? std::sqrt(da * da + db * db) : std::max(da, db);
  };
}
Shape grow(const Shape& s, float by) {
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
constexpr Color kShell = hex(0x86BC8A);
constexpr Color kShellPlate = hex(0xB3D9A8);
constexpr Color kShellRim = hex(0x6FA577);
constexpr Color kSkin = hex(0xCFE4A4);
constexpr Color kLeaf = hex(0x67B562);
constexpr Color kLeafDark = hex(0x3F8B4A);
constexpr Color kPetal = hex(0xF7B8CB);
constexpr Color kPetalHeart = hex(0xF6D36B);

constexpr float kOutline = 5.0f;

// One picture being drawn (a cell of an atlas, or a picture of its own): premultiplied colour
// and coverage per pixel.
class Picture {
 public:
  explicit Picture(int size) : Picture(size, size) {}
  Picture(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width * height) * 4, 0.0f) {}

  // Covers the shape with `color` at `opacity`. A pixel on the edge is covered as far as its
  // centre lies inside, which smooths the edge over one pixel.
  void fill(const Shape& shape, Color color, float opacity = 1.0f) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
        blend(x, y, color, std::clamp(0.5f - d, 0.0f, 1.0f) * opacity);
      }
    }
  }

  // Covers the rows from `top` to `bottom` with colours running from `upper` to `lower`.
  void gradient(int top, int bottom, Color upper, Color lower) {
    for (int y = std::max(0, top); y < std::min(height_, bottom); ++y) {
      const float t = static_cast<float>(y - top) / static_cast<float>(std::max(1, bottom - top));
      const Color c{upper.r + (lower.r - upper.r) * t, upper.g + (lower.g - upper.g) * t,
                    upper.b + (lower.b - upper.b) * t};
      for (int x = 0; x < width_; ++x) {
        blend(x, y, c, 1.0f);
      }
    }
  }

  // Lays `color` over the columns within `width` of the left and right edges, all of it at the
  // edge and none `width` in.
  void fadeSides(int width, Color color) {
    for (int x = 0; x < std::min(width, width_); ++x) {
      const float a = 1.0f - static_cast<float>(x) / static_cast<float>(width);
      for (int y = 0; y < height_; ++y) {
        blend(x, y, color, a);
        blend(width_ - 1 - x, y, color, a);
      }
    }
  }

  // Lays `color` over the rows from `top` to `bottom`, from none at the top to all of it.
  void fadeRows(int top, int bottom, Color color) {
    for (int y = std::max(0, top); y < std::min(height_, bottom); ++y) {
      const float a = static_cast<float>(y - top + 1) / static_cast<float>(bottom - top);
      for (int x = 0; x < width_; ++x) {
        blend(x, y, color, a);
      }
    }
  }

  // The shape in `color` inside an ink outline `width` wide.
  void outlined(const Shape& shape, Color color, float width = kOutline) {
    fill(grow(shape, width), kInk);
    fill(shape, color);
  }

  // Writes the picture at (left, top) of an RGBA32 surface (a plain one, which needs no lock),
  // as straight (not premultiplied) colour.
  void copyTo(SDL_Surface* surface, int left, int top) const {
    auto* rows = static_cast<Uint8*>(surface->pixels);
    for (int y = 0; y < height_; ++y) {
      Uint8* out = rows + static_cast<std::ptrdiff_t>(top + y) * surface->pitch +
                   static_cast<std::ptrdiff_t>(left) * 4;
      for (int x = 0; x < width_; ++x) {
        const float* px = at(x, y);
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
  float* at(int x, int y) {
    return &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) +
                     static_cast<size_t>(x)) *
                    4];
  }
  const float* at(int x, int y) const {
    return &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) +
                     static_cast<size_t>(x)) *
                    4];
  }
  void blend(int x, int y, Color color, float a) {
    if (a <= 0.0f) {
      return;
    }
    float* px = at(x, y);
    px[0] = color.r * a + px[0] * (1.0f - a);
    px[1] = color.g * a + px[1] * (1.0f - a);
    px[2] = color.b * a + px[2] * (1.0f - a);
    px[3] = a + px[3] * (1.0f - a);
  }

  int width_;
  int height_;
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
  // Pipi is white; Popo, holding the clover in the true ending, has the warmer fur and the blue
  // waistcoat he wears in the attic.
  const bool popo = pose == RabbitPose::HoldingClover;
  const Color fur = popo ? hex(0xE9E2D6) : kFur;
  const Shape leftEar = ellipse({99, 60}, 17, 46, -9);
  const Shape rightEar = ellipse({157, 60}, 17, 46, 9);
  p.outlined(leftEar, fur);
  p.outlined(rightEar, fur);
  p.fill(ellipse({100, 66}, 8, 33, -9), kPink);
  p.fill(ellipse({156, 66}, 8, 33, 9), kPink);

  if (pose == RabbitPose::Waving) {
    // The raised arm goes behind the body; its hand waves beside the head.
    p.outlined(unite(segment({168, 186}, {204, 136}, 13), circle({206, 132}, 16)), fur);
    p.fill(arc({206, 132}, 32, 245, 285, 2.8f), kInk);
    p.fill(arc({206, 132}, 32, 325, 365, 2.8f), kInk);
  }
  p.outlined(ellipse({128, 196}, 58, 44), fur);
  if (popo) {
    p.fill(intersect(ellipse({128, 196}, 58, 44), below(166)), hex(0x3E6FA8));
    p.fill(polygon({{110, 166}, {146, 166}, {128, 204}}, 2), fur);
    p.fill(circle({128, 214}, 3.5f), hex(0xF1C40F));
    p.fill(circle({128, 228}, 3.5f), hex(0xF1C40F));
  }
  p.outlined(ellipse({99, 233}, 21, 11), fur);
  p.outlined(ellipse({157, 233}, 21, 11), fur);
  p.fill(circle({99, 233}, 5), kPink);
  p.fill(circle({157, 233}, 5), kPink);

  p.outlined(ellipse({128, 128}, 62, 53), fur);

  // Arms: resting on the body, or holding the clover up on the right.
  p.outlined(ellipse({86, 196}, 13, 18, 18), fur);
  if (pose == RabbitPose::Standing) {
    p.outlined(ellipse({170, 196}, 13, 18, -18), fur);
  } else if (pose == RabbitPose::HoldingClover) {
    clover(p, {200, 108}, {182, 190}, 13, -30);
    p.outlined(circle({178, 190}, 14), fur);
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

// Nuu, the black cat, sitting face on as she is in the conservatory: pointed ears, yellow eyes,
// pale whiskers, her red collar with its brass bell, her tail curled up.
void cat(Picture& p) {
  const Color fur = hex(0x3B3B44);
  const Color furLight = hex(0x4C4C57);
  const Color whisker = hex(0xD8D8E0);
  // The tail: short strokes along a curve from behind the body up the right side.
  Point last{160, 226};
  Shape tail = circle(last, 11);
  for (int i = 1; i <= 12; ++i) {
    const float t = static_cast<float>(i) / 12.0f;
    const Point next{160 + 66 * t - 10 * t * t, 226 - 20 * t - 66 * t * t};
    tail = unite(tail, segment(last, next, 11));
    last = next;
  }
  p.outlined(tail, fur);

  p.outlined(ellipse({128, 194}, 56, 44), fur);
  p.fill(ellipse({128, 210}, 28, 24), furLight);
  p.outlined(ellipse({106, 232}, 17, 11), fur);
  p.outlined(ellipse({150, 232}, 17, 11), fur);

  const Shape leftEar = polygon({{70, 102}, {80, 28}, {124, 76}}, 4);
  const Shape rightEar = polygon({{186, 102}, {176, 28}, {132, 76}}, 4);
  p.outlined(leftEar, fur);
  p.outlined(rightEar, fur);
  p.fill(polygon({{82, 88}, {87, 46}, {111, 74}}, 3), hex(0xC98A9A));
  p.fill(polygon({{174, 88}, {169, 46}, {145, 74}}, 3), hex(0xC98A9A));

  // The collar under the chin, then the head over it, then the bell hanging in front.
  p.outlined(intersect(ellipse({128, 172}, 50, 16), below(164)), hex(0xC0392B), 3.0f);
  p.outlined(ellipse({128, 124}, 66, 52), fur);
  p.outlined(circle({128, 188}, 10), hex(0xF1C40F), 3.0f);
  p.fill(segment({122, 191}, {134, 191}, 1.5f), hex(0x7A5A10));
  p.fill(circle({124, 184}, 2.5f), kWhite, 0.8f);

  p.fill(ellipse({115, 148}, 15, 11), furLight);
  p.fill(ellipse({141, 148}, 15, 11), furLight);
  for (float x : {102.0f, 154.0f}) {
    p.fill(ellipse({x, 122}, 10, 12), hex(0xE8D25A));
    p.fill(ellipse({x, 122}, 3, 10), hex(0x151518));
    p.fill(circle({x - 3, 117}, 2.2f), kWhite);
  }
  p.fill(polygon({{121, 138}, {135, 138}, {128, 146}}, 2), kNose);
  p.fill(arc({128 - 6.5f, 148}, 6.5f, 10.0f, 170.0f, 2.0f), whisker);
  p.fill(arc({128 + 6.5f, 148}, 6.5f, 10.0f, 170.0f, 2.0f), whisker);

  for (float side : {-1.0f, 1.0f}) {
    const float x0 = 128 + side * 30;
    p.fill(segment({x0, 144}, {128 + side * 78, 136}, 1.6f), whisker, 0.9f);
    p.fill(segment({x0, 151}, {128 + side * 80, 154}, 1.6f), whisker, 0.9f);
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
      petals = unite(
          petals, circle(flower + direction(-90.0f + 72.0f * static_cast<float>(i)) * 9.0f, 7.5f));
    }
    p.outlined(petals, kPetal, 3.5f);
    p.fill(circle(flower, 5.0f), kPetalHeart);
  } else {
    eye(p, head + Point{9, -6}, 6, 8);
  }
}

// ---------------------------------------------------------------------------------------------
// Items, 128 × 128, each readable at the item bar's size: a strong shape with an ink outline,
// in the colours of the thing as it stands in its room, so that what was picked up is what the
// bar shows.

constexpr float kItemOutline = 3.5f;
// The keys' metals, as their models in the rooms are coloured.
constexpr Color kSmallKeyGold = hex(0xD9B44A);  // in the guest room's nightstand
constexpr Color kHallKeySteel = hex(0xB9BCC4);  // on its hook in the wardrobe
constexpr Color kClockKeyBrass = hex(0xC9A23A);  // behind the landing clock's pendulum
constexpr Color kLibraryGold = hex(0xD4AF37);  // on the harp's strings
constexpr Color kIronKeySteel = hex(0x9FB8C8);  // in the cellar, with its green tag
constexpr Color kIronKeyTag = hex(0x7DFFC4);
constexpr Color kGlassKey = hex(0xCFEFF5);  // in the boat
constexpr Color kBrass = hex(0xC9A23A);
constexpr Color kBrassDark = hex(0xB08A2A);
constexpr Color kGreenKey = hex(0x7DBE6A);
constexpr Color kWood = hex(0xE2C48E);
constexpr Color kCanBlue = hex(0x4F7F9A);
constexpr Color kCanBlueDark = hex(0x3F6A82);
constexpr Color kMatchboxRed = hex(0xC0392B);
constexpr Color kMatchboxLabel = hex(0xF1C40F);
constexpr Color kMatchHead = hex(0x8E1F1A);
constexpr Color kPacket = hex(0xB08A5A);
constexpr Color kSunflower = hex(0xF2C230);
constexpr Color kSunflowerHeart = hex(0x6B4A2A);
constexpr Color kCrankSteel = hex(0x8A8A8A);
constexpr Color kCrankArm = hex(0xB08A3A);
constexpr Color kCrankKnob = hex(0x6B3A1A);

// A key lying from the bow at the left to the bit at the right; `ring` is the bow's radius.
void keyShape(Picture& p, Color metal, float ring, int teeth, bool leafBow = false) {
  const Point bow{22.0f + ring, 64.0f};
  Shape shaft = polygon({{bow.x + ring - 4, 59}, {112, 59}, {112, 69}, {bow.x + ring - 4, 69}});
  for (int t = 0; t < teeth; ++t) {
    const float x = 108.0f - static_cast<float>(t) * 11.0f;
    shaft = unite(shaft, polygon({{x - 7, 68}, {x, 68}, {x, 84}, {x - 7, 84}}));
  }
  Shape bowShape = leafBow ? unite(heartLeaf(bow + Point{ring, 0}, 180.0f, ring * 0.62f),
                                   circle(bow, ring * 0.55f))
                           : circle(bow, ring);
  p.outlined(unite(shaft, bowShape), metal, kItemOutline);
  p.fill(circle(bow, ring * 0.42f), kInk);
}

// A glint along a key's shaft, so a metal reads as polished.
void shine(Picture& p, float from, float to) {
  p.fill(segment({from, 61.5f}, {to, 61.5f}, 1.3f), kWhite, 0.8f);
}

// The small key: gold and small, one bit, as it lies in the nightstand's drawer.
void smallKey(Picture& p) {
  keyShape(p, kSmallKeyGold, 12.0f, 1);
  shine(p, 52, 92);
}
// The hall key: the big steel key from the wardrobe's hook, three bits.
void hallKey(Picture& p) {
  keyShape(p, kHallKeySteel, 20.0f, 3);
  shine(p, 60, 100);
}
void libraryKey(Picture& p) {
  keyShape(p, kLibraryGold, 17.0f, 2);
  p.fill(polygon({{31, 55}, {41, 55}, {41, 73}, {31, 73}}), kWhite);  // a little book in the bow
  p.fill(polygon({{35.5f, 55}, {36.5f, 55}, {36.5f, 73}, {35.5f, 73}}), kInk);
}
void greenhouseKey(Picture& p) {
  keyShape(p, kGreenKey, 18.0f, 2, true);
}
// The iron key with the green tag tied to its ring.
void ironKey(Picture& p) {
  keyShape(p, kIronKeySteel, 18.0f, 4);
  p.fill(segment({40, 78}, {40, 90}, 1.6f), kInk);
  p.outlined(polygon({{28, 90}, {52, 90}, {52, 114}, {28, 114}}, 2), kIronKeyTag, kItemOutline);
  p.fill(circle({40, 96}, 2.5f), kInk);
}
void glassKey(Picture& p) {
  keyShape(p, kGlassKey, 17.0f, 2);
  p.fill(segment({70, 61}, {100, 61}, 1.5f), kWhite);  // a glint along the shaft
}

// The clock key: a round bow with its hole, a short shaft and a square socket that fits the
// clock's winding square, as it hangs behind the pendulum.
void clockKey(Picture& p) {
  const Shape bow = circle({38, 64}, 20);
  const Shape shaft = polygon({{52, 57}, {92, 57}, {92, 71}, {52, 71}});
  const Shape socket = polygon({{88, 46}, {116, 46}, {116, 82}, {88, 82}}, 3);
  p.outlined(unite(unite(bow, shaft), socket), kClockKeyBrass, kItemOutline);
  p.fill(circle({38, 64}, 8.5f), kInk);
  p.fill(polygon({{97, 56}, {107, 56}, {107, 72}, {97, 72}}), hex(0x241810));
  shine(p, 56, 86);
}

// The blue watering can from the greenhouse: body, long spout with its rose, handle on top.
void wateringCan(Picture& p) {
  const Shape body = polygon({{30, 56}, {86, 56}, {90, 106}, {26, 106}}, 4);
  const Shape spout = polygon({{84, 88}, {92, 92}, {116, 50}, {110, 46}});
  const Shape rose = ellipse({114, 46}, 9, 6, -60.0f);
  const Shape handle = arc({58, 56}, 26, 180.0f, 360.0f, 5);
  p.outlined(unite(unite(body, spout), handle), kCanBlue, kItemOutline);
  p.outlined(rose, kCanBlueDark, kItemOutline);
  p.fill(polygon({{34, 70}, {82, 70}, {83, 76}, {33, 76}}), kCanBlueDark);
  p.fill(segment({36, 84}, {36, 98}, 2.0f), kWhite, 0.6f);
}

// One match: a pale wooden stick with a dark red head, from `tail` to `head`.
void match(Picture& p, Point tail, Point head) {
  p.outlined(segment(tail, head, 3.2f), kWood, 2.5f);
  const Point d = head - tail;
  p.outlined(ellipse(head, 7.0f, 5.5f, std::atan2(d.y, d.x) * 180.0f / kPi), kMatchHead, 2.5f);
}

// The red matchbox from the larder with its yellow label, the tray pushed out to show the
// heads of the matches inside, and one match lying across in front.
void matches(Picture& p) {
  // The tray, pushed out to the right, with four heads in a row.
  p.outlined(polygon({{54, 34}, {116, 34}, {116, 72}, {54, 72}}, 2), kWood, kItemOutline);
  for (int k = 0; k < 4; ++k) {
    const float y = 41.0f + 8.5f * static_cast<float>(k);
    p.fill(ellipse({106, y}, 6.5f, 3.8f), kMatchHead);
    p.fill(segment({62, y}, {100, y}, 1.6f), hex(0xC9A56E));
  }
  // The sleeve over the tray's left part: red with a striker strip and the yellow label.
  p.outlined(polygon({{12, 28}, {84, 28}, {84, 80}, {12, 80}}, 3), kMatchboxRed, kItemOutline);
  p.fill(polygon({{12, 28}, {84, 28}, {84, 34}, {12, 34}}), hex(0x4A2A20));
  p.fill(polygon({{24, 44}, {72, 44}, {72, 68}, {24, 68}}, 2), kMatchboxLabel);
  p.fill(circle({48, 56}, 6.5f), kMatchboxRed);  // a flame drawn on the label
  p.fill(ellipse({48, 52}, 3.0f, 5.0f), hex(0xFFF4E2));
  // One match out of the box.
  match(p, {20, 110}, {102, 94});
}

// The seed packet: a brown paper packet with its folded top and a sunflower printed on it.
void seed(Picture& p) {
  const Shape packet = polygon({{32, 22}, {96, 22}, {98, 112}, {30, 112}}, 3);
  p.outlined(packet, kPacket, kItemOutline);
  p.fill(polygon({{32, 22}, {96, 22}, {96, 34}, {32, 34}}), hex(0x8E6C40));
  p.fill(segment({32, 34}, {96, 34}, 1.5f), kInk, 0.8f);
  const Point c{64, 68};
  Shape petals = circle(c + direction(-90) * 14.0f, 8.0f);
  for (int i = 1; i < 8; ++i) {
    petals =
        unite(petals, circle(c + direction(-90.0f + 45.0f * static_cast<float>(i)) * 14.0f, 8.0f));
  }
  p.fill(segment({64, 80}, {64, 104}, 2.5f), kLeafDark);
  p.fill(heartLeaf({64, 96}, 200.0f, 5.0f), kLeaf);
  p.fill(grow(petals, 2.0f), kInk);
  p.fill(petals, kSunflower);
  p.fill(circle(c, 9.0f), kSunflowerHeart);
}

void brassGear(Picture& p) {
  const Point c{64, 64};
  Shape gear = circle(c, 36);
  for (int t = 0; t < 8; ++t) {
    const Point u = direction(static_cast<float>(t) * 45.0f);
    gear = unite(gear, segment(c + u * 30.0f, c + u * 48.0f, 8.0f));
  }
  p.outlined(gear, kBrass, kItemOutline);
  p.fill(circle(c, 24), kBrassDark);
  p.fill(grow(circle(c, 11), kItemOutline), kInk);
}

// The winding crank as it lies behind the fireplace: a steel shaft, a brass arm and a dark
// wooden knob.
void windingCrank(Picture& p) {
  const Shape shaft = segment({14, 88}, {66, 88}, 7);
  const Shape socket = polygon({{8, 78}, {24, 78}, {24, 98}, {8, 98}}, 2);
  p.outlined(unite(shaft, socket), kCrankSteel, kItemOutline);
  p.outlined(segment({72, 92}, {72, 34}, 8), kCrankArm, kItemOutline);
  p.outlined(circle({72, 92}, 10), kCrankArm, kItemOutline);
  p.outlined(ellipse({96, 30}, 20, 11), kCrankKnob, kItemOutline);
  p.fill(segment({72, 34}, {84, 32}, 5), kCrankArm);
  p.fill(polygon({{12, 84}, {20, 84}, {20, 92}, {12, 92}}), kInk);
}

void driedFish(Picture& p) {
  const Shape body = ellipse({58, 64}, 38, 20);
  const Shape tail = polygon({{90, 64}, {118, 40}, {112, 64}, {118, 88}});
  p.outlined(unite(body, tail), hex(0xC8A46E), kItemOutline);
  p.fill(arc({58, 64}, 30, 200.0f, 340.0f, 2.0f), hex(0x8E6C3C));
  p.fill(circle({34, 58}, 5), kInk);
  p.fill(circle({33, 57}, 1.8f), kWhite);
}

// ---------------------------------------------------------------------------------------------
// The home screen's picture, 720 × 640: the house on the cape at night, its windows lit and the
// clock tower beside it, the moon over the sea and its path on the water. Its lowest rows and its
// sides fade into the home screen's background colour, so it sits on the screen without an edge.

constexpr int kTitleWidth = 720;
constexpr int kTitleHeight = 640;
constexpr Color kHomeBackground = hex(0x1E2A38);

void titlePicture(Picture& p) {
  constexpr int kHorizon = 430;
  p.gradient(0, kHorizon, hex(0x060A1A), hex(0x2A3A66));
  // Stars, fewer towards the horizon: a fixed sequence, so the picture is the same every run.
  std::uint32_t seed = 20271u;
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int i = 0; i < 140; ++i) {
    const float x = next() * kTitleWidth;
    const float y = next() * next() * (kHorizon - 40);
    const float r = 0.7f + 1.1f * next() * next();
    p.fill(circle({x, y}, r), hex(0xFFF8E6), 0.45f + 0.55f * next());
  }
  // The moon and its glow.
  const Point moon{600, 190};
  for (int k = 0; k < 12; ++k) {
    p.fill(circle(moon, 40.0f + 7.0f * static_cast<float>(k)), hex(0x8A98C8), 0.035f);
  }
  p.fill(circle(moon, 36), hex(0xF4EFD8));
  p.fill(circle(moon + Point{-10, 8}, 7), hex(0xDCD6BC), 0.7f);
  p.fill(circle(moon + Point{12, -10}, 5), hex(0xDCD6BC), 0.6f);

  // The sea, and the moon's path on it: short strokes that thin out towards the shore.
  p.gradient(kHorizon, kTitleHeight, hex(0x1C2A50), hex(0x0E1530));
  for (int k = 0; k < 26; ++k) {
    const float y = kHorizon + 8.0f + 7.5f * static_cast<float>(k);
    const float half = 10.0f + 2.2f * static_cast<float>(k) + 8.0f * next();
    const float x = moon.x + (next() - 0.5f) * 24.0f;
    p.fill(segment({x - half, y}, {x + half, y}, 1.6f), hex(0xF4EFD8),
           0.75f - 0.022f * static_cast<float>(k));
  }
  p.fill(segment({0, kHorizon}, {kTitleWidth, kHorizon}, 0.8f), hex(0x4A5A88), 0.8f);

  // The cape: the land from the left, its cliff falling into the sea.
  const Shape cape = polygon({{0, 640},
                              {0, 352},
                              {90, 334},
                              {210, 322},
                              {330, 328},
                              {430, 350},
                              {470, 372},
                              {492, 420},
                              {500, 446},
                              {430, 474},
                              {330, 512},
                              {200, 552},
                              {80, 590},
                              {0, 612}},
                             2);
  p.fill(cape, hex(0x121829));
  p.fill(intersect(cape, below(356)), hex(0x0B0F1C), 0.6f);
  p.fill(segment({330, 330}, {470, 373}, 1.5f), hex(0x3A4870), 0.7f);  // moonlight on the rim
  p.fill(segment({470, 373}, {512, 468}, 1.5f), hex(0x3A4870), 0.5f);
  // Trees on the cape.
  for (const Point t : {Point{40, 332}, Point{70, 326}, Point{420, 336}}) {
    p.fill(ellipse(t, 22, 30), hex(0x0E1422));
  }

  // The house: a gabled body, a wing, a chimney, its windows lit.
  const Color wall = hex(0x2E3858);
  const Color roof = hex(0x181D33);
  const Color lit = hex(0xF2C46B);
  p.fill(polygon({{120, 330}, {120, 250}, {300, 250}, {300, 330}}), wall);
  p.fill(polygon({{108, 254}, {210, 186}, {312, 254}}), roof);
  p.fill(polygon({{250, 222}, {250, 192}, {266, 192}, {266, 232}}), roof);  // the chimney
  p.fill(polygon({{300, 330}, {300, 276}, {352, 276}, {352, 330}}), hex(0x283150));
  p.fill(polygon({{294, 280}, {326, 258}, {358, 280}}), roof);
  for (const Point w : {Point{146, 270}, Point{186, 270}, Point{234, 270}, Point{274, 270},
                        Point{146, 304}, Point{234, 304}, Point{274, 304}, Point{326, 298}}) {
    p.fill(polygon({w, w + Point{14, 0}, w + Point{14, 18}, w + Point{0, 18}}), lit);
    p.fill(segment(w + Point{7, 0}, w + Point{7, 18}, 0.8f), hex(0x5A4A30), 0.8f);
  }
  p.fill(polygon({{198, 330}, {198, 300}, {220, 300}, {220, 330}}), hex(0x6B4A2A));  // the door
  p.fill(circle({209, 210}, 7), lit, 0.9f);  // the round window in the gable

  // The clock tower beside the house, its dial lit.
  p.fill(polygon({{366, 332}, {366, 150}, {408, 150}, {408, 332}}), hex(0x2A3352));
  p.fill(polygon({{360, 154}, {387, 104}, {414, 154}}), roof);
  p.fill(segment({387, 104}, {387, 90}, 1.2f), roof);
  const Point dial{387, 182};
  p.fill(circle(dial, 20), lit, 0.08f);
  p.fill(circle(dial, 14), hex(0xEFE3B8));
  p.fill(segment(dial, dial + Point{0, -10}, 1.4f), kInk);  // at midnight, both hands up
  p.fill(segment(dial, dial + Point{1, -7}, 2.0f), kInk);
  p.fill(polygon({{380, 238}, {394, 238}, {394, 258}, {380, 258}}), lit, 0.85f);
  // The house's lights on the water below the cliff.
  for (int k = 0; k < 5; ++k) {
    const float y = 500.0f + 14.0f * static_cast<float>(k);
    const float f = static_cast<float>(k);
    p.fill(segment({520.0f - 6.0f * f, y}, {540.0f + 4.0f * f, y}, 1.2f), lit, 0.3f - 0.05f * f);
  }

  // The lowest rows fade into the screen's background, and the sides too: a phone's screen
  // shows the picture but for its outer 36 pixels, a wider one shows it whole.
  p.fadeRows(kTitleHeight - 80, kTitleHeight, kHomeBackground);
  p.fadeSides(36, kHomeBackground);
}

// A sprite of an atlas: its name and what draws it into its cell.
struct Sprite {
  const char* name;
  void (*draw)(Picture&);
};

// The items in the order of their `imgNo` (item1 is imgNo 1).
constexpr Sprite kItemSprites[] = {
    {"item1", smallKey},   {"item2", wateringCan},   {"item3", hallKey},  {"item4", clockKey},
    {"item5", libraryKey}, {"item6", greenhouseKey}, {"item7", matches},  {"item8", seed},
    {"item9", brassGear},  {"item10", windingCrank}, {"item11", ironKey}, {"item12", glassKey},
    {"item13", driedFish},
};

// Cells of the ending atlas in order: the lower row from the left, then the upper row.
constexpr Sprite kEndSprites[] = {
    {"usagi1", [](Picture& p) { rabbit(p, RabbitPose::Standing); }},
    {"usagi2", [](Picture& p) { rabbit(p, RabbitPose::Waving); }},
    {"usagi3", [](Picture& p) { rabbit(p, RabbitPose::HoldingClover); }},
    {"neko", [](Picture& p) { cat(p); }},
    {"kame1", [](Picture& p) { turtle(p, TurtleLook::Plain); }},
    {"kame2", [](Picture& p) { turtle(p, TurtleLook::WithFlower); }},
};

// An atlas of square cells `columns` wide, filled row by row from the bottom (its rectangles
// have their origin at the lower-left).
template <size_t N>
struct Atlas {
  const char* image;  // under resources/
  const Sprite (&sprites)[N];
  int columns;
  int cell;

  int rows() const { return (static_cast<int>(N) + columns - 1) / columns; }
  int left(size_t i) const { return static_cast<int>(i) % columns * cell; }
  int rowFromBottom(size_t i) const { return static_cast<int>(i) / columns; }

  SDL_Surface* draw() const {
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, columns * cell, rows() * cell, 32,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (atlas == nullptr) {
      return nullptr;
    }
    SDL_FillRect(atlas, nullptr, SDL_MapRGBA(atlas->format, 0, 0, 0, 0));
    for (size_t i = 0; i < N; ++i) {
      Picture picture(cell);
      sprites[i].draw(picture);
      picture.copyTo(atlas, left(i), (rows() - 1 - rowFromBottom(i)) * cell);
    }
    return atlas;
  }

  bool writeJson(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
      return false;
    }
    std::fprintf(file, "{\"image\": \"%s\",\n \"sprites\": [", image);
    for (size_t i = 0; i < N; ++i) {
      std::fprintf(file, "%s{\"name\": \"%s\", \"rect\": [%d, %d, %d, %d]}",
                   i == 0 ? "" : ",\n             ", sprites[i].name, left(i),
                   rowFromBottom(i) * cell, cell, cell);
    }
    std::fprintf(file, "]}\n");
    return std::fclose(file) == 0;
  }
};

constexpr Atlas<std::size(kItemSprites)> kItemAtlas{"Sprite/ItemSpriteAtlas.png", kItemSprites,
                                                    kItemColumns, kItemCell};
constexpr Atlas<std::size(kEndSprites)> kEndAtlas{"Sprite/EndSpriteAtlas.png", kEndSprites,
                                                  kEndColumns, kEndCell};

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

template <size_t N>
bool writeAtlas(const Atlas<N>& atlas, const std::string& resources) {
  const std::string image = resources + "/" + atlas.image;
  const std::string json = image.substr(0, image.size() - 4) + ".json";
  if (!save(atlas.draw(), image)) {
    return false;
  }
  if (!atlas.writeJson(json)) {
    std::fprintf(stderr, "gen_sprites: could not write %s\n", json.c_str());
    return false;
  }
  std::printf("wrote %s\n", json.c_str());
  return true;
}

// Writes the home screen's picture and its atlas file of one sprite, "house".
bool writeTitle(const std::string& resources) {
  const std::string image = resources + "/Sprite/HomeTitle.png";
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kTitleWidth, kTitleHeight, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface != nullptr) {
    Picture picture(kTitleWidth, kTitleHeight);
    titlePicture(picture);
    picture.copyTo(surface, 0, 0);
  }
  if (!save(surface, image)) {
    return false;
  }
  const std::string json = resources + "/Sprite/HomeTitle.json";
  std::FILE* file = std::fopen(json.c_str(), "w");
  if (file == nullptr) {
    std::fprintf(stderr, "gen_sprites: could not write %s\n", json.c_str());
    return false;
  }
  std::fprintf(file,
               "{\"image\": \"Sprite/HomeTitle.png\",\n \"sprites\": [{\"name\": \"house\", "
               "\"rect\": [0, 0, %d, %d]}]}\n",
               kTitleWidth, kTitleHeight);
  if (std::fclose(file) != 0) {
    std::fprintf(stderr, "gen_sprites: could not write %s\n", json.c_str());
    return false;
  }
  std::printf("wrote %s\n", json.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string resources = argc > 1 ? argv[1] : "resources";
  return writeAtlas(kItemAtlas, resources) && writeAtlas(kEndAtlas, resources) &&
                 writeTitle(resources)
             ? 0
             : 1;
}
