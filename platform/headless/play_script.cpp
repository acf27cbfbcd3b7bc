/*
 * Turns the text of a play script into a list of commands, or into the first line that is wrong.
 * The parser takes one line at a time: it cuts off a comment, splits the rest into words, takes an
 * `at N` off the front, fills one command by the name that follows, and then holds the line
 * against the frame budget of the whole script. The words are views into the caller's text, so
 * whatever a command keeps is copied out of them. An error empties the command list, so a caller
 * gets either the whole script or none of it.
 */
#include "platform/headless/play_script.h"
#include "engine/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/json_text.h"

namespace platform {

namespace {

// The words are views into `line` and live only as long as its text; the `expect` branch also
// relies on this to find its place in the line. Runs of blanks give no empty words, and a line of
// blanks gives an empty list.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
      ++i;
    }
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      ++i;
    }
    if (i > start) {
      out.push_back(line.substr(start, i - start));
    }
  }
  return out;
}

// 5184000 frames at 60 a second make 86400 seconds.
constexpr double kMaxScriptSeconds = static_cast<double>(kMaxScriptFrames) / 60.0;

// A frame number or count, 0 to kMaxScriptFrames.
bool parseCount(std::string_view text, long& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The reading stops at the first character that is no digit, so without the check of `end` a
  // text such as "12x" would pass as 12. A number too large for a long is refused through `ec`.
  return ec == std::errc() && end == text.data() + text.size() && value >= 0 &&
         value <= kMaxScriptFrames;
}

// A time in seconds, 0 to a day.
bool parseSeconds(std::string_view text, double& value) {
  auto [end, ec] = engine::floatFromChars(text, value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) &&
         value >= 0.0 && value <= kMaxScriptSeconds;
}

// The frames a command runs at most, beyond those of an `at` before it.
long framesRun(const PlayCommand& command) {
  using Kind = PlayCommand::Kind;
  switch (command.kind) {
    case Kind::Frames:
      return command.frames;
    case Kind::Seconds:
      // Rounded up, because a frame that has begun counts as a whole one: 0.51 seconds are 30.6
      // frames and count as 31.
      return static_cast<long>(std::ceil(command.seconds * 60.0));
    case Kind::Tap:
    case Kind::Click:
      return 2;
    case Kind::Dump:
    case Kind::Expect:
    case Kind::At:
    case Kind::AdNetwork:
    case Kind::AdFill:
      return 0;
    default:
      // Press, release, load, `ad watch`, `ad close` and key come here. After `at N` they share
      // the coming frame and cost nothing; without it each costs one frame. A key is refused after
      // `at N`, so it costs one whenever it is accepted.
      return command.atFrame >= 0 ? 0 : 1;
  }
}

