#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "platform/sdl/meshes.h"

namespace platform {

using engine::Color;
using engine::Vec3;

struct SdlRenderer::QueuedObject {
  int queue = engine::Material::kGeometryQueue;
  /// Depth of the object's centre along the view: pieces laid on a wall in front of the
  /// camera sort by how far in front of the wall they lie, which distance from the eye gets
  /// wrong for pieces off to the side.
  float depth = 0.0f;
  size_t order = 0;
  const engine::MeshRenderer* mesh = nullptr;
  /// The material's texture, or null.
  const CachedTexture* texture = nullptr;
};

namespace {

// Frames a text may go undrawn before its texture is dropped.
constexpr std::uint64_t kTextKeepFrames = 600;

Uint8 channel(float value) {
  return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toSdl(Color c) {
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

float determinant3(const engine::Mat4& m) {
  return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
         m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
         m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

constexpr int kSkyStripPixels = 4;

// Rows of a plain blended rectangle drawn per pair of triangles. SDL's software renderer fills
// a blended triangle through a scratch picture the size of the triangle's bounds and blends
// that onto the target; a full-screen fade would take a scratch of the whole screen twice a
// frame, which stays in the heap's high water. Bands this high keep the scratch small.
constexpr int kPlainBandRows = 32;

// A UI corner a hair off a pixel boundary lies on it. The canvas's scaling leaves corners a
// few ten-thousandths of a pixel off their whole positions, and the software renderer cuts
// vertices to whole pixels by truncation: a full-screen shade whose bottom comes out at
// 959.9999 leaves the last row uncovered, and a panel's edge just short of its pixel leaves a
// line of the room showing along it, bright where something light stands behind.
constexpr float kPixelSnap = 1.0f / 256.0f;

float snapToPixel(float v) {
  const float whole = std::round(v);
  return std::abs(v - whole) < kPixelSnap ? whole : v;
}

// The gradient's colour at `t` (0 bottom, 1 top): the colours are evenly spaced keys.
Color skyColorAt(const std::vector<Color>& colors, float t) {
  if (colors.size() == 1) {
    return colors[0];
  }
  float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(colors.size() - 1);
  size_t i = std::min(static_cast<size_t>(at), colors.size() - 2);
  float f = at - static_cast<float>(i);
  const Color& a = colors[i];
  const Color& b = colors[i + 1];
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
          a.a + (b.a - a.a) * f};
}

// A triangle's corner in camera space with its texture coordinates.
struct ViewCorner {
  Vec3 p;
  engine::Vec2 uv;
};

// Keeps the part of a triangle in front of the near plane (z >= near): at most four corners.
int clipNear(const ViewCorner (&in)[3], float near, ViewCorner (&out)[4]) {
  int count = 0;
  for (int i = 0; i < 3; ++i) {
    const ViewCorner& a = in[i];
    const ViewCorner& b = in[(i + 1) % 3];
    bool aIn = a.p.z >= near;
    bool bIn = b.p.z >= near;
    if (aIn) {
      out[count++] = a;
    }
    if (aIn != bIn) {
      float t = (near - a.p.z) / (b.p.z - a.p.z);
      out[count++] = {a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t};
    }
  }
  return count;
}

// Whether a batch covers what lies under it wholly: plain colours, each at full alpha.
bool isOpaque(const SdlRenderer::Frame& frame, const SdlRenderer::Batch& batch) {
  if (batch.texture != nullptr) {
    return false;
  }
  const SDL_Vertex* first = frame.vertices.data() + batch.firstVertex;
  return std::all_of(first, first + batch.vertexCount,
                     [](const SDL_Vertex& v) { return v.color.a == 255; });
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer& renderer, const engine::FileSystem& files,
                         RendererSettings settings)
    : renderer_(renderer),
      settings_(std::move(settings)),
      textures_(renderer, files),
      texts_(renderer, files, settings_.fontPath) {}

SdlRenderer::~SdlRenderer() = default;

bool SdlRenderer::render(engine::World& world, bool force) {
  ++frameCounter_;
  // Texts unused for a while are dropped, counting every frame shown, still or not; those of
  // the last frame described are the ones on screen and stay.
  if (frameCounter_ % kTextKeepFrames == 0) {
    texts_.dropUnusedSince(frameCounter_, kTextKeepFrames, describedAt_);
  }
  // The kept inputs are those of a description the same as the frame drawn: equal inputs
  // would describe it again.
  const bool stillInputs = inputs_.record(world);
  if (stillInputs && hasDrawn_ && !force) {
    return false;
  }
  // Inputs that differ draw the frame: one that comes out the same as the last (a value set
  // back and forth within a frame) is rare, and keeping the last description to compare
  // with would hold a second copy of every vertex.
  describe(world, frame_);
  inputs_.keep();
  draw(frame_);
  hasDrawn_ = true;
  ++framesDrawn_;
  return true;
}

void SdlRenderer::describe(engine::World& world, Frame& frame) {
  ++framesDescribed_;
  describedAt_ = frameCounter_;
  engine::Vec2 screen = world.screenSize();
  frame.width = static_cast<int>(std::lround(screen.x));
  frame.height = static_cast<int>(std::lround(screen.y));
  frame.vertices.clear();
  frame.batches.clear();
  frame.meshBatches = 0;
  frame.skyCovers = false;

  cameras_.clear();
  for (engine::Camera* camera : world.index().cameras) {
    if (camera->isActiveAndEnabled()) {
      cameras_.push_back(camera);
    }
  }
  // Cameras draw by depth; equal depths keep the order they woke in.
  for (size_t i = 1; i < cameras_.size(); ++i) {
    for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) {
      std::swap(cameras_[j], cameras_[j - 1]);
    }
  }
  frame.clear = cameras_.empty() ? SDL_Color{0, 0, 0, 255} : toSdl(cameras_[0]->backgroundColor);
  frame.clear.a = 255;

  describeSky(world, frame);
  for (const engine::Camera* camera : cameras_) {
    describeCamera(*camera, frame);
  }

  canvases_.clear();
  for (engine::Canvas* canvas : world.index().canvases) {
    if (engine::isCanvasLayer(*canvas)) {
      canvases_.push_back(canvas);
    }
  }
  // Camera layers under overlays, then by sorting order; otherwise in the order they woke
  // (the same order the UI's hit testing follows).
  for (size_t i = 1; i < canvases_.size(); ++i) {
    for (size_t j = i; j > 0 && engine::canvasLayerBelow(*canvases_[j], *canvases_[j - 1]); --j) {
      std::swap(canvases_[j], canvases_[j - 1]);
    }
  }
  for (engine::Canvas* canvas : canvases_) {
    describeCanvas(world, *canvas, frame);
  }
}

void SdlRenderer::describeSky(engine::World& world, Frame& frame) {
  const engine::Material* sky = world.renderSettings().skybox.get();
  if (sky == nullptr || sky->kind != engine::Material::Kind::Sky || sky->colors.empty()) {
    return;
  }
  const auto w = static_cast<float>(frame.width);
  const auto h = static_cast<float>(frame.height);
  const std::vector<Color>& colors = sky->colors;
  Batch batch;
  batch.firstVertex = static_cast<int>(frame.vertices.size());
  // Strips of one colour each, a few pixels high: a software renderer fills those row by row
  // far faster than it shades a gradient pixel by pixel, and the steps cannot be seen.
  const int strips = std::max(1, frame.height / kSkyStripPixels);
  for (int i = 0; i < strips; ++i) {
    float bottom = h * (1.0f - static_cast<float>(i) / static_cast<float>(strips));
    float top = h * (1.0f - static_cast<float>(i + 1) / static_cast<float>(strips));
    // The colour at the strip's middle, from the bottom (0) to the top (1).
    float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(strips);
    SDL_Color color = toSdl(skyColorAt(colors, t));
    SDL_Vertex v[4] = {{{0.0f, bottom}, color, {0, 0}},
                       {{w, bottom}, color, {0, 0}},
                       {{w, top}, color, {0, 0}},
                       {{0.0f, top}, color, {0, 0}}};
    for (int k : {0, 1, 2, 0, 2, 3}) {
      frame.vertices.push_back(v[k]);
    }
  }
  describeStarsAndMoon(*sky, frame);
  batch.vertexCount = static_cast<int>(frame.vertices.size()) - batch.firstVertex;
  batch.opaque = isOpaque(frame, batch);
  frame.batches.push_back(batch);
  ++frame.meshBatches;
  frame.skyCovers =
      std::all_of(colors.begin(), colors.end(), [](const Color& c) { return c.a >= 1.0f; });
}

void SdlRenderer::describeStarsAndMoon(const engine::Material& sky, Frame& frame) {
  const auto w = static_cast<float>(frame.width);
  const auto h = static_cast<float>(frame.height);
  auto mix = [](Color a, Color b, float f) {
    return Color{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, 1.0f};
  };
  // Stars: the same scatter every frame (a fixed sequence of a small generator), each a square
  // of whole pixels between the sky's colour where it stands and the star colour, so that the
  // sky stays opaque and is drawn in one call.
  std::uint32_t seed = 0x9E3779B9u;
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  const float side = std::max(1.0f, std::round(h / 400.0f));
  for (int i = 0; i < sky.starCount; ++i) {
    const float x = std::floor(next() * w);
    const float t = sky.starsAbove + next() * (1.0f - sky.starsAbove);
    const float brightness = 0.35f + 0.65f * next() * next();
    const float y = std::floor(h * (1.0f - t));
    const SDL_Color color = toSdl(mix(skyColorAt(sky.colors, t), sky.starColor, brightness));
    const SDL_Vertex v[4] = {{{x, y + side}, color, {0, 0}},
                             {{x + side, y + side}, color, {0, 0}},
                             {{x + side, y}, color, {0, 0}},
                             {{x, y}, color, {0, 0}}};
    for (int k : {0, 1, 2, 0, 2, 3}) {
      frame.vertices.push_back(v[k]);
    }
  }
  if (sky.moonRadius <= 0.0f) {
    return;
  }
  // The moon: a soft glow of wider discs, each a little lighter than the sky around it, then the
  // disc itself.
  const float cx = sky.moonAt.x * w;
  const float cy = h * (1.0f - sky.moonAt.y);
  const Color around = skyColorAt(sky.colors, sky.moonAt.y);
  constexpr int kSegments = 48;
  const struct {
    float scale;
    float toMoon;
  } kDiscs[] = {{2.4f, 0.04f}, {2.0f, 0.07f}, {1.65f, 0.11f}, {1.35f, 0.16f}, {1.0f, 1.0f}};
  for (const auto& disc : kDiscs) {
    const float r = sky.moonRadius * h * disc.scale;
    const SDL_Color color = toSdl(mix(around, sky.moonColor, disc.toMoon));
    for (int k = 0; k < kSegments; ++k) {
      const float a0 = 2.0f * engine::kPi * static_cast<float>(k) / kSegments;
      const float a1 = 2.0f * engine::kPi * static_cast<float>(k + 1) / kSegments;
      frame.vertices.push_back({{cx, cy}, color, {0, 0}});
      frame.vertices.push_back({{cx + r * std::cos(a0), cy + r * std::sin(a0)}, color, {0, 0}});
      frame.vertices.push_back({{cx + r * std::cos(a1), cy + r * std::sin(a1)}, color, {0, 0}});
    }
  }
}

void SdlRenderer::describeCamera(const engine::Camera& camera, Frame& frame) {
  view_ = camera.worldToCamera();
  tanHalf_ = std::tan(camera.fieldOfView * engine::kDegToRad * 0.5f);
  near_ = std::max(camera.nearClipPlane, 1e-4f);
  far_ = camera.farClipPlane;
  lightInCamera_ = engine::normalized(view_.transformVector(settings_.lightDirection));

  queue_.clear();
  for (const engine::MeshRenderer* mesh : inputs_.meshes()) {
    if (!mesh->isActiveAndEnabled()) {
      continue;
    }
    const engine::Material* material = mesh->loadedMaterial();
    if (material != nullptr && material->kind == engine::Material::Kind::Sky) {
      continue;
    }
    Vec3 centre = view_.transformPoint(mesh->gameObject().transform().position());
    const CachedTexture* texture = nullptr;
    if (material != nullptr && !material->texture.empty()) {
      texture = &textures_.get(material->texture);
      if (texture->texture == nullptr) {
        texture = nullptr;
      }
    }
    // Unlit solids (debug outlines) are translucent: drawn after everything they overlay.
    const int queue = mesh->unlit           ? engine::Material::kTransparentQueue
                      : material != nullptr ? material->renderQueue
                                            : engine::Material::kGeometryQueue;
    queue_.push_back({queue, centre.z, queue_.size(), mesh, texture});
  }
  std::sort(queue_.begin(), queue_.end(), [](const QueuedObject& a, const QueuedObject& b) {
    if (a.queue != b.queue) {
      return a.queue < b.queue;
    }
    if (a.depth != b.depth) {
      return a.depth > b.depth;
    }
    return a.order < b.order;
  });

  // One batch per queue; a textured material breaks its queue's batch where its texture
  // starts and ends, as a draw call has one texture.
  for (size_t i = 0; i < queue_.size();) {
    Batch batch;
    batch.firstVertex = static_cast<int>(frame.vertices.size());
    int queue = queue_[i].queue;
    const CachedTexture* texture = queue_[i].texture;
    if (texture != nullptr) {
      batch.texture = texture->texture;
      batch.textureId = texture->id;
    }
    for (; i < queue_.size() && queue_[i].queue == queue && queue_[i].texture == texture; ++i) {
      emitMesh(queue_[i], frame);
    }
    batch.vertexCount = static_cast<int>(frame.vertices.size()) - batch.firstVertex;
    if (batch.vertexCount > 0) {
      batch.opaque = isOpaque(frame, batch);
      frame.batches.push_back(batch);
      ++frame.meshBatches;
    }
  }
}

void SdlRenderer::emitMesh(const QueuedObject& object, Frame& frame) {
  const engine::MeshRenderer& renderer = *object.mesh;
  const engine::Material* material = renderer.loadedMaterial();
  Color base = material != nullptr ? material->color : Color{};
  base = {base.r * renderer.tint.r, base.g * renderer.tint.g, base.b * renderer.tint.b,
          base.a * renderer.tint.a};
  if (base.a <= 0.0f) {
    return;
  }
  const Color ambient = renderer.world().renderSettings().ambientSkyColor;
  const engine::Mat4 modelView = view_ * renderer.gameObject().transform().localToWorld();
  // A mirroring scale turns every triangle over.
  const bool mirrored = determinant3(modelView) < 0.0f;
  const float w = static_cast<float>(frame.width);
  const float h = static_cast<float>(frame.height);
  const float aspect = h > 0.0f ? w / h : 1.0f;

  for (const MeshTriangle& triangle : primitiveMesh(renderer.shape).triangles) {
    const ViewCorner corners[3] = {{modelView.transformPoint(triangle.a), triangle.uvA},
                                   {modelView.transformPoint(triangle.b), triangle.uvB},
                                   {modelView.transformPoint(triangle.c), triangle.uvC}};
    const Vec3& p0 = corners[0].p;
    const Vec3& p1 = corners[1].p;
    const Vec3& p2 = corners[2].p;
    if (p0.z < near_ && p1.z < near_ && p2.z < near_) {
      continue;
    }
    if (p0.z > far_ && p1.z > far_ && p2.z > far_) {
      continue;
    }
    Vec3 normal = engine::cross(p1 - p0, p2 - p0);
    if (mirrored) {
      normal = -normal;
    }
    // The eye is at the origin of camera space: a face whose outside looks away is hidden.
    if (engine::dot(normal, p0) >= 0.0f) {
      continue;
    }
    normal = engine::normalized(normal);
    float lit = std::max(0.0f, -engine::dot(normal, lightInCamera_));
    SDL_Color color =
        renderer.unlit
            ? toSdl(base)
            : toSdl({base.r * std::min(1.0f, ambient.r + settings_.lightColor.r * lit),
                     base.g * std::min(1.0f, ambient.g + settings_.lightColor.g * lit),
                     base.b * std::min(1.0f, ambient.b + settings_.lightColor.b * lit), base.a});
    ViewCorner clipped[4];
    int count = clipNear(corners, near_, clipped);
    SDL_Vertex v[4];
    for (int k = 0; k < count; ++k) {
      const Vec3& q = clipped[k].p;
      float x = (q.x / (q.z * tanHalf_ * aspect) + 1.0f) * 0.5f * w;
      float y = h - (q.y / (q.z * tanHalf_) + 1.0f) * 0.5f * h;
      // Texture rows run from the top of the image.
      v[k] = {{x, y}, color, {clipped[k].uv.x, 1.0f - clipped[k].uv.y}};
    }
    for (int k = 1; k + 1 < count; ++k) {
      frame.vertices.push_back(v[0]);
      frame.vertices.push_back(v[k]);
      frame.vertices.push_back(v[k + 1]);
    }
  }
}

void SdlRenderer::emitQuad(Frame& frame, const SDL_FPoint (&given)[4], SDL_Color color,
                           std::uint64_t textureId, SDL_Texture* texture, const SDL_FRect& uv,
                           const SDL_Rect* clip) {
  // A plain rectangle's corners a hair off whole pixels lie on them (pictures keep theirs: their
  // texels are sampled from where the corners are).
  SDL_FPoint corners[4];
  for (int k = 0; k < 4; ++k) {
    corners[k] = texture == nullptr ? SDL_FPoint{snapToPixel(given[k].x), snapToPixel(given[k].y)}
                                    : given[k];
  }
  // Corners run counter-clockwise from the lower-left as seen on screen; texture rows run
  // from the top.
  const SDL_FPoint tex[4] = {
      {uv.x, uv.y + uv.h}, {uv.x + uv.w, uv.y + uv.h}, {uv.x + uv.w, uv.y}, {uv.x, uv.y}};
  bool joins = !frame.batches.empty() && clip == nullptr;
  if (joins) {
    const Batch& last = frame.batches.back();
    joins = !last.clipped && last.textureId == textureId && last.texture == texture &&
            last.firstVertex + last.vertexCount == static_cast<int>(frame.vertices.size()) &&
            static_cast<int>(frame.batches.size()) > frame.meshBatches;
  }
  if (!joins) {
    Batch batch;
    batch.textureId = textureId;
    batch.texture = texture;
    batch.firstVertex = static_cast<int>(frame.vertices.size());
    if (clip != nullptr) {
      batch.clipped = true;
      batch.clip = *clip;
    }
    frame.batches.push_back(batch);
  }
  // An upright plain rectangle is cut into bands at whole rows: the software renderer places
  // vertices on whole pixels and covers a pixel on an edge shared by two triangles once, so
  // the bands cover exactly the pixels the whole rectangle would, each blended once with the
  // same colour.
  const bool upright = corners[0].y == corners[1].y && corners[2].y == corners[3].y &&
                       corners[0].x == corners[3].x && corners[1].x == corners[2].x &&
                       corners[0].y > corners[3].y;
  if (texture == nullptr && upright) {
    const float bottom = corners[0].y;
    float top = corners[3].y;
    while (top < bottom) {
      // The next whole row boundary below `top`, the rows counted from the picture's top.
      float next = std::floor(std::max(top, 0.0f) / kPlainBandRows + 1.0f) * kPlainBandRows;
      // Below the picture nothing is filled: the rest goes in one band.
      if (next >= bottom || top >= static_cast<float>(frame.height)) {
        next = bottom;
      }
      const SDL_FPoint band[4] = {
          {corners[0].x, next}, {corners[1].x, next}, {corners[1].x, top}, {corners[0].x, top}};
      for (int k : {0, 1, 2, 0, 2, 3}) {
        frame.vertices.push_back({band[k], color, tex[k]});
      }
      frame.batches.back().vertexCount += 6;
      top = next;
    }
    return;
  }
  for (int k : {0, 1, 2, 0, 2, 3}) {
    frame.vertices.push_back({corners[k], color, tex[k]});
  }
  frame.batches.back().vertexCount += 6;
}

void SdlRenderer::describeCanvas(engine::World& world, engine::Canvas& canvas, Frame& frame) {
  const engine::Camera* camera = engine::layerCamera(canvas);
  const float h = static_cast<float>(frame.height);
  walk_.clear();
  walk_.push_back(&canvas.gameObject());
  // Depth-first, parents before children, children in order: later lies on top. Nested
  // canvases that are layers of their own are drawn in their own turn.
  while (!walk_.empty()) {
    engine::GameObject* object = walk_.back();
    walk_.pop_back();
    if (!object->activeSelf() || object->isDestroyed() ||
        (object != &canvas.gameObject() && engine::startsNestedLayer(*object))) {
      continue;
    }
    auto children = object->children();
    for (size_t i = children.size(); i > 0; --i) {
      walk_.push_back(children[i - 1]);
    }
    const engine::Transform& transform = object->transform();
    if (transform.rect() == nullptr) {
      continue;
    }
    for (const auto& component : object->components()) {
      auto* graphic = dynamic_cast<engine::Graphic*>(component.get());
      if (graphic == nullptr || !graphic->enabled() || graphic->isDestroyed()) {
        continue;
      }
      engine::Rect rect = transform.localRect();
      if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) {
        continue;
      }
      const engine::Mat4 toWorld = transform.localToWorld();
      const engine::Vec2 local[4] = {
          rect.min, {rect.max().x, rect.min.y}, rect.max(), {rect.min.x, rect.max().y}};
      SDL_FPoint corners[4];
      bool visible = true;
      for (int k = 0; k < 4; ++k) {
        Vec3 p = toWorld.transformPoint({local[k].x, local[k].y, 0.0f});
        if (camera != nullptr) {
          p = camera->worldToScreenPoint(p);
          visible = visible && p.z > 0.0f;
        }
        corners[k] = {p.x, h - p.y};
      }
      if (!visible) {
        continue;
      }
      SDL_Color color = toSdl(engine::pressedLook(*graphic, world.input()));
      if (color.a == 0) {
        continue;
      }
      if (auto* image = dynamic_cast<engine::Image*>(graphic)) {
        const engine::Sprite* sprite = image->sprite();
        if (sprite == nullptr) {
          emitQuad(frame, corners, color, 0, nullptr, {0, 0, 1, 1}, nullptr);
          continue;
        }
        const CachedTexture& texture = textures_.get(sprite->texture);
        if (texture.texture == nullptr || texture.width <= 0 || texture.height <= 0) {
          continue;
        }
        const auto tw = static_cast<float>(texture.width);
        const auto th = static_cast<float>(texture.height);
        // Sprite rectangles count rows from the image's bottom.
        SDL_FRect uv{sprite->rect.min.x / tw, 1.0f - sprite->rect.max().y / th,
                     sprite->rect.size.x / tw, sprite->rect.size.y / th};
        emitQuad(frame, corners, color, texture.id, texture.texture, uv, nullptr);
      } else if (auto* text = dynamic_cast<engine::Text*>(graphic)) {
        float dx = corners[1].x - corners[0].x;
        float dy = corners[1].y - corners[0].y;
        float pixelsPerUnit = std::sqrt(dx * dx + dy * dy) / rect.size.x;
        const auto anchor = static_cast<int>(text->alignment);
        textKey_.text.assign(text->text);
        textKey_.face = 0;
        if (!text->font.empty()) {
          fontProblem_.clear();
          textKey_.face = texts_.face(text->font, fontProblem_);
          if (!fontProblem_.empty()) {
            world.diagnostics().report(world.describeObject(*object) + ", Text, field font",
                                       fontProblem_);
          }
        }
        textKey_.pixelSize =
            static_cast<int>(std::lround(static_cast<float>(text->fontSize) * pixelsPerUnit));
        textKey_.wrapWidth = static_cast<int>(rect.size.x * pixelsPerUnit);
        textKey_.align = anchor % 3;
        const TextTexture& raster = texts_.get(textKey_, frameCounter_);
        if (raster.texture == nullptr) {
          continue;
        }
        // The raster is placed in the rectangle's own frame, seen on screen: from its upper-left
        // corner (local min x, max y) along its top edge and down its left edge, so a rotated
        // rectangle turns its text with it. Upright, the steps are exactly one pixel across and
        // one down, and the raster's corner lands on a whole pixel as before.
        const SDL_FPoint origin = corners[3];
        const SDL_FPoint across{corners[2].x - origin.x, corners[2].y - origin.y};
        const SDL_FPoint down{corners[0].x - origin.x, corners[0].y - origin.y};
        const float width = std::sqrt(across.x * across.x + across.y * across.y);
        const float height = std::sqrt(down.x * down.x + down.y * down.y);
        if (width <= 0.0f || height <= 0.0f) {
          continue;
        }
        const SDL_FPoint ex{across.x / width, across.y / width};
        const SDL_FPoint ey{down.x / height, down.y / height};
        const auto tw = static_cast<float>(raster.width);
        const auto th = static_cast<float>(raster.height);
        static constexpr float kPlace[3] = {0.0f, 0.5f, 1.0f};
        const float ox = (width - tw) * kPlace[anchor % 3];
        const float oy = (height - th) * kPlace[anchor / 3];
        const float x = std::round(origin.x + ex.x * ox + ey.x * oy);
        const float y = std::round(origin.y + ex.y * ox + ey.y * oy);
        const SDL_FPoint quad[4] = {{x + ey.x * th, y + ey.y * th},
                                    {x + ex.x * tw + ey.x * th, y + ex.y * tw + ey.y * th},
                                    {x + ex.x * tw, y + ex.y * tw},
                                    {x, y}};
        // Clipped to the rectangle's bounding box on screen: the rectangle itself while it is
        // upright; a turned text may reach into the box's corners beside its rectangle.
        float left = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
        float right = std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
        float top = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
        float bottom = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
        SDL_Rect clip{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                      static_cast<int>(std::ceil(right) - std::floor(left)),
                      static_cast<int>(std::ceil(bottom) - std::floor(top))};
        emitQuad(frame, quad, color, raster.id, raster.texture, {0, 0, 1, 1}, &clip);
      }
    }
  }
}

void SdlRenderer::draw(const Frame& frame) {
  SDL_RenderSetClipRect(&renderer_, nullptr);
  if (!frame.skyCovers) {
    SDL_SetRenderDrawColor(&renderer_, frame.clear.r, frame.clear.g, frame.clear.b, 255);
    SDL_RenderClear(&renderer_);
  }
  for (const Batch& batch : frame.batches) {
    SDL_SetRenderDrawBlendMode(&renderer_, batch.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(&renderer_, batch.clipped ? &batch.clip : nullptr);
    SDL_RenderGeometry(&renderer_, batch.texture, frame.vertices.data() + batch.firstVertex,
                       batch.vertexCount, nullptr, 0);
  }
  SDL_RenderSetClipRect(&renderer_, nullptr);
}

}  // namespace platform
