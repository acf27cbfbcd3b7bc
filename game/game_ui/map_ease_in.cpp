/*
 * Runs a one-shot fade on the `engine::Image` of its own object: `begin` stamps the start time and
 * shows the object, and `update` works out the alpha afresh from the time passed.
 */
#include "game/game_ui/map_ease_in.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace game {

void MapEaseIn::awake() {
  setAlpha(0.0f);
  gameObject().setActive(false);
}

void MapEaseIn::begin() {
  startedAt_ = world().timeSeconds();
  setAlpha(1.0f);
  gameObject().setActive(true);
}

void MapEaseIn::update() {
  // Halfway, at 0.15 of 0.3 seconds, t is 0.5 and the alpha 0.25; the clamp makes a late frame end
  // on exactly 0, which the test below relies on.
  const double t = std::clamp((world().timeSeconds() - startedAt_) / kSeconds, 0.0, 1.0);
  // Eases out: quick at first, gentle at the end.
  const auto left = static_cast<float>((1.0 - t) * (1.0 - t));
  setAlpha(left);
  if (left <= 0.0f) {
    gameObject().setActive(false);
  }
}

float MapEaseIn::alpha() const {
  const auto* veil = gameObject().getComponent<engine::Image>();
  return veil != nullptr && gameObject().activeSelf() ? veil->tint.a : 0.0f;
}

void MapEaseIn::setAlpha(float alpha) {
  if (auto* veil = gameObject().getComponent<engine::Image>()) {
    veil->tint.a = alpha;
  }
}

}  // namespace game
