#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {
class Camera;
class Canvas;
class CanvasScaler;
class Graphic;
class Image;
class MeshRenderer;
class Text;
class World;
struct Material;
}  // namespace engine

namespace platform {

/// Every value the picture of a world is made from, recorded as plain bytes so that two
/// frames' inputs compare exactly. `SdlRenderer` describes a frame only when its inputs differ
/// from those of the last frame it described, which makes a still frame cost one pass over
/// these values instead of a description of every vertex.
///
/// The record holds the world's tree version (so the objects, their children and their
/// components, in order, are the same), the screen size, the sky and the ambient light, each
/// object's active and destroyed flags and its placement (with its UI rectangle), each
/// component's enabled and destroyed flags, the drawing fields of every camera, canvas, canvas
/// scaler, mesh renderer (with its material), UI graphic, image (with its sprite) and text, the
/// engine's lists of cameras and canvases in order, and the object of the button the pointer
/// holds. Values are read as they are, however they were written (a setter, a public field, an
/// animation curve, a scene's fields), so no writer needs to report a change: equal records
/// describe equal frames.
///
/// NOTE: whatever the renderer reads to describe a frame must be recorded here too;
/// tests/sdl/frame_inputs_test.cpp writes each input after a still frame and expects a redraw.
class FrameInputs {
 public:
  /// Records the world's inputs now; returns whether they equal the ones last kept.
  bool record(engine::World& world);
  /// Keeps the record just taken as the one later records are compared with.
  void keep();
  /// The world's live mesh renderers in creation order, as of the last record.
  const std::vector<engine::MeshRenderer*>& meshes() const { return meshes_; }
  /// The size of the last record in bytes.
  std::size_t size() const { return taken_.size(); }

 private:
  template <class T>
  void put(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const std::size_t at = taken_.size();
    // A pointer is recorded by its value: which object, not what it holds.
    taken_.resize(at + sizeof(T));  // NOLINT(bugprone-sizeof-expression)
    std::memcpy(taken_.data() + at, &value, sizeof(T));  // NOLINT(bugprone-sizeof-expression)
  }
  void putString(const std::string& text);
  void putMaterial(const engine::Material* material);
  void putObjects(const engine::World& world);
  void putComponents();
  void listComponents(const engine::World& world);

  std::vector<unsigned char> taken_;
  std::vector<unsigned char> kept_;
  bool hasKept_ = false;
  // The world's components by type, listed again whenever its tree version moves.
  std::uint64_t listedVersion_ = 0;
  std::vector<engine::Camera*> cameras_;
  std::vector<engine::Canvas*> canvases_;
  std::vector<engine::CanvasScaler*> scalers_;
  std::vector<engine::MeshRenderer*> meshes_;
  std::vector<engine::Graphic*> graphics_;
  std::vector<engine::Image*> images_;
  std::vector<engine::Text*> texts_;
};

}  // namespace platform
