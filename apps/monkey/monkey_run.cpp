/*
 * Plays the game with random commands drawn from a seed and stops at the first fault: a diagnostic
 * in the world, or a game status that stays 1 too long with nothing running. Each turn picks a
 * command, records it as a play script line, applies it and steps the frames it takes. The status
 * is observed after each step, and failed() is asked after each command. The random draws decide
 * the run, so adding, removing or reordering one changes what an existing seed plays.
 */
#include "apps/monkey/monkey_run.h"

#include <array>
#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "apps/merivane/headless_run.h"
#include "apps/monkey/status_watch.h"
#include "engine/animation/animation_player.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/world.h"
#include "game/core/defines_common.h"
#include "game/game_ui/game_ui_common.h"

namespace app {

namespace {

// The scenes that wait for the player (or the viewer) while they are up.
constexpr std::array<std::string_view, 5> kWaitingScenes = {
    "MessageScene", "MessageStoryScene", "HintAlertScene", "HintScene", "AlertScene"};

// Commands kept for the fault report.
constexpr std::size_t kRecentCommands = 40;

// A small, fully specified generator (SplitMix64), so a seed means the same run everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    // The state moves by a fixed odd step, so it passes through all 2^64 values before repeating,
    // whatever the seed. Unsigned overflow wraps by definition, and the mixing below works on a
    // copy.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// 0 to `n` - 1.
  std::uint64_t below(std::uint64_t n) { return next() % n; }

 private:
  std::uint64_t state_;
};

class Monkey {
 public:
  Monkey(const MonkeyOptions& options, std::ostream& out, std::ostream& err)
      : options_(options),
        out_(out),
        err_(err),
        platform_(options.platform),
        world_(platform_.files(), platform_.store(), platform_.services()),
        random_(options.seed) {}

  int run() {
    prepareHeadlessWorld(world_, platform_, err_);
    startHeadlessGame(world_);
    // Starting the game can already raise a fault, which is then reported as command 0.
    if (failed()) {
      return 1;
    }
    // Counts commands, not frames: a single gap may step as many as 600 frames. Counting from 1
    // lets the report use the number as it is.
    for (event_ = 1; event_ <= options_.events; ++event_) {
      playOne();
      if (failed()) {
        return 1;
      }
      // The first test keeps 0 from reaching the modulo. With 1000, snapshots follow commands
      // 1000, 2000 and so on, and they are built even when they are not printed.
      if (options_.snapshotEvery > 0 && event_ % options_.snapshotEvery == 0) {
        const std::string line =
            headlessSnapshot(world_, platform_)
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (options_.printSnapshots) {
          out_ << line << "\n";
          out_.flush();
        }
      }
    }
    return 0;
  }

 private:
  void playOne() {
    // Out of 100 rolls, 0 to 59 use the pointer, 60 to 91 let time pass, 92 to 96 act on an
    // advertisement and 97 to 99 change the network.
    const std::uint64_t roll = random_.below(100);
    if (roll < 60) {
      pointer();
    } else if (roll < 92) {
      gap();
    } else if (roll < 97) {
      viewer();
    } else {
      network();
    }
  }

  void pointer() {
    // Both sides must be at least 1, since below() divides by its argument.
    const engine::Vec2 screen = world_.screenSize();
    // A press picks a new spot and draws no number for the choice. A release moves to a new spot 3
    // times in 10, which makes a drag, and otherwise lets go where the press was.
    if (!pressed_ || random_.below(10) < 3) {
      // Anywhere on the screen, whole pixels so that the script line replays it exactly.
      at_ = {static_cast<float>(random_.below(static_cast<std::uint64_t>(screen.x))),
             static_cast<float>(random_.below(static_cast<std::uint64_t>(screen.y)))};
    }
    // Presses and releases strictly alternate, so the pointer is never pressed twice in a row.
    const bool press = !pressed_;
    pressed_ = press;
    // Recorded before it acts, so a command that causes a fault is in the report's list.
    record(std::string(press ? "press " : "release ") + std::to_string(static_cast<int>(at_.x)) +
           " " + std::to_string(static_cast<int>(at_.y)));
    world_.input().queue(
        {press ? engine::PointerEvent::Kind::Press : engine::PointerEvent::Kind::Release, at_});
    // One frame per press or release, matching the frame that a script line without `at` takes.
    frame();
  }

  void gap() {
    const std::uint64_t kind = random_.below(100);
    // 80 in 100 gaps last 0 to 10 frames, 18 last 10 to 120 and 2 last 120 to 600. The long ones
    // give slow sequences time to finish.
    const std::uint64_t frames = kind < 80   ? random_.below(11)
                                 : kind < 98 ? 10 + random_.below(111)
                                             : 120 + random_.below(481);
    record("frames " + std::to_string(frames));
    // Stops at a fault, so the report gives the frame where it appeared, not the end of the gap. A
    // gap of 0 frames is recorded but steps nothing.
    for (std::uint64_t i = 0; i < frames && !failed(); ++i) {
      frame();
    }
  }

