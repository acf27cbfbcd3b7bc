#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "platform/sdl/frame_inputs.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/texture_cache.h"

namespace engine {
class Camera;
class Canvas;
class FileSystem;
struct Material;
class GameObject;
class MeshRenderer;
class World;
}  // namespace engine

namespace platform {

/// How the world is lit and which font texts use by default.
struct RendererSettings {
  /// The default font file (TrueType or OpenType, with Japanese and Latin glyphs): texts whose
  /// font name is empty use it, and so do those whose named font resource cannot be had.
  std::string fontPath = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
  /// The direction the one directional light shines in, in the world.
  engine::Vec3 lightDirection{0.3f, -0.8f, 0.5f};
  /// How much the light adds to a face turned straight at it (0..1 per channel).
  engine::Color lightColor{0.8f, 0.8f, 0.8f, 1.0f};
};

/// Draws a world through an `SDL_Renderer`: the sky, every camera's meshes, then the canvases.
/// The same code serves the window and the offscreen screenshots.
///
/// Each frame's inputs (`FrameInputs`: every value the picture is made from) are recorded and
/// compared with those of the last frame described; only when they differ is the frame
/// described (vertices and draw calls, reusing last frame's buffers) and drawn. A still screen
/// costs one pass over the inputs, with no description and no rasterising. The renderer does not
/// own the SDL renderer or the file system; both must outlive it.
class SdlRenderer {
 public:
  SdlRenderer(SDL_Renderer& renderer, const engine::FileSystem& files, RendererSettings settings);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// Draws the world's frame when it differs from the last frame drawn, or always with `force`
  /// (after the window was exposed or resized). Returns whether it drew; the caller presents
  /// the renderer when it did.
  bool render(engine::World& world, bool force = false);

  /// Whether the default font could be opened (texts in it are skipped without one).
  bool hasFont() const { return texts_.hasFont(); }
  /// Texts rasterised since the renderer was made (for tests of the cache).
  std::uint64_t textsRasterised() const { return texts_.rasterised(); }
  /// Bytes of text rasters held now.
  size_t textBytesHeld() const { return texts_.bytesHeld(); }
  /// Frames actually drawn since the renderer was made.
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  /// Frames described since the renderer was made (a frame whose inputs did not change is not).
  std::uint64_t framesDescribed() const { return framesDescribed_; }

  /// One batch of triangles: a run of `vertexCount` vertices from `firstVertex`, drawn with
  /// `texture` (none: plain colours), clipped to `clip` when `clipped`. An `opaque` batch (plain
  /// colours, every vertex at full alpha: the sky and solid meshes) is drawn without blending,
  /// which gives the same pixels far faster; every other one is blended.
  struct Batch {
    std::uint64_t textureId = 0;
    SDL_Texture* texture = nullptr;
    int firstVertex = 0;
    int vertexCount = 0;
    bool clipped = false;
    bool opaque = false;
    SDL_Rect clip{};
    friend bool operator==(const Batch& a, const Batch& b) {
      return a.textureId == b.textureId && a.firstVertex == b.firstVertex &&
             a.vertexCount == b.vertexCount && a.clipped == b.clipped && a.opaque == b.opaque &&
             (!a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.w == b.clip.w &&
                             a.clip.h == b.clip.h));
    }
  };
  /// A whole frame's description.
  struct Frame {
    int width = 0;
    int height = 0;
    SDL_Color clear{0, 0, 0, 255};
    /// Whether an opaque sky covers the whole picture, so clearing it first would be wasted.
    bool skyCovers = false;
    std::vector<SDL_Vertex> vertices;
    std::vector<Batch> batches;
    /// Draw calls for the 3D part and for the UI, for the benchmark's breakdown.
    int meshBatches = 0;
  };
  /// The description of the last frame drawn.
  const Frame& lastFrame() const { return frame_; }

 private:
  void describe(engine::World& world, Frame& frame);
  void describeSky(engine::World& world, Frame& frame);
  void describeStarsAndMoon(const engine::Material& sky, Frame& frame);
  void describeCamera(const engine::Camera& camera, Frame& frame);
  void describeCanvas(engine::World& world, engine::Canvas& canvas, Frame& frame);
  void draw(const Frame& frame);

  struct QueuedObject;
  void emitMesh(const QueuedObject& object, Frame& frame);
  void emitQuad(Frame& frame, const SDL_FPoint (&given)[4], SDL_Color color,
                std::uint64_t textureId, SDL_Texture* texture, const SDL_FRect& uv,
                const SDL_Rect* clip);
  SDL_Renderer& renderer_;
  RendererSettings settings_;
  TextureCache textures_;
  TextCache texts_;
  FrameInputs inputs_;
  Frame frame_;
  bool hasDrawn_ = false;
  std::uint64_t framesDrawn_ = 0;
  std::vector<QueuedObject> queue_;
  std::vector<engine::Camera*> cameras_;
  std::vector<engine::Canvas*> canvases_;
  std::vector<engine::GameObject*> walk_;
  TextKey textKey_;
  std::string fontProblem_;
  // Frames asked for (the text cache's clock), the one last described, frames described.
  std::uint64_t frameCounter_ = 0;
  std::uint64_t describedAt_ = 0;
  std::uint64_t framesDescribed_ = 0;
  // Set per camera while its meshes are described.
  engine::Mat4 view_;
  float tanHalf_ = 1.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  engine::Vec3 lightInCamera_;
};

}  // namespace platform