// A screen coordinate in pixels: a finite number that a float holds (the pointer's points are
// floats; a larger number would become infinity). It may be negative: a pointer dragged out of
// the window is lifted off the screen. It is read as a float from the text itself, so a point
// written with the shortest digits that name it reads back as the very same float.
bool parseCoordinate(std::string_view text, float& value) {
  auto [end, ec] = engine::floatFromChars(text, value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// The commands that may follow `at N`: those that queue something for the coming frame.
bool takesFrameNumber(PlayCommand::Kind kind) {
  using Kind = PlayCommand::Kind;
  // Left out are frames, seconds, tap, click and key, which run frames of their own. Kind::At is
  // not in the list either, so a bare `at N` must not be tested with this.
  return kind == Kind::Press || kind == Kind::Release || kind == Kind::Load ||
         kind == Kind::AdWatch || kind == Kind::AdClose || kind == Kind::AdNetwork ||
         kind == Kind::AdFill || kind == Kind::Dump || kind == Kind::Expect;
}

}  // namespace

std::string PlayScriptError::describe() const {
  return "script line " + std::to_string(line) + ": " + message;
}

PlayScript parsePlayScript(std::string_view text) {
  PlayScript script;
  int lineNumber = 0;
  // The frames run by the end of the line read so far, at most.
  long planned = 0;
  size_t pos = 0;
  // With `<=` an empty text, or one that ends in a newline, gets one more pass over an empty line,
  // which is skipped below. After the last line `pos` is one past the size, and that ends the
  // loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view line = text.substr(pos, end - pos);
    // Counted before blank and comment lines are skipped, so the number in an error is the one an
    // editor shows.
    ++lineNumber;
    pos = end + 1;
    // The cut comes before the line is split, so no argument can hold a '#', not even a quoted
    // `expect` value.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    // Text with Windows line ends leaves a '\r' here. It is not a blank to words(), so it would
    // stick to the last word and make `dump` an unknown command.
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    std::vector<std::string_view> w = words(line);
    if (w.empty()) {
      continue;
    }
    PlayCommand command;
    command.line = lineNumber;
    // Only records the error; the branch that calls it runs on to its end. The checks after the
    // branches therefore test `script.error` first.
    auto fail = [&](std::string message) {
      script.error = PlayScriptError{lineNumber, std::move(message)};
    };
    if (w[0] == "at") {
      if (w.size() < 2 || !parseCount(w[1], command.atFrame)) {
        fail("'at' takes a frame number, 0 to " + std::to_string(kMaxScriptFrames) +
             " (a day at 60 frames a second), and optionally a command");
        script.commands.clear();
        return script;
      }
      // Stands only for a bare `at N`. A command after it overwrites the kind, while `atFrame`
      // stays set and marks the command as timed.
      command.kind = PlayCommand::Kind::At;
      // With these two words gone the branches below count the same arguments with or without
      // `at`: `at 12 press 3 4` becomes three words, like `press 3 4`.
      w.erase(w.begin(), w.begin() + 2);
    }
    std::string_view name = w.empty() ? std::string_view() : w[0];
    if (name.empty()) {
      // `at N` alone: run frames until N have run.
    } else if (name == "frames") {
      command.kind = PlayCommand::Kind::Frames;
      if (w.size() != 2 || !parseCount(w[1], command.frames)) {
        fail("'frames' takes one whole number of frames, 0 to " + std::to_string(kMaxScriptFrames));
      }
    } else if (name == "seconds") {
      command.kind = PlayCommand::Kind::Seconds;
      if (w.size() != 2 || !parseSeconds(w[1], command.seconds)) {
        fail("'seconds' takes one number of seconds, 0 to " +
             std::to_string(static_cast<long>(kMaxScriptSeconds)));
      }
    } else if (name == "dump") {
      command.kind = PlayCommand::Kind::Dump;
      command.tree = w.size() == 2 && w[1] == "tree";
      if (w.size() != 1 && !command.tree) {
        fail("'dump' takes nothing or 'tree'");
      }
    } else if (name == "tap" || name == "click") {
      command.kind = name == "tap" ? PlayCommand::Kind::Tap : PlayCommand::Kind::Click;
      if (w.size() != 2) {
        fail("'" + std::string(name) + "' takes one object path");
      } else {
        command.path = std::string(w[1]);
      }
    } else if (name == "press" || name == "release") {
      command.kind = name == "press" ? PlayCommand::Kind::Press : PlayCommand::Kind::Release;
      if (w.size() != 3 || !parseCoordinate(w[1], command.x) || !parseCoordinate(w[2], command.y)) {
        fail("'" + std::string(name) + "' takes a screen point X Y in pixels");
      }
    } else if (name == "load") {
      command.kind = PlayCommand::Kind::Load;
      if (w.size() == 2 || (w.size() == 3 && w[2] == "additive")) {
        command.scene = std::string(w[1]);
        command.additive = w.size() == 3;
      } else {
        fail("'load' takes a scene name and optionally 'additive'");
      }
    } else if (name == "expect") {
      command.kind = PlayCommand::Kind::Expect;
      if (w.size() < 3) {
        fail("'expect' takes a snapshot key (as game.mapNo) and a JSON value");
      } else {
        command.path = std::string(w[1]);
        // The value is read from the line itself and not from the split words, so blanks inside a
        // JSON string survive. In `expect a.b "x  y"` the key starts at 7 and is 3 long, so the
        // value is read from 10 on. The subtraction holds because `w[1]` points into `line`, also
        // after an `at N`.
        const size_t valueAt = static_cast<size_t>(w[1].data() - line.data()) + w[1].size();
        // The last argument turns exceptions off: bad JSON comes back as a discarded value.
        command.expected = nlohmann::json::parse(line.substr(valueAt), nullptr, false);
        if (command.expected.is_discarded()) {
          fail("'expect " + command.path + "' takes a JSON value after the key");
        } else if (engine::nestsDeeperThan(command.expected, kMaxExpectDepth)) {
          // Printing or comparing it would take one call per level: it could overflow the
          // stack. No snapshot value nests that deep.
          fail("'expect " + command.path + "' takes a value nested at most " +
               std::to_string(kMaxExpectDepth) + " deep");
        }
      }
    } else if (name == "ad") {
      const std::string_view what = w.size() >= 2 ? w[1] : std::string_view();
      if (w.size() == 2 && (what == "watch" || what == "close")) {
        command.kind = what == "watch" ? PlayCommand::Kind::AdWatch : PlayCommand::Kind::AdClose;
      } else if (w.size() == 3 && what == "network" && (w[2] == "online" || w[2] == "offline")) {
        command.kind = PlayCommand::Kind::AdNetwork;
        command.flag = w[2] == "online";
      } else if (w.size() == 3 && what == "fill" && (w[2] == "on" || w[2] == "off")) {
        command.kind = PlayCommand::Kind::AdFill;
        command.flag = w[2] == "on";
      } else {
        fail("'ad' takes 'watch', 'close', 'network online|offline' or 'fill on|off'");
      }
    } else if (name == "key") {
      command.kind = PlayCommand::Kind::Key;
      const std::string_view key = w.size() == 2 ? w[1] : std::string_view();
      if (key == "escape" || key == "back") {
        command.key = engine::Key::Back;
      } else if (key == "enter" || key == "space") {
        command.key = engine::Key::Continue;
      } else {
        fail("'key' takes one key name: escape, back, enter or space");
      }
      command.path = std::string(key);
    } else {
      fail("unknown command '" + std::string(name) + "'");
    }
    // The test for an empty name lets a bare `at N` through, which takesFrameNumber() would
    // refuse.
    if (!script.error && command.atFrame >= 0 && !name.empty() && !takesFrameNumber(command.kind)) {
      fail("'at N' takes press, release, load, ad, dump or expect after it, not '" +
           std::string(name) + "'");
    }
    if (!script.error) {
      // `at N` waits for a frame and adds none if that frame has passed, hence the maximum. From
      // 100 planned frames, `at 90 press 1 2` leaves 100, `at 300` makes 300, and `frames 20` then
      // makes 320. The sum cannot overflow: both parts are at most kMaxScriptFrames, since a line
      // that broke its own bound never gets here.
      planned = std::max(planned, command.atFrame) + framesRun(command);
      if (planned > kMaxScriptFrames) {
        fail("the script runs past " + std::to_string(kMaxScriptFrames) +
             " frames (a day of game time at 60 frames a second) by this line");
      }
    }
    if (script.error) {
      script.commands.clear();
      return script;
    }
    script.commands.push_back(std::move(command));
  }
  return script;
}

}  // namespace platform
