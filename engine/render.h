#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/colored.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

template <class T>
class FieldBinder;
class Diagnostics;
class Resources;

/// A material resource (`resources/Materials/<name>.json`): a sky, drawn as a vertical
/// gradient of `colors` from the bottom up, with an optional moon and stars over it and the
/// light it casts (`ambient`), or a surface with a `color` and an optional
/// `texture` (an image path with its extension). `queue` orders drawing: lower queues are
/// drawn first ("background" 1000, "geometry" 2000, the default, "transparent" 3000, or a
/// number), so a room's shell in the background queue never hides what stands in it.
struct Material {
  enum class Kind { Sky, Surface };
  static constexpr int kBackgroundQueue = 1000;
  static constexpr int kGeometryQueue = 2000;
  static constexpr int kTransparentQueue = 3000;
  std::string path;
  Kind kind = Kind::Surface;
  int renderQueue = kGeometryQueue;
  std::vector<Color> colors;
  /// The sky's own light on what stands under it: multiplies the ambient colour a scene asks
  /// for (white leaves it as it is; a night sky's pale blue gives moonlight).
  Color ambient{1.0f, 1.0f, 1.0f, 1.0f};
  /// A moon: its centre as fractions of the picture (x from the left, y from the bottom) and
  /// its radius as a fraction of the picture's height; none when the radius is 0.
  Vec2 moonAt{0.75f, 0.8f};
  float moonRadius = 0.0f;
  Color moonColor{0.96f, 0.94f, 0.84f, 1.0f};
  /// Stars: `starCount` points scattered the same way every frame over the part of the sky
  /// above `starsAbove` (a fraction of the height from the bottom), each a little square
  /// between the sky's colour and `starColor`.
  int starCount = 0;
  float starsAbove = 0.35f;
  Color starColor{1.0f, 1.0f, 0.95f, 1.0f};
  Color color;
  std::string texture;
};

/// Loads materials by path without extension, once each. A material that is missing or does
/// not load is reported once and is none.
class MaterialLibrary {
 public:
  MaterialLibrary(const Resources& resources, Diagnostics& diagnostics)
      : resources_(resources), diagnostics_(diagnostics) {}
  std::shared_ptr<const Material> load(std::string_view path);

 private:
  const Resources& resources_;
  Diagnostics& diagnostics_;
  std::map<std::string, std::shared_ptr<const Material>, std::less<>> cache_;
};

/// What the world is drawn with: the sky and the ambient sky colour.
struct RenderSettings {
  std::shared_ptr<const Material> skybox;
  Color ambientSkyColor{0.2f, 0.2f, 0.2f, 1.0f};
};

/// The primitive shapes a mesh renderer draws, each of size 1 around its object's origin
/// (a plane is 10 × 10 and faces up; a quad faces -z).
enum class MeshShape { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

/// Draws a primitive shape with a material, tinted by `color`.
class MeshRenderer : public Component, public Colored {
 public:
  MeshShape shape = MeshShape::Cube;
  /// Material resource path; empty draws with `color` alone.
  std::string material;
  Color tint;
  /// Drawn in its colour alone, without light and blended by its alpha (debug solids).
  bool unlit = false;

  static void describeFields(FieldBinder<MeshRenderer>& fields);

  Color color() const override { return tint; }
  void setColor(Color c) override { tint = c; }
  /// The loaded material, or none.
  const Material* loadedMaterial() const { return loaded_.get(); }

 protected:
  void awake() override;

 private:
  std::shared_ptr<const Material> loaded_;
};

}  // namespace engine
