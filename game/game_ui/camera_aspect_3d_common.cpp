/*
 * Adapts a camera's vertical angle to the screen shape. `awake()` stores the starting angle,
 * `update()` compares screen sizes, and `apply()` computes from the stored angle, so repeated
 * resizes do not add up.
 */
#include "game/game_ui/camera_aspect_3d_common.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/trig.h"
#include "engine/world.h"

namespace game {

void CameraAspect3dCommon::describeFields(engine::FieldBinder<CameraAspect3dCommon>& fields) {
  fields.field("myCamera", &CameraAspect3dCommon::myCamera)
      .field("baseWidth", &CameraAspect3dCommon::baseWidth)
      .field("baseHeight", &CameraAspect3dCommon::baseHeight);
}

float CameraAspect3dCommon::widening(float screenWidth, float screenHeight, float baseWidth,
                                     float baseHeight) {
  // With a 9 × 16 base, 1080 × 2400 gives 1.25, while 1920 × 1080 gives about 0.32, raised to 1.
  return std::max((screenHeight / baseHeight) * (baseWidth / screenWidth), 1.0f);
}

void CameraAspect3dCommon::awake() {
  if (engine::Camera* camera = myCamera.get()) {
    baseFieldOfView_ = camera->fieldOfView;
    apply();
  }
}

void CameraAspect3dCommon::update() {
  const engine::Vec2 screen = world().screenSize();
  if (screen.x != appliedFor_.x || screen.y != appliedFor_.y) {
    apply();
  }
}

void CameraAspect3dCommon::apply() {
  engine::Camera* camera = myCamera.get();
  if (camera == nullptr) {
    return;
  }
  const engine::Vec2 screen = world().screenSize();
  appliedFor_ = screen;
  const float k = widening(screen.x, screen.y, baseWidth, baseHeight);
  // The tangent of the half angle is scaled, as visible extent grows with it and not with the
  // angle: 60 degrees at k = 1.25 becomes about 71.6.
  camera->fieldOfView =
      2.0f * engine::atanOf(k * engine::tanOf(baseFieldOfView_ * 0.5f * 0.017453292f)) * 57.29578f;
}

}  // namespace game
