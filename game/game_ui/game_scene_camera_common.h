#pragma once

#include <span>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
template <class T>
class FieldBinder;
}  // namespace engine

namespace game {

class GameUICommon;

/// One line of the camera's return table: the event that opened a person view, its states,
/// the return state the camera plays and the pair of the enclosing view (0, -1 for none).
struct CameraReturn {
  int eventNo = 0;
  int states[3] = {-1, -1, -1};
  const char* animation = nullptr;
  int nextEventNo = 0;
  int nextEventCount = -1;
  /// Seconds the game status stays 1 after the return starts (0: back to 0 at once).
  float holdSeconds = 0.0f;
};

/// The return of (`eventNo`, `eventCount`), or null when the table does not list the pair.
const CameraReturn* findCameraReturn(int eventNo, int eventCount);

/// The whole return table in its order (the content tools read it).
std::span<const CameraReturn> cameraReturns();

/// On the game camera: the event that opened the current person view, and the return
/// movement that brings the camera back out when the back button is pressed.
class GameSceneCameraCommon : public engine::Component {
 public:
  /// The opening event's number and its state when it opened the view.
  int re_eventNo = 0;
  int re_eventCount = 0;
  /// The game screen whose camera this is, handed over by the screen when it wakes; its game
  /// status is held during a return.
  engine::Ref<GameUICommon> gameScreen;

  static void describeFields(engine::FieldBinder<GameSceneCameraCommon>& fields);
  const engine::HandlerTable* handlerTable() const override;

  /// Plays the return of the current pair on the camera's animation player and takes the
  /// enclosing view's pair when the table gives one. The game status is 1 during the call (or
  /// for the hold of the event-217 return); a pair the table lacks plays nothing.
  void returnAnime();
  /// Waits `waitTime` seconds of game time on this object, then sets the game status to 0.
  void animeEnd(float waitTime);
};

}  // namespace game
