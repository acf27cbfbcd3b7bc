#pragma once

#include "engine/component.h"

namespace engine {
template <class T>
class FieldBinder;
}

namespace game {

/// The ease into a new map: a veil over the 3D view (under the game screen's buttons and item
/// bar) that starts opaque when a map replaces another and clears over `kSeconds` of game
/// time. It is only a look: it takes no presses and delays nothing; the map is live from its
/// first frame. Its object carries the `engine::Image` it fades; the object is hidden while
/// no ease runs.
class MapEaseIn : public engine::Component {
 public:
  /// How long the veil takes to clear, in seconds.
  static constexpr double kSeconds = 0.3;

  static void describeFields(engine::FieldBinder<MapEaseIn>&) {}

  /// Shows the veil at full and starts clearing it from this frame on.
  void begin();
  /// The veil's alpha now (0 once clear).
  float alpha() const;

 protected:
  void awake() override;
  void update() override;

 private:
  void setAlpha(float alpha);
  /// Game time when the ease began.
  double startedAt_ = 0.0;
};

}  // namespace game
