#pragma once

#include "engine/component.h"

namespace game {

/// On the tap mark template: the copy made for a touch removes itself when its animation's
/// end event calls `animeEnd`. A mark whose animation cannot play (its clip does not load, or
/// the object has none), or has stopped or run for `kLongestSeconds` without calling it, goes
/// all the same: a press never leaves an object behind.
class GameTouchMark : public engine::Component {
 public:
  /// The longest a mark stays, in seconds of game time: far beyond its own clip.
  static constexpr double kLongestSeconds = 5.0;

  /// Destroys this mark's object.
  void animeEnd();
  const engine::HandlerTable* handlerTable() const override;

  void start() override;
  void update() override;

 private:
  /// Whether the object's animation is playing a clip.
  bool animating() const;

  double bornAt_ = 0.0;
};

}  // namespace game
