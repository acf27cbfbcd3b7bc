#include "apps/authoring/play_session.h"

#include <charconv>

#include "engine/input.h"
#include "engine/ui.h"
#include "game/app/game_components.h"
#include "game/core/defines_common.h"
#include "game/events/map_common_base.h"
#include "game/game_ui/game_ui_common.h"
#include "game/root/my_app_common.h"
#include "platform/headless/script_targets.h"

namespace authoring {

namespace {

platform::HeadlessOptions optionsFor(const std::string& resourcesDir) {
  platform::HeadlessOptions options;
  options.resourcesDir = resourcesDir;
  return options;
}

}  // namespace

PlaySession::PlaySession(const std::string& resourcesDir,
                         const std::optional<std::string>& storedRecord)
    : platform_(optionsFor(resourcesDir)), audio_(platform_.files()) {
  if (storedRecord) {
    platform_.store().setString("gameSaveData", *storedRecord);
    platform_.store().writeOut();
  }
  world_ =
      std::make_unique<engine::World>(platform_.files(), platform_.store(), platform_.services());
  platform_.reportFileProblemsTo(world_->diagnostics());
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

void PlaySession::flushFrames() {
  if (pendingFrames_ > 0) {
    lines_.push_back("frames " + std::to_string(pendingFrames_));
    pendingFrames_ = 0;
  }
}

bool PlaySession::tap(engine::GameObject& object, std::string& why) {
  engine::Vec2 point;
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

game::GameUICommon* PlaySession::screen() const {
  game::GameUICommon* ui = game::GameUICommon::of(*world_);
  return ui != nullptr && !ui->isDestroyed() ? ui : nullptr;
}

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
  for (const engine::LoadedScene& scene : world_->loadedScenes()) {
    if (scene.handle != map->gameObject().sceneHandle()) {
      continue;
    }
    std::string_view name = scene.name;
    if (name.size() > 8 && name.substr(0, 3) == "Map" && name.substr(name.size() - 5) == "Scene") {
      int number = 0;
      std::string_view digits = name.substr(3, name.size() - 8);
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
      if (ec == std::errc() && end == digits.data() + digits.size()) {
        return number;
      }
    }
  }
  return 0;
}

engine::GameObject* buttonBoundTo(engine::World& world, std::string_view handler) {
  std::vector<engine::Button*> buttons;
  world.findComponents(buttons);
  for (engine::Button* button : buttons) {
    for (const engine::ClickBinding& binding : button->onClick) {
      if (binding.handler == handler && button->gameObject().activeInHierarchy()) {
        return &button->gameObject();
      }
    }
  }
  return nullptr;
}

}  // namespace authoring
