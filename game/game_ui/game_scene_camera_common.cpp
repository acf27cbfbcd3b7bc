/*
 * Brings the camera back out of a view by looking up an event number and state in a fixed table
 * and playing the animation named there. The pair in `re_eventNo` and `re_eventCount` must
 * describe the view being left before `returnAnime()` is called. Leaving a nested view can
 * overwrite that pair with the enclosing view's, so the next call carries on from there.
 */
#include "game/game_ui/game_scene_camera_common.h"

#include <algorithm>

#include "engine/animation/animation_player.h"
#include "engine/component_registry.h"
#include "engine/world.h"
#include "game/core/defines_common.h"
#include "game/game_ui/game_ui_common.h"

namespace game {

namespace {

// Event, states, return animation, enclosing view's pair, hold.
constexpr CameraReturn kReturns[] = {
    {8, {1, -1, -1}, "M1RAct1"},
    {10, {0, -1, -1}, "M2RAct1"},
    {13, {1, -1, -1}, "M2RAct2"},
    {16, {0, 1, -1}, "M3RAct1"},
    {17, {0, -1, -1}, "M3RAct2"},
    {27, {1, -1, -1}, "M9RAct1"},
    {33, {1, -1, -1}, "M1RAct2"},
    {38, {0, 2, -1}, "M2RAct3"},
    {52, {1, -1, -1}, "M5RAct1"},
    {54, {0, 2, -1}, "M5RAct2"},
    {64, {0, -1, -1}, "M6RAct1"},
    {65, {0, -1, -1}, "M6RAct2"},
    {73, {0, -1, -1}, "M9RAct2"},
    {74, {0, 3, -1}, "M7RAct1"},
    {77, {0, -1, -1}, "M8RAct1"},
    {80, {1, -1, -1}, "M6RAct3"},
    {86, {0, 2, -1}, "M10RAct1"},
    {92, {0, -1, -1}, "M10RAct2"},
    {94, {0, -1, -1}, "M10RAct3"},
    {95, {1, -1, -1}, "M10RAct4"},
    {96, {0, -1, -1}, "M10RAct5"},
    {98, {0, -1, -1}, "M10RAct6"},
    {100, {0, -1, -1}, "M11RAct1"},
    {101, {0, -1, -1}, "M11RAct2"},
    {102, {1, -1, -1}, "M11RAct3"},
    {105, {1, -1, -1}, "M11RAct4"},
    {108, {1, -1, -1}, "M11RAct5"},
    {109, {0, -1, -1}, "M5RAct3"},
    {112, {1, -1, -1}, "M5RAct4"},
    {114, {0, -1, -1}, "M8RAct2"},
    {116, {0, -1, -1}, "M11RAct6"},
    {119, {1, -1, -1}, "M6RAct4"},
    {126, {0, 2, -1}, "M7RAct2"},
    {135, {0, -1, -1}, "M12RAct1"},
    {144, {1, -1, -1}, "M11RAct7", 101, 0},
    {147, {0, -1, -1}, "M13RAct1"},
    {151, {1, -1, -1}, "M13RAct2"},
    {152, {0, 3, -1}, "M13RAct3"},
    {154, {0, -1, -1}, "M13RAct4", 152, 3},
    {155, {0, -1, -1}, "M7RAct3"},
    {157, {1, 3, -1}, "M7RAct4"},
    {163, {0, -1, -1}, "M13RAct5"},
    {164, {0, -1, -1}, "M14RAct1"},
    {165, {0, 2, -1}, "M14RAct2"},
    {173, {0, -1, -1}, "M14RAct3"},
    {174, {0, -1, -1}, "M14RAct4", 173, 0},
    {177, {1, -1, -1}, "M14RAct5", 173, 0},
    {180, {0, -1, -1}, "M15RAct1"},
    {183, {1, 3, -1}, "M14RAct6", 173, 0},
    {194, {1, 2, 3}, "M14RAct8"},
    {202, {0, -1, -1}, "M14RAct9"},
    {217, {2, -1, -1}, "M15RAct2", 0, -1, 2.0f},
};

}  // namespace

// The first matching row wins: event 38 in state 2 finds "M2RAct3", while state 1 finds nothing
// and gives null. `eventCount` must be 0 or more, as -1 fills the unused state slots and would
// match them.
const CameraReturn* findCameraReturn(int eventNo, int eventCount) {
  for (const CameraReturn& row : kReturns) {
    if (row.eventNo == eventNo && std::find(std::begin(row.states), std::end(row.states),
                                            eventCount) != std::end(row.states)) {
      return &row;
    }
  }
  return nullptr;
}

// The span views the static table itself, so it stays valid for the whole run.
std::span<const CameraReturn> cameraReturns() {
  return kReturns;
}

void GameSceneCameraCommon::describeFields(engine::FieldBinder<GameSceneCameraCommon>& fields) {
  fields.field("re_eventNo", &GameSceneCameraCommon::re_eventNo)
      .field("re_eventCount", &GameSceneCameraCommon::re_eventCount);
}

const engine::HandlerTable* GameSceneCameraCommon::handlerTable() const {
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&GameSceneCameraCommon::returnAnime>("returnAnime"),
  };
  static constexpr engine::HandlerTable kTable{kEntries};
  return &kTable;
}

void GameSceneCameraCommon::returnAnime() {
  GameUICommon* ui = gameScreen.get();
  if (ui != nullptr) {
    ui->setGameStatus(GameStatus::STAT_GAME_EVENT);
  }
  const CameraReturn* row = findCameraReturn(re_eventNo, re_eventCount);
  if (row != nullptr) {
    if (auto* player = gameObject().getComponent<engine::AnimationPlayer>()) {
      player->play(row->animation);
    }
    // A negative count leaves the pair as it is. Event 154 in state 0 stores 152 and 3, so the
    // next return plays "M13RAct3".
    if (row->nextEventCount >= 0) {
      re_eventNo = row->nextEventNo;
      re_eventCount = row->nextEventCount;
    }
    // Event 217 in state 2 holds for 2 seconds. The early return matters, since falling through
    // would set the play status at once and cancel the hold.
    if (row->holdSeconds > 0.0f) {
      animeEnd(row->holdSeconds);
      return;
    }
  }
  // A pair the table lacks plays nothing, and must not leave the screen blocked either.
  if (ui != nullptr) {
    // For a row without a hold, the play status is set in the same call that starts the animation,
    // without waiting for its end.
    ui->setGameStatus(GameStatus::STAT_GAME_PLAY);
  }
}

void GameSceneCameraCommon::animeEnd(float waitTime) {
  // The routine captures a copy of the reference and resolves it only when the wait is over, so a
  // screen that is gone by then is skipped.
  startRoutine(waitTime, [screen = gameScreen] {
    if (GameUICommon* ui = screen.get()) {
      ui->setGameStatus(GameStatus::STAT_GAME_PLAY);
    }
  });
}

}  // namespace game
