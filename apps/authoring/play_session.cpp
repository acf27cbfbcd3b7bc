/*
 * Runs the game without a display, one fixed step at a time, and writes down each press so the run
 * can be replayed as a script. Frames are only counted until the next press or `takeLines()`, when
 * the count becomes one line placed before what follows. `rest` is the main loop: on each pass it
 * looks for the ending, then taps on any message, then asks `atRest`, and otherwise steps a frame.
 * Lookups needed on every pass are kept until the map or the message scenes change.
 */
#include "apps/authoring/play_session.h"

#include "engine/animation/animation_player.h"
#include "engine/animation/animation_system.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "game/app/game_components.h"
#include "game/app/game_state.h"
#include "game/core/defines_common.h"
#include "game/events/event_sprite_common.h"
#include "game/events/map_common_base.h"
#include "game/game_ui/game_ui_common.h"
#include "game/menus/end_common.h"
#include "game/messages/message_scene_common.h"
#include "game/root/my_app_common.h"
#include "platform/headless/script_targets.h"

namespace authoring {

namespace {

/// Frames in a row the game must be at rest before a run of frames counts as done.
constexpr int kRestFrames = 2;

platform::HeadlessOptions optionsFor(const std::string& resourcesDir) {
  platform::HeadlessOptions options;
  options.resourcesDir = resourcesDir;
  return options;
}

}  // namespace

// The order matters: the record is stored before the world and its home screen exist, and the
// game's components are registered before the first scene that needs them is loaded.
PlaySession::PlaySession(const std::string& resourcesDir,
                         const std::optional<std::string>& storedRecord,
                         std::shared_ptr<engine::ContentCache> shared)
    : platform_(optionsFor(resourcesDir)), audio_(platform_.files()) {
  if (storedRecord) {
    platform_.store().setString("gameSaveData", *storedRecord);
    platform_.store().writeOut();
  }
  world_ =
      std::make_unique<engine::World>(platform_.files(), platform_.store(), platform_.services());
  platform_.reportFileProblemsTo(world_->diagnostics());
  // Must come before the next line, which moves `shared` away and would leave a null pointer here.
  // The audio side keeps only a plain pointer and does not own the cache.
  audio_.share(shared.get());
  world_->shareParsedContent(std::move(shared));
  world_->setAudio(&audio_);
  world_->setAds(&platform_.ads());
  game::registerGameComponents(world_->registry());
  world_->loadSceneNow(game::scene_names::kHome);
}

PlaySession::~PlaySession() {
  // The world's objects tell the audio backend they are gone; it must still be there.
  world_.reset();
}

void PlaySession::frame() {
  world_->step(platform::kHeadlessFrameSeconds);
  ++pendingFrames_;
}

// Three calls of `frame()` followed by a tap give "frames 3" and then the tap line. With nothing
// pending no line is written.
void PlaySession::flushFrames() {
  if (pendingFrames_ > 0) {
    lines_.push_back("frames " + std::to_string(pendingFrames_));
    pendingFrames_ = 0;
  }
}

bool PlaySession::tap(engine::GameObject& object, std::string& why) {
  engine::Vec2 point;
  // When no point is found, no line is written and no frame runs, so a failed tap leaves the
  // script as it was.
  if (!platform::tapPoint(*world_, object, point, why)) {
    return false;
  }
  pressAndRelease("tap " + engine::World::pathOf(object), point);
  return true;
}

bool PlaySession::click(engine::GameObject& object, std::string& why) {
  engine::Vec2 point;
  if (!platform::clickPoint(*world_, object, point, why)) {
    return false;
  }
  pressAndRelease("click " + engine::World::pathOf(object), point);
  return true;
}

// Pending frames are written first to keep the script in order. The two steps here are not added
// to `pendingFrames_`, because the tap or click line already stands for them. The caller builds
// `line` before the press, while the object's path can still be read.
void PlaySession::pressAndRelease(std::string line, engine::Vec2 point) {
  flushFrames();
  lines_.push_back(std::move(line));
  world_->input().press(point);
  world_->step(platform::kHeadlessFrameSeconds);
  world_->input().release(point);
  world_->step(platform::kHeadlessFrameSeconds);
}

std::vector<std::string> PlaySession::takeLines() {
  flushFrames();
  // What the input layer records for snapshots would only pile up here.
  world_->input().takeRecords();
  std::vector<std::string> lines;
  lines.swap(lines_);
  return lines;
}

bool PlaySession::atRest() const {
  game::GameUICommon* ui = screen();
  game::MapCommonBase* map = mapRoot();
  if (ui == nullptr || ui->gameStatus() != game::GameStatus::STAT_GAME_PLAY || map == nullptr) {
    return false;
  }
  if (sceneLoaded(game::scene_names::kMessage) || sceneLoaded(game::scene_names::kMessageStory)) {
    return false;
  }
  // Actions run on the map's event objects, and their clips (with the camera's) decide where
  // things show: wait for the last frames of the clips that end.
  auto settling = [this](const engine::AnimationPlayer* player) {
    // A player that is missing, disabled, stopped or inactive does not hold up the rest.
    if (player == nullptr || !player->enabled() || !player->isPlaying() ||
        !player->gameObject().activeInHierarchy()) {
      return false;
    }
    for (const engine::AnimationState& state : player->states()) {
      if (state.name == player->currentStateName()) {
        auto clip = world_->animation().clip(state.clip);
        // Looping and ping-pong clips have no end, so waiting for one would never finish. A clip
        // that cannot be loaded counts as settled too.
        return clip && clip->wrap != engine::WrapMode::Loop &&
               clip->wrap != engine::WrapMode::PingPong;
      }
    }
    return false;
  };
  // The event objects' parts are looked up once for each map shown, not in every frame.
  if (restMap_.get() != map) {
    restMap_ = engine::Ref<game::MapCommonBase>(map);
    restParts_.clear();
    for (const auto& ref : map->eventList) {
      if (engine::GameObject* object = ref.get()) {
        // Either half of the pair may be null when the object lacks that component; the loop below
        // allows for both.
        restParts_.push_back(
            {engine::Ref<game::EventSpriteCommon>(object->getComponent<game::EventSpriteCommon>()),
             engine::Ref<engine::AnimationPlayer>(
                 object->getComponent<engine::AnimationPlayer>())});
      }
    }
  }
  for (const auto& [sprite, player] : restParts_) {
    if ((sprite.get() != nullptr && sprite->actionRunning()) || settling(player.get())) {
      return false;
    }
  }
  engine::GameObject* camera = ui->myCameraObj.get();
  return !settling(camera ? camera->getComponent<engine::AnimationPlayer>() : nullptr);
}

bool PlaySession::readMessage() {
  std::vector<int> loaded;
  for (const engine::LoadedScene& scene : world_->loadedScenes()) {
    if (scene.name == game::scene_names::kMessage ||
        scene.name == game::scene_names::kMessageStory) {
      loaded.push_back(scene.handle);
    }
  }
  if (loaded.empty()) {
    return false;
  }
  // The lookup is repeated only when the list of handles changes. The touch area is dropped with
  // it, since it may belong to an overlay that has gone.
  if (loaded != overlayScenes_) {
    overlayScenes_ = loaded;
    std::vector<game::MessageSceneCommon*> found;
    world_->findComponents(found);
    overlays_.assign(found.begin(), found.end());
    touchArea_ = engine::Ref<engine::GameObject>();
  }
  for (const engine::Ref<game::MessageSceneCommon>& ref : overlays_) {
    game::MessageSceneCommon* overlay = ref.get();
    // An overlay that is not showing its message is passed over. If none is showing, the result is
    // false and `rest` goes on to step a frame.
    if (overlay == nullptr || overlay->isDestroyed() || !overlay->mesDispFlag) {
      continue;
    }
    // Reports while the overlay is at index 0, taking the ids from the first entry of its text
    // list; later pages are not reported.
    if (overlay->mesIndex == 0 && !overlay->speak_text_list.empty() && onMessage) {
      const auto& line = overlay->speak_text_list.front();
      onMessage(line->event_no, line->id_no);
    }
    engine::GameObject* area = touchArea_.get();
    // The remembered area is used again until it is destroyed or hidden, which saves a search
    // through all buttons on each tap.
    if (area == nullptr || area->isDestroyed() || !area->activeInHierarchy()) {
      area = buttonBoundTo(*world_, "onTouchBack");
      touchArea_ = engine::Ref<engine::GameObject>(area);
    }
    std::string why;
    if (area == nullptr || !click(*area, why)) {
      if (onFault) {
        onFault("message overlay: cannot tap to go on" + (why.empty() ? "" : ": " + why));
      }
      // Calling the handler directly steps no frame and writes no script line, unlike a click that
      // succeeds.
      overlay->onTouchBack();
    }
    return true;
  }
  return false;
}

// Each pass counts once towards `limitFrames`, whether it steps one frame or taps on a message. A
// game already at rest needs two passes with one frame between them: `quiet` goes to 1, a frame
// runs, then it reaches 2. A message or a busy pass sets it back to 0. A limit of 0 gives `Stuck`
// at once.
PlaySession::Rest PlaySession::rest(long limitFrames) {
  int quiet = 0;
  for (long frameNo = 0; frameNo < limitFrames; ++frameNo) {
    if (sceneLoaded(game::scene_names::kEnd)) {
      // One more frame lets the ending screen start and choose its arrangement.
      frame();
      std::vector<game::EndCommon*> ends;
      world_->findComponents(ends);
      // If no `EndCommon` is found, the result is `NormalEnding`.
      return !ends.empty() && ends.front()->trueEnding() ? Rest::TrueEnding : Rest::NormalEnding;
    }
    if (readMessage()) {
      quiet = 0;
      continue;
    }
    if (atRest()) {
      if (++quiet >= kRestFrames) {
        return Rest::AtRest;
      }
    } else {
      quiet = 0;
    }
    frame();
  }
  return Rest::Stuck;
}

game::GameUICommon* PlaySession::screen() const {
  game::GameUICommon* ui = game::GameUICommon::of(*world_);
  return ui != nullptr && !ui->isDestroyed() ? ui : nullptr;
}

// Goes through the live game screen, so it is null whenever that is, and also when the current map
// object is gone or has no `MapCommonBase`.
game::MapCommonBase* PlaySession::mapRoot() const {
  game::GameUICommon* ui = screen();
  engine::GameObject* root = ui ? ui->nowMapObj.get() : nullptr;
  return root != nullptr && !root->isDestroyed() ? root->getComponent<game::MapCommonBase>()
                                                 : nullptr;
}

game::MyAppCommon* PlaySession::root() const {
  return game::MyAppCommon::m_instance.get();
}

bool PlaySession::sceneLoaded(std::string_view name) const {
  for (const engine::LoadedScene& scene : world_->loadedScenes()) {
    if (scene.name == name) {
      return true;
    }
  }
  return false;
}

int PlaySession::loadedMapNo() const {
  game::MapCommonBase* map = mapRoot();
  if (map == nullptr) {
    return 0;
  }
  // Matches by the scene handle of the current map root, so another loaded map scene cannot be
  // mistaken for it.
  for (const engine::LoadedScene& scene : world_->loadedScenes()) {
    if (scene.handle == map->gameObject().sceneHandle()) {
      return game::mapNoOfScene(scene.name);
    }
  }
  return 0;
}

engine::GameObject* buttonBoundTo(engine::World& world, std::string_view handler) {
  std::vector<engine::Button*> buttons;
  world.findComponents(buttons);
  for (engine::Button* button : buttons) {
    for (const engine::ClickBinding& binding : button->onClick) {
      // A button hidden by itself or a parent is passed over, so null can also mean that the
      // button exists but is not active.
      if (binding.handler == handler && button->gameObject().activeInHierarchy()) {
        return &button->gameObject();
      }
    }
  }
  return nullptr;
}

}  // namespace authoring
