/*
 * Ends a tap mark's life at whichever comes first: the animation's end event, a frame in which
 * nothing plays, or the time limit counted from `start`.
 */
#include "game/game_ui/game_touch_mark.h"

#include "engine/animation/animation_player.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace game {

void GameTouchMark::animeEnd() {
  // The end event and `update` can both ask for the removal; on an object already destroyed the
  // second request does nothing.
  if (!gameObject().isDestroyed()) {
    world().destroy(gameObject());
  }
}

const engine::HandlerTable* GameTouchMark::handlerTable() const {
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&GameTouchMark::animeEnd>("animeEnd"),
  };
  static constexpr engine::HandlerTable kTable{kEntries};
  return &kTable;
}

bool GameTouchMark::animating() const {
  const auto* player = gameObject().getComponent<engine::AnimationPlayer>();
  return player != nullptr && player->isPlaying();
}

void GameTouchMark::start() {
  bornAt_ = world().timeSeconds();
  // The animation started on waking; a mark that cannot play has nothing to end it.
  if (!animating()) {
    animeEnd();
  }
}

void GameTouchMark::update() {
  if (!animating() || world().timeSeconds() - bornAt_ >= kLongestSeconds) {
    animeEnd();
  }
}

}  // namespace game
