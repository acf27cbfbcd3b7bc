#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "engine/system_services.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/headless/play_recorder.h"

namespace engine {
class World;
}

namespace app {

/// Why `recordPath` cannot take the recording, or empty when it can: it must not be the
/// saved game's file nor the script being played (either would be overwritten).
std::string recordPathProblem(const std::string& recordPath,
                              const std::optional<std::string>& storePath,
                              const std::string& scriptPath);

/// Opens `recorder` on `path` (nothing when `path` is empty) and writes the comments that open
/// a recording: the headless command line that replays it (language, `world`'s screen size,
/// the ad network's settings) and, when the run starts from a saved game, that game as the
/// contents of a `--store` file. Call it before the first scene loads. False (said on `err`)
/// when the file cannot be written.
bool startRecording(std::optional<platform::PlayRecorder>& recorder, const std::string& path,
                    engine::World& world, engine::SystemLanguage language,
                    const platform::SimulatedAdNetworkOptions& ads, std::ostream& err);

/// The lines that close a recording: the game state's checksum as a comment, then a dump at
/// the last frame (unless the run's last line already was one), whose `checksum` a faithful
/// replay shows again.
void recordEnd(platform::PlayRecorder& recorder, engine::World& world);

}  // namespace app
