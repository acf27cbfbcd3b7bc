/*
 * Writes a play session as script lines that can be replayed. Pointer events and viewer actions
 * become command texts, `command` puts the frame in front, and `line` writes them out. The lines
 * go to a temporary file that takes the target's place once the first line is written, so a failed
 * start leaves an earlier recording alone. The first error is kept for the caller. `finish` syncs
 * and closes; the destructor alone only closes and removes a temporary file that was never placed.
 */
#include "platform/headless/play_recorder.h"
#include "engine/number_text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <system_error>

namespace platform {

PlayRecorder::PlayRecorder(const std::string& path, FileCalls& calls) : calls_(calls), path_(path) {
  std::string error;
  target_ = fileBehind(path, error);
  if (target_.empty()) {
    error_ = error + "; not replaced";
    return;
  }
  // A FIFO or a device is never opened: the open could wait for a reader for ever.
  struct stat info {};
  if (::stat(target_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    error_ = path + ": not a regular file; not replaced";
    return;
  }
  auto [folder, name] = splitPath(target_);
  // In the target's own folder, because a rename cannot cross file systems.
  temp_ = folder + "/" + replaceTempPrefix(name) + "XXXXXX";
  fd_ = calls_.makeTemp(temp_);
  if (fd_ < 0) {
    // No file was made, so the destructor must find no name to unlink.
    temp_.clear();
    fail("cannot create a temporary file in " + folder, errno);
    return;
  }
  // Owner may write, everyone may read (0644). On failure the descriptor stays open and the
  // destructor cleans up.
  if (calls_.setMode(fd_, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH) != 0) {
    fail("cannot set the mode of " + temp_, errno);
  }
}

PlayRecorder::~PlayRecorder() {
  if (fd_ >= 0) {
    calls_.close(fd_);
  }
  if (!placed_ && !temp_.empty()) {
    calls_.unlink(temp_);
  }
}

void PlayRecorder::fail(const std::string& what, int error) {
  // Later errors often follow from the first, so they do not replace it.
  if (error_.empty()) {
    error_ = path_ + ": " + what + ": " + std::system_category().message(error);
  }
}

void PlayRecorder::line(std::string_view text) {
  if (!ok() || fd_ < 0) {
    return;
  }
  last_.assign(text);
  std::string bytes(text);
  bytes += '\n';
  int error = 0;
  if (!writeAll(calls_, fd_, bytes, error)) {
    // A line cut off by a full disk would not parse: the file keeps its whole lines.
    if (::ftruncate(fd_, static_cast<off_t>(written_)) != 0) {
      error = errno;
    }
    fail("cannot write the recording", error);
    return;
  }
  written_ += bytes.size();
  if (!placed_) {
    // The open descriptor follows the file through the rename, so later lines go on into the
    // placed file.
    if (calls_.rename(temp_, target_) != 0) {
      fail("cannot replace the file with " + temp_, errno);
      return;
    }
    placed_ = true;
  }
}

// The order matters: the file is placed, its data synced, the descriptor closed, and then the
// folder synced so that the rename itself lasts. A second call finds no descriptor and just
// repeats the result.
bool PlayRecorder::finish() {
  if (fd_ < 0) {
    return ok();
  }
  if (ok() && !placed_) {
    // Reached when no line was written: the target is then replaced by an empty recording.
    if (calls_.rename(temp_, target_) != 0) {
      fail("cannot replace the file with " + temp_, errno);
    } else {
      placed_ = true;
    }
  }
  if (ok() && calls_.sync(fd_) != 0) {
    fail("cannot sync the recording", errno);
  }
  const int closed = calls_.close(fd_);
  // Cleared even if closing failed, so the destructor does not close the same number again.
  fd_ = -1;
  if (ok() && closed != 0) {
    fail("cannot close the recording", errno);
  }
  if (ok()) {
    const std::string folder = splitPath(target_).first;
    const int dir = calls_.openFolder(folder);
    if (dir < 0 || calls_.sync(dir) != 0) {
      fail("cannot sync the folder " + folder, errno);
    }
    if (dir >= 0) {
      calls_.close(dir);
    }
  }
  return ok();
}

void PlayRecorder::comment(std::string_view text) {
  size_t start = 0;
  // The `<=` lets an empty text give one "#" line. "a", an empty line and "b" come out as "# a",
  // "#" and "# b".
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view part = text.substr(start, end - start);
    line(part.empty() ? std::string("#") : "# " + std::string(part));
    start = end + 1;
  }
}

std::string PlayRecorder::pointerCommand(const engine::PointerEvent& event) {
  // Every kind but a press reads as a release, which is why `pointer` drops moves first.
  std::string text = event.kind == engine::PointerEvent::Kind::Press ? "press" : "release";
  for (const float value : {event.position.x, event.position.y}) {
    char digits[32];
    auto [end, ec] = engine::floatToChars(digits, digits + sizeof digits, value);
    text += ' ';
    text.append(digits, ec == std::errc() ? end : digits);
  }
  return text;
}

std::string PlayRecorder::commandText(const PlayCommand& command) {
  using Kind = PlayCommand::Kind;
  switch (command.kind) {
    case Kind::Press:
    case Kind::Release:
      return pointerCommand({command.kind == Kind::Press ? engine::PointerEvent::Kind::Press
                                                         : engine::PointerEvent::Kind::Release,
                             {command.x, command.y}});
    case Kind::Load:
      return "load " + command.scene + (command.additive ? " additive" : "");
    case Kind::AdWatch:
      return "ad watch";
    case Kind::AdClose:
      return "ad close";
    case Kind::AdNetwork:
      return command.flag ? "ad network online" : "ad network offline";
    case Kind::AdFill:
      return command.flag ? "ad fill on" : "ad fill off";
    case Kind::Dump:
      return command.tree ? "dump tree" : "dump";
    case Kind::Expect: {
      // '#' starts a comment in a script, and can only stand in a JSON text inside a string,
      // where its escape means the same.
      std::string value = command.expected.dump();
      for (size_t at = value.find('#'); at != std::string::npos; at = value.find('#', at)) {
        value.replace(at, 1, "\\u0023");
      }
      return "expect " + command.path + " " + value;
    }
    default:
      return {};
  }
}

void PlayRecorder::pointer(std::uint64_t frame, const engine::PointerEvent& event) {
  if (event.kind != engine::PointerEvent::Kind::Move) {
    command(frame, pointerCommand(event));
  }
}

void PlayRecorder::queued(std::uint64_t frame, const engine::Input& input) {
  for (const engine::PointerEvent& event : input.queued()) {
    pointer(frame, event);
  }
}

void PlayRecorder::viewer(std::uint64_t frame, const SimulatedAdNetwork& network, int shownBefore) {
  // `shownBefore` is the id on screen before the viewer acted. Nothing is recorded if there was
  // none or if it is still showing.
  if (shownBefore == 0 || network.showingId() == shownBefore) {
    return;
  }
  bool rewarded = false;
  for (const SimulatedAdNetwork::AdInfo& ad : network.advertisements()) {
    rewarded = rewarded || (ad.id == shownBefore && ad.rewardEarned);
  }
  command(frame, rewarded ? "ad watch" : "ad close");
}

std::string PlayRecorder::replayFlags(engine::SystemLanguage language, engine::Vec2 screen,
                                      const SimulatedAdNetworkOptions& ads) {
  char latency[32];
  auto [end, ec] = engine::floatToChars(latency, latency + sizeof latency, ads.loadLatencySeconds);
  // Any language but Japanese is written as "en", and the casts drop fractions of the size, so
  // 1280.5 becomes 1280.
  return std::string("--lang ") + (language == engine::SystemLanguage::Japanese ? "ja" : "en") +
         " --size " + std::to_string(static_cast<long>(screen.x)) + "x" +
         std::to_string(static_cast<long>(screen.y)) + " --ads " +
         (ads.online ? "online" : "offline") + " --ad-fill " + (ads.fill ? "on" : "off") +
         " --ad-latency " + std::string(latency, ec == std::errc() ? end : latency);
}

void PlayRecorder::command(std::uint64_t frame, std::string_view command) {
  // Frame 12 with "ad close" gives "at 12 ad close"; an empty command gives just "at 12".
  std::string text = "at " + std::to_string(frame);
  if (!command.empty()) {
    text += ' ';
    text += command;
  }
  line(text);
}

}  // namespace platform
