#include "apps/merivane/recording.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "engine/world.h"
#include "game/app/game_state.h"
#include "game/save/game_save_data_manager.h"

namespace app {

namespace {

// Whether two paths name one file: the same text, or the same device and inode.
bool sameFile(const std::string& a, const std::string& b) {
  if (a == b) {
    return true;
  }
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

std::string recordPathProblem(const std::string& recordPath,
                              const std::optional<std::string>& storePath,
                              const std::string& scriptPath) {
  if (recordPath.empty()) {
    return "--record needs a file";
  }
  if (storePath && sameFile(recordPath, *storePath)) {
    return "--record would overwrite the saved game's file '" + *storePath + "'";
  }
  if (!scriptPath.empty() && scriptPath != "-" && sameFile(recordPath, scriptPath)) {
    return "--record would overwrite the script '" + scriptPath + "'";
  }
  return "";
}

bool startRecording(std::optional<platform::PlayRecorder>& recorder, const std::string& path,
                    engine::World& world, engine::SystemLanguage language,
                    const platform::SimulatedAdNetworkOptions& ads, std::ostream& err) {
  if (path.empty()) {
    return true;
  }
  recorder.emplace(path);
  if (!recorder->ok()) {
    err << "merivane: cannot write the recording '" << path << "'\n";
    return false;
  }
  recorder->comment(
      "Recorded input, each line at the frame it acts. Replay it with\n"
      "  merivane --headless --script FILE " +
      platform::PlayRecorder::replayFlags(language, world.screenSize(), ads));
  const char* key = game::GameSaveDataManager::kPrefKey;
  if (std::optional<std::string> saved = world.store().getString(key)) {
    recorder->comment("It started from a saved game: add --store FILE, FILE holding\n  " +
                      nlohmann::json({{key, *saved}})
                          .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  return true;
}

void recordEnd(platform::PlayRecorder& recorder, engine::World& world) {
  // A replay that is recorded again ends as the recording did, without a second dump.
  const std::string dump = "at " + std::to_string(world.frameCount()) + " dump";
  const bool dumped = recorder.lastLine() == dump;
  recorder.comment("The state at the end: checksum " + game::gameStateChecksum(world));
  if (!dumped) {
    recorder.command(world.frameCount(), "dump");
  }
}

}  // namespace app
