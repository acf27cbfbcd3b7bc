#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/input.h"
#include "engine/system_services.h"
#include "platform/ads/simulated_ad_network.h"

namespace platform {

/// Writes what a player does as a play script in which every line says at which frame it
/// acts (`at N press X Y`, `at N ad watch`, ...), so that the headless driver replays it frame
/// for frame. Each line reaches the file as it is written: a recording survives a crash of the
/// run that made it. Nothing is written in a frame without input.
class PlayRecorder {
 public:
  /// Opens (and empties) the file at `path`; `ok()` says whether it could.
  explicit PlayRecorder(const std::string& path);

  bool ok() const { return ok_; }
  /// The last line written (without its newline); empty before the first.
  const std::string& lastLine() const { return last_; }

  /// A comment line ("# text"); each line of `text` becomes one.
  void comment(std::string_view text);
  /// A pointer press or release queued for the frame after `frame` frames have run; moves are
  /// left out (the game reads the pointer where it went down and where it was lifted).
  void pointer(std::uint64_t frame, const engine::PointerEvent& event);
  /// Every press and release queued on `input` for the frame after `frame` frames have run.
  void queued(std::uint64_t frame, const engine::Input& input);
  /// What the viewer did to the advertisement that was on screen (`shownBefore`, 0 for none)
  /// since: `ad watch` when it closed with its reward, `ad close` when it closed without.
  void viewer(std::uint64_t frame, const SimulatedAdNetwork& network, int shownBefore);
  /// `at FRAME COMMAND`, or `at FRAME` with an empty command.
  void command(std::uint64_t frame, std::string_view command);

  /// The flags a headless replay of a run with these settings needs.
  static std::string replayFlags(engine::SystemLanguage language, engine::Vec2 screen,
                                 const SimulatedAdNetworkOptions& ads);

  /// `press X Y` or `release X Y` with the shortest digits that read back as the same floats.
  static std::string pointerCommand(const engine::PointerEvent& event);

 private:
  void line(std::string_view text);

  std::ofstream out_;
  std::string last_;
  bool ok_ = false;
};

}  // namespace platform
