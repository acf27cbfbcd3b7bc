#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input.h"
#include "engine/system_services.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/headless/play_script.h"
#include "platform/posix/replace_file.h"

namespace platform {

/// Writes what a player does as a play script in which every line says at which frame it
/// acts (`at N press X Y`, `at N ad watch`, ...), so that the headless driver replays it frame
/// for frame. Nothing is written in a frame without input.
///
/// The recording is made in a temporary file beside `path`, which replaces the file at `path`
/// once its first line is written: a recording that cannot even start leaves the old file
/// whole. From then on each line reaches the file as it is written, so a recording survives a
/// crash of the run that made it, and `finish()` makes it durable. Every write is checked: the
/// first that fails (a full disk) is kept in `error()`, the file is cut back to its last whole
/// line, and nothing more is written; the caller must stop the run and say so.
/// A symbolic link at `path` is written through to its file; a device or FIFO there is
/// refused.
class PlayRecorder {
 public:
  /// Readies the recording of `path`; `ok()` says whether it could. Every system call goes
  /// through `calls`.
  explicit PlayRecorder(const std::string& path, FileCalls& calls = systemFileCalls());
  ~PlayRecorder();
  PlayRecorder(const PlayRecorder&) = delete;
  PlayRecorder& operator=(const PlayRecorder&) = delete;

  /// False once anything failed: then `error()` says what ("<path>: <what>: <reason>").
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  /// Syncs the file and its folder and closes it; false (see `error()`) when that or any
  /// earlier write failed. Nothing is written after it.
  bool finish();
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

  /// The text a recording writes after `at N` for a script command that it keeps as it
  /// stands (press, release, load, the ad commands, dump, expect), which reads back as the
  /// same command; empty for the others (a recording keeps the frames they run and the
  /// presses they make instead).
  static std::string commandText(const PlayCommand& command);

 private:
  void line(std::string_view text);
  void fail(const std::string& what, int error);

  FileCalls& calls_;
  std::string path_;
  /// The file the recording replaces (the file behind a link at `path_`).
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  /// Whether the temporary file has replaced `target_`.
  bool placed_ = false;
  /// Bytes of whole lines written so far.
  std::size_t written_ = 0;
  std::string last_;
  std::string error_;
};

}  // namespace platform
