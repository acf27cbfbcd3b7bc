#include "apps/merivane/headless_run.h"

#include <ostream>

#include "engine/animation/animation_snapshot.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "engine/world_snapshot.h"
#include "game/app/defines_common.h"
#include "game/app/game_components.h"
#include "game/app/game_snapshot.h"
#include "game/app/menu_snapshot.h"
#include "platform/ads/ad_viewer.h"
#include "platform/ads/ad_words.h"
#include "platform/headless/play_script.h"
#include "platform/headless/script_targets.h"

namespace app {

namespace {

nlohmann::json adsSnapshot(const platform::SimulatedAdNetwork& network) {
  nlohmann::json ads = {{"online", network.options().online},
                        {"fill", network.options().fill},
                        {"latency", network.options().loadLatencySeconds},
                        {"initialized", network.initialized()}};
  ads["showing"] =
      network.showingId() != 0 ? nlohmann::json(network.showingId()) : nlohmann::json();
  nlohmann::json list = nlohmann::json::array();
  for (const platform::SimulatedAdNetwork::AdInfo& ad : network.advertisements()) {
    list.push_back({{"id", ad.id},
                    {"format", platform::formatName(ad.format)},
                    {"adUnitId", ad.adUnitId},
                    {"state", platform::stateName(ad.state)},
                    {"rewardEarned", ad.rewardEarned}});
  }
  ads["advertisements"] = std::move(list);
  return ads;
}

// Every text on screen now, in drawing order: the game's texts, then the advertisement panels'
// words drawn over them.
nlohmann::json textsSnapshot(engine::World& world, platform::HeadlessPlatform& platform) {
  std::vector<const engine::Text*> shown;
  engine::visibleTexts(world, shown);
  nlohmann::json texts = nlohmann::json::array();
  for (const engine::Text* text : shown) {
    texts.push_back(text->text);
  }
  std::vector<std::string> panels;
  const platform::AdViewer viewer(platform.ads());
  platform::adPanelTexts(viewer, platform::adWords(world.services().systemLanguage()), panels);
  for (std::string& word : panels) {
    texts.push_back(std::move(word));
  }
  return texts;
}

nlohmann::json snapshot(engine::World& world, platform::HeadlessPlatform& platform) {
  nlohmann::json s = engine::worldSnapshot(world);
  s["store"] = platform.storeName();
  nlohmann::json opened = nlohmann::json::array();
  for (const std::string& address : platform.services().openedAddresses()) {
    opened.push_back(address);
  }
  s["addressesOpened"] = std::move(opened);
  nlohmann::json input = nlohmann::json::array();
  for (engine::InputRecord& record : world.input().takeRecords()) {
    nlohmann::json entry = {{"frame", record.frame}, {record.kind, record.path}};
    if (record.kind == "click") {
      entry["handlers"] = record.handlers;
    } else if (record.kind == "key") {
      entry["clicked"] =
          record.handlers.empty() ? nlohmann::json() : nlohmann::json(record.handlers.front());
    }
    input.push_back(std::move(entry));
  }
  s["input"] = std::move(input);
  const engine::Button* held = world.input().heldButton();
  s["pressed"] =
      held ? nlohmann::json(engine::World::pathOf(held->gameObject())) : nlohmann::json();
  s["audio"] = platform.audio().snapshot(world);
  s["animation"] = engine::animationSnapshot(world);
  s["ads"] = adsSnapshot(platform.ads());
  game::addGameSnapshot(world, s);
  game::addMenuSnapshot(world, s);
  s["texts"] = textsSnapshot(world, platform);
  return s;
}

}  // namespace

int runHeadless(const HeadlessRunOptions& options, std::ostream& out, std::ostream& err) {
  platform::PlayScript script = platform::parsePlayScript(options.script);
  if (script.error) {
    err << "merivane: " << script.error->describe() << "\n";
    return 2;
  }

  platform::HeadlessPlatform platform(options.platform);
  if (platform.storeInUse()) {
    err << "merivane: " << platform.storeOpenError() << "; not started\n";
    return 4;
  }
  engine::World world(platform.files(), platform.store(), platform.services());
  platform.reportFileProblemsTo(world.diagnostics());
  world.setAudio(&platform.audio());
  world.setAds(&platform.ads());
  world.diagnostics().setSink([&err](const engine::Diagnostic& d) {
    err << "merivane: " << d.where << ": " << d.what << "\n";
  });
  if (!platform.storeOpenError().empty()) {
    world.diagnostics().report(platform.storeName(), platform.storeOpenError());
  }
  game::registerGameComponents(world.registry());
  world.loadSceneNow(game::scene_names::kHome);

  for (const platform::PlayCommand& command : script.commands) {
    switch (command.kind) {
      case platform::PlayCommand::Kind::Frames:
        for (long i = 0; i < command.frames; ++i) {
          world.step(platform::kHeadlessFrameSeconds);
        }
        break;
      case platform::PlayCommand::Kind::Seconds: {
        // Whole frames until the game clock has moved on by at least the asked time.
        const double until = world.timeSeconds() + command.seconds - 1e-9;
        while (world.timeSeconds() < until) {
          world.step(platform::kHeadlessFrameSeconds);
        }
        break;
      }
      case platform::PlayCommand::Kind::Dump: {
        nlohmann::json s = snapshot(world, platform);
        if (command.tree) {
          s["tree"] = engine::objectTree(world);
        }
        // A diagnostic may quote bytes that are not UTF-8; they must not end the run.
        out << s.dump(options.pretty ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace)
            << "\n";
        out.flush();
        break;
      }
      case platform::PlayCommand::Kind::Tap:
      case platform::PlayCommand::Kind::Click: {
        engine::Vec2 point;
        std::string error;
        if (!platform::commandPoint(world, command, point, error)) {
          err << "merivane: " << error << "\n";
          return 3;
        }
        // The press is handled in one frame and the release in the next, as a finger does.
        world.input().press(point);
        world.step(platform::kHeadlessFrameSeconds);
        world.input().release(point);
        world.step(platform::kHeadlessFrameSeconds);
        break;
      }
      case platform::PlayCommand::Kind::Key:
        world.input().pressKey(command.key);
        world.step(platform::kHeadlessFrameSeconds);
        break;
      case platform::PlayCommand::Kind::Press:
      case platform::PlayCommand::Kind::Release:
        world.input().queue({command.kind == platform::PlayCommand::Kind::Press
                                 ? engine::PointerEvent::Kind::Press
                                 : engine::PointerEvent::Kind::Release,
                             {command.x, command.y}});
        world.step(platform::kHeadlessFrameSeconds);
        break;
      case platform::PlayCommand::Kind::AdWatch:
      case platform::PlayCommand::Kind::AdClose: {
        const bool watch = command.kind == platform::PlayCommand::Kind::AdWatch;
        if (!(watch ? platform.ads().watchToReward() : platform.ads().closeShown())) {
          err << "merivane: script line " << command.line << ": ad " << (watch ? "watch" : "close")
              << ": no advertisement is on screen\n";
          return 3;
        }
        // The viewer's answer reaches the game during the next frame.
        world.step(platform::kHeadlessFrameSeconds);
        break;
      }
      case platform::PlayCommand::Kind::AdNetwork:
        platform.ads().setOnline(command.flag);
        break;
      case platform::PlayCommand::Kind::AdFill:
        platform.ads().setFill(command.flag);
        break;
      case platform::PlayCommand::Kind::Load:
        world.loadScene(command.scene,
                        command.additive ? engine::LoadMode::Additive : engine::LoadMode::Single);
        world.step(platform::kHeadlessFrameSeconds);
        break;
    }
  }
  if (options.strict && !world.diagnostics().entries().empty()) {
    return 1;
  }
  return 0;
}

}  // namespace app