  void viewer() {
    // With no advertisement showing, watch or close would have nothing to act on, and a replayed
    // script would fail on that line, so time passes instead.
    if (platform_.ads().showingId() == 0) {
      gap();
      return;
    }
    const bool watch = random_.below(2) == 0;
    record(watch ? "ad watch" : "ad close");
    if (watch) {
      platform_.ads().watchToReward();
    } else {
      platform_.ads().closeShown();
    }
    frame();
  }

  void network() {
    // On in two of three draws, so the network spends more time working than not. No frame is
    // stepped here, and the change shows in the frames of later commands.
    const bool on = random_.below(3) != 0;
    if (random_.below(2) == 0) {
      record(std::string("ad network ") + (on ? "online" : "offline"));
      platform_.ads().setOnline(on);
    } else {
      record(std::string("ad fill ") + (on ? "on" : "off"));
      platform_.ads().setFill(on);
    }
  }

  void frame() {
    world_.step(platform::kHeadlessFrameSeconds);
    watchStatus();
  }

  // Whether anything is under way that may still set the status back to 0.
  bool somethingRuns() {
    // A pending routine or a shown advertisement settles the question without walking the scenes
    // and components.
    if (world_.pendingRoutines() > 0 || platform_.ads().showingId() != 0) {
      return true;
    }
    for (const engine::LoadedScene& scene : world_.loadedScenes()) {
      for (std::string_view waiting : kWaitingScenes) {
        if (scene.name == waiting) {
          return true;
        }
      }
    }
    // The two lists are members so that their memory is reused from frame to frame, which is why
    // they must be emptied before each search.
    players_.clear();
    world_.findComponents(players_);
    for (const engine::AnimationPlayer* player : players_) {
      // A player that is disabled or sits on an inactive object does not count, even if it still
      // says it is playing.
      if (player->enabled() && player->gameObject().activeInHierarchy() && player->isPlaying()) {
        return true;
      }
    }
    animators_.clear();
    world_.findComponents(animators_);
    for (const engine::Animator* animator : animators_) {
      if (animator->enabled() && animator->gameObject().activeInHierarchy() &&
          animator->isPlaying()) {
        return true;
      }
    }
    return false;
  }

  void watchStatus() {
    // May be null, which counts as a status other than 1.
    const game::GameUICommon* ui = game::GameUICommon::of(world_);
    const bool statusOne =
        ui != nullptr && ui->gameStatus() == game::DefinesCommon::STAT_GAME_EVENT;
    // Only asked when it matters: the walk over the animations is the costly part.
    status_.observe(world_.timeSeconds(), statusOne, statusOne && somethingRuns());
  }

  void record(std::string command) {
    // The script is written first, because the push below moves the text out of `command`.
    if (options_.script != nullptr) {
      *options_.script << command << "\n";
    }
    recent_.push_back(std::move(command));
    // Holds the list at 40: the 41st command pushes out the oldest.
    if (recent_.size() > kRecentCommands) {
      recent_.pop_front();
    }
  }

  bool failed() {
    // The report is printed once. After a fault inside a gap, both the gap's loop and run() ask
    // again and get true without a second report.
    if (reported_) {
      return true;
    }
    const auto& diagnostics = world_.diagnostics().entries();
    if (diagnostics.empty() && !status_.stuck()) {
      return false;
    }
    reported_ = true;
    err_ << "merivane-monkey: seed " << options_.seed << ", command " << event_ << " of "
         << options_.events << ", frame " << world_.frameCount() << ": ";
    // When both faults are present, the diagnostic is the one reported.
    if (!diagnostics.empty()) {
      err_ << "a diagnostic: " << diagnostics.front().where << ": " << diagnostics.front().what
           << "\n";
    } else {
      err_ << "the game status stayed 1 for " << kStuckSeconds
           << " s of game time with nothing running\n";
    }
    err_ << "merivane-monkey: the last commands (a play script; the whole run replays with the "
            "same seed):\n";
    for (const std::string& command : recent_) {
      err_ << command << "\n";
    }
    return true;
  }

  // Held by reference, like the two streams, so the caller's objects must outlive the run.
  const MonkeyOptions& options_;
  std::ostream& out_;
  std::ostream& err_;
  // Must stay declared before world_, which is built from its files, store and services. Members
  // are initialised in order of declaration and destroyed in reverse.
  platform::HeadlessPlatform platform_;
  engine::World world_;
  Random random_;
  std::uint64_t event_ = 0;
  bool pressed_ = false;
  engine::Vec2 at_;
  StatusWatch status_{kStuckSeconds};
  bool reported_ = false;
  std::deque<std::string> recent_;
  std::vector<engine::AnimationPlayer*> players_;
  std::vector<engine::Animator*> animators_;
};

}  // namespace

int runMonkey(const MonkeyOptions& options, std::ostream& out, std::ostream& err) {
  Monkey monkey(options, out, err);
  return monkey.run();
}

}  // namespace app
