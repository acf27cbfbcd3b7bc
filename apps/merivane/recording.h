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

/// Opens `recorder` on `path` (nothing when `path` is empty) and writes the comments that open
/// a recording: the headless command line that replays it (language, `world`'s screen size,
/// the ad network's settings) and, when the run starts from a saved game, that game as the
/// contents of a `--store` file. Call it before the first scene loads. False (said on `err`)
/// when the file cannot be written (the old file is then left as it was).
bool startRecording(std::optional<platform::PlayRecorder>& recorder, const std::string& path,
                    engine::World& world, engine::SystemLanguage language,
                    const platform::SimulatedAdNetworkOptions& ads, std::ostream& err);

/// The lines that close a recording: the game state's checksum as a comment, then a dump at
/// the last frame (unless the run's last line already was one), whose `checksum` a faithful
/// replay shows again; then the file is made durable. False, said on `err`, when the
/// recording could not be written to its end.
bool recordEnd(platform::PlayRecorder& recorder, engine::World& world, std::ostream& err);

/// Whether a write of the recording failed, said on `err` once: the run must stop then, with
/// `kRecordingFailed`.
bool recordingFailed(const std::optional<platform::PlayRecorder>& recorder, std::ostream& err);

/// The exit code of a run whose recording (or, headless, whose snapshots on standard output)
/// could not be written to its end.
inline constexpr int kRecordingFailed = 6;

}  // namespace app
