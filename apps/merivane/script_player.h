#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "platform/headless/play_script.h"

namespace engine {
class World;
}

namespace app {

/// Carries out a play script one frame at a time, for runs whose loop is not the script's own
/// (the window, the screenshots): before each frame `beforeFrame` queues what the script asks
/// for that frame. `frames` and `seconds` wait; `tap` and `click` press in one frame and
/// release in the next; `press`, `release` and `load` take a frame each; `dump` and `expect`
/// are skipped (there is no snapshot).
/// `at N` waits until N frames have run; a command after it acts in the coming frame without
/// a frame of its own.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<platform::PlayCommand> commands)
      : commands_(std::move(commands)) {}

  /// Parses `text`, when there is one, into `player`. False (said on `err` with the bad line)
  /// for a script that does not parse; true with no player when there is no text.
  static bool parse(const std::optional<std::string>& text, std::optional<ScriptPlayer>& player,
                    std::ostream& err);

  /// Queues the input of the coming frame. Returns false once the script has ended, and when a
  /// tap or click cannot be carried out (said on `err`; `failed()` is then true).
  bool beforeFrame(engine::World& world, std::ostream& err);
  bool failed() const { return failed_; }

 private:
  std::vector<platform::PlayCommand> commands_;
  size_t next_ = 0;
  long framesLeft_ = 0;
  double until_ = -1.0;
  bool releasePending_ = false;
  engine::Vec2 releaseAt_;
  bool failed_ = false;
};

}  // namespace app
