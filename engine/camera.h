#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

template <class T>
class FieldBinder;
class World;

/// A perspective camera looking along its object's +z. Screen points are pixels with the
/// origin at the screen's lower-left corner, x to the right and y up.
class Camera : public Component {
 public:
  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;
  /// Near and far clip distances in world units.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// The game camera: taps are ray-cast through the first live main camera.
  bool main = false;
  /// Drawing order among cameras (lower first).
  float depth = 0.0f;
  Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

  static void describeFields(FieldBinder<Camera>& fields);

  /// The ray from the near plane through `screenPoint` (pixels), in world space.
  Ray screenPointToRay(Vec2 screenPoint) const;
  /// The screen point (pixels) where `world` appears; z is its depth in front of the camera
  /// in world units (negative behind it).
  Vec3 worldToScreenPoint(Vec3 world) const;
  /// Width over height of the screen.
  float aspect() const;
  /// From world space to the camera's (unscaled) space.
  Mat4 worldToCamera() const;

  /// The first enabled main camera of an active object, or null.
  static Camera* mainCamera(World& world);

 protected:
  void awake() override;
  void onDestroy() override;
};

}  // namespace engine
