/*
 * Runs the game without a display by carrying out a play script against a world whose clock moves
 * only when a command steps it, and describes that world as JSON. The script is parsed first, then
 * the platform, the world and the optional recorder are set up in that order, and the first scene
 * is loaded last. One lambda does all the stepping, so each frame passes its queued input to the
 * recorder before it runs. Dumps and expectations share one snapshot builder, but only a dump uses
 * up the records kept since the previous one. A command that fails ends the run with its own exit
 * code.
 */
#include "apps/merivane/headless_run.h"

#include <ostream>

#include "apps/merivane/recording.h"
#include "engine/animation/animation_snapshot.h"
#include "engine/input.h"
#include "engine/json_text.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "engine/world_snapshot.h"
#include "game/app/game_components.h"
#include "game/app/game_snapshot.h"
#include "game/app/menu_snapshot.h"
#include "game/core/defines_common.h"
#include "platform/ads/ad_viewer.h"
#include "platform/ads/ad_words.h"
#include "platform/headless/play_recorder.h"
#include "platform/headless/play_script.h"
#include "platform/headless/script_targets.h"

namespace app {

namespace {

// Describes the simulated ad network from its current settings and its list of advertisements,
// changing nothing in it.
nlohmann::json adsSnapshot(const platform::SimulatedAdNetwork& network) {
  nlohmann::json ads = {{"online", network.options().online},
                        {"fill", network.options().fill},
                        {"latency", network.options().loadLatencySeconds},
                        {"initialized", network.initialized()}};
  // An id of 0 means no advertisement is on screen. It is written as null rather than left out, so
  // the key "showing" is present in both cases.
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
  // These pointers refer to texts owned by the world; the strings are copied into the JSON before
  // anything can step the world and change them.
  std::vector<const engine::Text*> shown;
  engine::visibleTexts(world, shown);
  nlohmann::json texts = nlohmann::json::array();
  for (const engine::Text* text : shown) {
    texts.push_back(text->text);
  }
  std::vector<std::string> panels;
  const platform::AdViewer viewer(platform.ads());
  platform::adPanelTexts(viewer, platform::adWords(world.services().systemLanguage()), panels);
  // The words can be moved out because the vector is local and is not read again.
  for (std::string& word : panels) {
    texts.push_back(std::move(word));
  }
  return texts;
}

// `sinceLastDump` false leaves out the keys that report what happened since the last dump
// (input, audio, animation), and so leaves that for the next dump.
nlohmann::json snapshot(engine::World& world, platform::HeadlessPlatform& platform,
                        bool sinceLastDump = true) {
  nlohmann::json s = engine::worldSnapshot(world);
  s["store"] = platform.storeName();
  nlohmann::json opened = nlohmann::json::array();
  for (const std::string& address : platform.services().openedAddresses()) {
    opened.push_back(address);
  }
  s["addressesOpened"] = std::move(opened);
  if (sinceLastDump) {
    nlohmann::json input = nlohmann::json::array();
    // Taking the records empties the input's list, so a second dump in the same frame shows no
    // input. This is why the whole block is skipped for a caller that only looks.
    for (engine::InputRecord& record : world.input().takeRecords()) {
      // The kind of the record becomes a key of its own: a click in frame 12 on a button at
      // "Menu/Play" gives {"frame": 12, "click": "Menu/Play"}, to which the handlers are then
      // added.
      nlohmann::json entry = {{"frame", record.frame}, {record.kind, record.path}};
      if (record.kind == "click") {
        entry["handlers"] = record.handlers;
      } else if (record.kind == "key") {
        // A key press reports only the first handler, or null when the key reached none, whereas a
        // click lists them all.
        entry["clicked"] =
            record.handlers.empty() ? nlohmann::json() : nlohmann::json(record.handlers.front());
      }
      input.push_back(std::move(entry));
    }
    s["input"] = std::move(input);
    s["audio"] = platform.audio().snapshot(world);
    s["animation"] = engine::animationSnapshot(world);
  }
  // There may be no held button; the key "pressed" is then null instead of the button's path.
  const engine::Button* held = world.input().heldButton();
  s["pressed"] =
      held ? nlohmann::json(engine::World::pathOf(held->gameObject())) : nlohmann::json();
  s["ads"] = adsSnapshot(platform.ads());
  // Both calls add their keys to the same object by reference, so a name they share with a key set
  // above would collide with it.
  game::addGameSnapshot(world, s);
  game::addMenuSnapshot(world, s);
  s["texts"] = textsSnapshot(world, platform);
  return s;
}

// The value at `path` (keys and array positions joined by '.'), or null when there is none.
const nlohmann::json* lookUp(const nlohmann::json& snapshot, const std::string& path) {
  const nlohmann::json* node = &snapshot;
  size_t start = 0;
  while (node != nullptr && start <= path.size()) {
    size_t end = path.find('.', start);
    // The last part has no '.' after it, so it runs to the end of the path; start then becomes
    // size + 1, which ends the loop.
    if (end == std::string::npos) {
      end = path.size();
    }
    const std::string key = path.substr(start, end - start);
    if (node->is_object()) {
      auto it = node->find(key);
      node = it == node->end() ? nullptr : &*it;
    } else if (node->is_array() && !key.empty() &&
               key.find_first_not_of("0123456789") == std::string::npos && key.size() < 10 &&
               std::stoul(key) < node->size()) {
      node = &(*node)[std::stoul(key)];
    } else {
      // A number, string or null has nothing below it, so a path that goes on past one finds
      // nothing.
      node = nullptr;
    }
    start = end + 1;
  }
  return node;
}

}  // namespace

void prepareHeadlessWorld(engine::World& world, platform::HeadlessPlatform& platform,
                          std::ostream& err) {
  platform.reportFileProblemsTo(world.diagnostics());
  world.setAudio(&platform.audio());
  world.setAds(&platform.ads());
  // The sink keeps a reference to `err`, so that stream has to outlive every report made to this
  // world.
  world.diagnostics().setSink([&err](const engine::Diagnostic& d) {
    err << "merivane: " << d.where << ": " << d.what << "\n";
  });
  // Reported after the sink is installed, so a store that could not be opened is also echoed to
  // `err` and, being a diagnostic, counts under `strict`.
  if (!platform.storeOpenError().empty()) {
    world.diagnostics().report(platform.storeName(), platform.storeOpenError());
  }
}

// The components are registered before the scene is loaded, so that the registry already knows
// them when the scene's objects are built.
void startHeadlessGame(engine::World& world) {
  game::registerGameComponents(world.registry());
  world.loadSceneNow(game::scene_names::kHome);
}

nlohmann::json headlessSnapshot(engine::World& world, platform::HeadlessPlatform& platform) {
  return snapshot(world, platform);
}

int runHeadless(const HeadlessRunOptions& options, std::ostream& out, std::ostream& err) {
  // Parsed before the platform is created, so a script with a mistake ends the run before the
  // store is opened.
  platform::PlayScript script = platform::parsePlayScript(options.script);
  if (script.error) {
    err << "merivane: " << script.error->describe() << "\n";
    return 2;
  }

  platform::HeadlessPlatform platform(options.platform);
  // A store held by another running game stops the run here, before a world exists that could use
  // it.
  if (platform.storeInUse()) {
    err << "merivane: " << platform.storeOpenError() << "; not started\n";
    return 4;
  }
  engine::World world(platform.files(), platform.store(), platform.services());
  prepareHeadlessWorld(world, platform, err);
  if (options.screenSize) {
    world.setScreenSize(*options.screenSize);
  }
  // Recording starts before the first scene loads, so it covers the run from its first frame. The
  // optional is empty when nothing is recorded, and the lambdas below test it for that reason.
  std::optional<platform::PlayRecorder> recorder;
  if (!startRecording(recorder, options.recordPath, world, options.platform.language,
                      options.platform.ads, err)) {
    return 2;
  }
  startHeadlessGame(world);

  // What could not be written stops the run at once; the frame loops below end with it.
  bool outputFailed = false;
  // Runs one frame. The recorder must see the input before world.step, while it is still queued
  // for this frame number. When the recording fails, this frame still runs and later calls do
  // nothing.
  auto step = [&] {
    if (outputFailed) {
      return;
    }
    if (recorder) {
      recorder->queued(world.frameCount(), world.input());
      outputFailed = recordingFailed(recorder, err);
    }
    world.step(platform::kHeadlessFrameSeconds);
  };
  // Writes down commands that do not pass through the input queue, such as dumps, expectations, ad
  // actions and scene loads. Presses and keys are caught by `step` instead.
  auto record = [&](std::string_view text) {
    if (recorder) {
      recorder->command(world.frameCount(), text);
    }
  };
  // `at N`: frames until N have run; a script that asks for a frame already past stops.
  auto reach = [&](const platform::PlayCommand& command) {
    while (!outputFailed && command.atFrame >= 0 &&
           world.frameCount() < static_cast<std::uint64_t>(command.atFrame)) {
      step();
    }
    if (outputFailed) {
      return true;
    }
    if (command.atFrame >= 0 && world.frameCount() > static_cast<std::uint64_t>(command.atFrame)) {
      err << "merivane: script line " << command.line << ": at " << command.atFrame << ": "
          << world.frameCount() << " frames have already run\n";
      return false;
    }
    return true;
  };
  // A command without `at` runs the frame that carries out what it queued.
  auto ownFrame = [&](const platform::PlayCommand& command) {
    if (command.atFrame < 0) {
      step();
    }
  };

  for (const platform::PlayCommand& command : script.commands) {
    if (!reach(command)) {
      return 3;
    }
    if (outputFailed) {
      return kRecordingFailed;
    }
    switch (command.kind) {
      case platform::PlayCommand::Kind::At:
        break;
      case platform::PlayCommand::Kind::Frames:
        for (long i = 0; i < command.frames && !outputFailed; ++i) {
          step();
        }
        break;
      case platform::PlayCommand::Kind::Seconds: {
        // Whole frames until the game clock has moved on by at least the asked time.
        const double until = world.timeSeconds() + command.seconds - 1e-9;
        while (world.timeSeconds() < until && !outputFailed) {
          step();
        }
        break;
      }
      case platform::PlayCommand::Kind::Dump: {
        nlohmann::json s = snapshot(world, platform);
        if (command.tree) {
          s["tree"] = engine::objectTree(world);
        }
        record(platform::PlayRecorder::commandText(command));
        // A diagnostic may quote bytes that are not UTF-8; they must not end the run.
        out << s.dump(options.pretty ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace)
            << "\n";
        // A write may sit in the stream's buffer, so the flush is needed for the test below to
        // notice a full disk or a closed pipe.
        out.flush();
        if (!out) {
          err << "merivane: script line " << command.line
              << ": dump: cannot write the snapshot to standard output; the run stops here\n";
          return kRecordingFailed;
        }
        break;
      }
      case platform::PlayCommand::Kind::Expect: {
        // Passing false leaves the input, audio and animation records for the next dump, so adding
        // an `expect` does not alter what a dump prints. It also means that those three keys
        // cannot be found by an `expect`.
        const nlohmann::json s = snapshot(world, platform, false);
        const nlohmann::json* found = lookUp(s, command.path);
        if (found == nullptr || *found != command.expected) {
          err << "merivane: script line " << command.line << ": expect " << command.path << ": "
              << (found ? engine::jsonForMessage(*found) : std::string("no such key")) << ", not "
              << engine::jsonForMessage(command.expected) << " (frame " << world.frameCount()
              << ")\n";
          return 5;
        }
        record(platform::PlayRecorder::commandText(command));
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
        step();
        world.input().release(point);
        step();
        break;
      }
      case platform::PlayCommand::Kind::Key:
        world.input().pressKey(command.key);
        step();
        break;
      case platform::PlayCommand::Kind::Press:
      case platform::PlayCommand::Kind::Release:
        world.input().queue({command.kind == platform::PlayCommand::Kind::Press
                                 ? engine::PointerEvent::Kind::Press
                                 : engine::PointerEvent::Kind::Release,
                             {command.x, command.y}});
        ownFrame(command);
        break;
      case platform::PlayCommand::Kind::AdWatch:
      case platform::PlayCommand::Kind::AdClose: {
        const bool watch = command.kind == platform::PlayCommand::Kind::AdWatch;
        // Both calls return false when no advertisement is showing, and then nothing is recorded.
        if (!(watch ? platform.ads().watchToReward() : platform.ads().closeShown())) {
          err << "merivane: script line " << command.line << ": ad " << (watch ? "watch" : "close")
              << ": no advertisement is on screen\n";
          return 3;
        }
        record(platform::PlayRecorder::commandText(command));
        // The viewer's answer reaches the game during the next frame.
        ownFrame(command);
        break;
      }
      case platform::PlayCommand::Kind::AdNetwork:
        // Only a setting changes, so no frame is run for it, unlike a press or a scene load.
        platform.ads().setOnline(command.flag);
        record(platform::PlayRecorder::commandText(command));
        break;
      case platform::PlayCommand::Kind::AdFill:
        platform.ads().setFill(command.flag);
        record(platform::PlayRecorder::commandText(command));
        break;
      case platform::PlayCommand::Kind::Load:
        world.loadScene(command.scene,
                        command.additive ? engine::LoadMode::Additive : engine::LoadMode::Single);
        record(platform::PlayRecorder::commandText(command));
        ownFrame(command);
        break;
    }
    // Catches a failure from the commands written by `record`, which does not check for itself.
    // The flag is tested first, so a failure already reported by `step` is not reported twice.
    if (outputFailed || recordingFailed(recorder, err)) {
      return kRecordingFailed;
    }
  }
  // The end is written before the `strict` test, so a run that exits with 1 still leaves a
  // finished recording.
  if (recorder && !recordEnd(*recorder, world, err)) {
    return kRecordingFailed;
  }
  if (options.strict && !world.diagnostics().entries().empty()) {
    return 1;
  }
  return 0;
}

}  // namespace app
