/*
 * Writes the opening and closing lines of a play recording and reports failures of the recorder
 * between them. An empty optional stands for a run without a recording, which startRecording
 * leaves in place for an empty path and recordingFailed accepts as no failure. recordEnd needs a
 * live recorder, so its caller tests the optional first.
 */
#include "apps/merivane/recording.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "engine/world.h"
#include "game/app/game_state.h"
#include "game/save/game_save_data_manager.h"

namespace app {

bool startRecording(std::optional<platform::PlayRecorder>& recorder, const std::string& path,
                    engine::World& world, engine::SystemLanguage language,
                    const platform::SimulatedAdNetworkOptions& ads, std::ostream& err) {
  if (path.empty()) {
    return true;
  }
  recorder.emplace(path);
  // The message is printed before the reset, which destroys the recorder that supplies it.
  auto cannotStart = [&] {
    err << "merivane: cannot write the recording: " << recorder->error() << "\n";
    recorder.reset();
    return false;
  };
  if (!recorder->ok()) {
    return cannotStart();
  }
  recorder->comment(
      "Recorded input, each line at the frame it acts. Replay it with\n"
      "  merivane --headless --script FILE " +
      platform::PlayRecorder::replayFlags(language, world.screenSize(), ads));
  const char* key = game::GameSaveDataManager::kPrefKey;
  // The saved text becomes the single entry of a JSON object under its store key. The replace
  // handler puts a substitute for invalid UTF-8, where the default handler would throw.
  if (std::optional<std::string> saved = world.store().getString(key)) {
    recorder->comment("It started from a saved game: add --store FILE, FILE holding\n  " +
                      nlohmann::json({{key, *saved}})
                          .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  // Asked again because writing the comments can fail after a good opening.
  return recorder->ok() || cannotStart();
}

bool recordingFailed(const std::optional<platform::PlayRecorder>& recorder, std::ostream& err) {
  if (!recorder || recorder->ok()) {
    return false;
  }
  err << "merivane: " << recorder->error() << "; the run stops here\n";
  return true;
}

bool recordEnd(platform::PlayRecorder& recorder, engine::World& world, std::ostream& err) {
  // A replay that is recorded again ends as the recording did, without a second dump.
  const std::string dump = "at " + std::to_string(world.frameCount()) + " dump";
  // Read before the checksum comment goes out, so the comparison sees the run's own last line.
  // After 120 frames that line would be "at 120 dump".
  const bool dumped = recorder.lastLine() == dump;
  recorder.comment("The state at the end: checksum " + game::gameStateChecksum(world));
  if (!dumped) {
    recorder.command(world.frameCount(), "dump");
  }
  if (!recorder.finish()) {
    err << "merivane: " << recorder.error() << "\n";
    return false;
  }
  return true;
}

}  // namespace app
