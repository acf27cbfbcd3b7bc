#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {
template <class T>
class FieldBinder;
class Camera;
}  // namespace engine

namespace game {

/// On a 3D camera: widens the vertical field of view, at creation, on screens narrower than
/// `baseWidth` : `baseHeight`, so that the horizontal view stays that of the base shape; and
/// again, from the camera's field of view at creation, whenever the screen's size changes (a
/// window resized while playing).
class CameraAspect3dCommon : public engine::Component {
 public:
  engine::Ref<engine::Camera> myCamera;
  float baseWidth = 9.0f;
  float baseHeight = 16.0f;

  static void describeFields(engine::FieldBinder<CameraAspect3dCommon>& fields);

  /// k = max((H / baseHeight) × (baseWidth / W), 1) for a screen of W × H pixels.
  static float widening(float screenWidth, float screenHeight, float baseWidth, float baseHeight);

 protected:
  void awake() override;
  void update() override;

 private:
  void apply();

  /// The camera's vertical field of view (degrees) before any widening.
  float baseFieldOfView_ = 0.0f;
  /// The screen size the field of view was last widened for.
  engine::Vec2 appliedFor_;
};

}  // namespace game
