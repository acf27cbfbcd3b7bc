/*
 * Feeds a parsed play script into a loop that something else owns. Each beforeFrame call first
 * settles what an earlier command left open (a release, a frame count or a deadline), then carries
 * out commands until one claims the coming frame. After true the caller must step the world once,
 * because the waits are measured on its frame count and clock. After false, failed() tells a
 * broken step from the script's end.
 */
#include "apps/merivane/script_player.h"

#include <ostream>

#include "engine/input.h"
#include "engine/world.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/headless/script_targets.h"

namespace app {

bool ScriptPlayer::parse(const std::optional<std::string>& text,
                         std::optional<ScriptPlayer>& player, std::ostream& err) {
  if (!text) {
    return true;
  }
  platform::PlayScript parsed = platform::parsePlayScript(*text);
  if (parsed.error) {
    err << "merivane: " << parsed.error->describe() << "\n";
    return false;
  }
  player.emplace(std::move(parsed.commands));
  return true;
}

bool ScriptPlayer::beforeFrame(engine::World& world, std::ostream& err) {
  // Second half of a tap or click. The press went out in the call before, and the release at the
  // same point takes this frame.
  if (releasePending_) {
    releasePending_ = false;
    world.input().release(releaseAt_);
    return true;
  }
  if (framesLeft_ > 0) {
    --framesLeft_;
    return true;
  }
  // A negative until_ means that no `seconds` wait is running.
  if (until_ >= 0.0) {
    if (world.timeSeconds() < until_) {
      return true;
    }
    until_ = -1.0;
  }
  while (next_ < commands_.size()) {
    const platform::PlayCommand& command = commands_[next_];
    if (command.atFrame >= 0) {
      const auto at = static_cast<std::uint64_t>(command.atFrame);
      // next_ has not moved yet, so the next call looks at this same command again.
      if (world.frameCount() < at) {
        return true;
      }
      // The wanted frame is gone, for instance `at 10` once 12 frames have run, so the command can
      // no longer act on time and the script fails.
      if (world.frameCount() > at) {
        err << "merivane: script line " << command.line << ": at " << command.atFrame << ": "
            << world.frameCount() << " frames have already run\n";
        failed_ = true;
        return false;
      }
    }
    ++next_;
    // With `at`, what a command queues shares the coming frame with what follows it.
    const bool ownFrame = command.atFrame < 0;
    using Kind = platform::PlayCommand::Kind;
    // A `continue` in these cases goes on with the while loop, so the next command is carried out
    // within the same call. Returning true ends the call and spends a frame.
    switch (command.kind) {
      case Kind::Dump:
      case Kind::Expect:
      case Kind::At:
        continue;
      case Kind::Frames:
        if (command.frames == 0) {
          continue;
        }
        // The frame this call returns for is the first one. `frames 3` leaves 2, and the next two
        // calls use those up.
        framesLeft_ = command.frames - 1;
        return true;
      case Kind::Seconds:
        // The small slack keeps rounding in the clock from costing an extra frame. `seconds 0`
        // gives a deadline already passed, so it takes no frame.
        until_ = world.timeSeconds() + command.seconds - 1e-9;
        if (world.timeSeconds() >= until_) {
          until_ = -1.0;
          continue;
        }
        return true;
      case Kind::Tap:
      case Kind::Click: {
        engine::Vec2 point;
        std::string error;
        if (!platform::commandPoint(world, command, point, error)) {
          err << "merivane: " << error << "\n";
          failed_ = true;
          return false;
        }
        // A tap spends a frame even after `at`, since the release must wait for the next call.
        world.input().press(point);
        releasePending_ = true;
        releaseAt_ = point;
        return true;
      }
      case Kind::Press:
        world.input().press({command.x, command.y});
        if (!ownFrame) {
          continue;
        }
        return true;
      case Kind::Key:
        world.input().pressKey(command.key);
        return true;
      case Kind::Release:
        world.input().release({command.x, command.y});
        if (!ownFrame) {
          continue;
        }
        return true;
      case Kind::Load:
        world.loadScene(command.scene,
                        command.additive ? engine::LoadMode::Additive : engine::LoadMode::Single);
        if (!ownFrame) {
          continue;
        }
        return true;
      case Kind::AdWatch:
      case Kind::AdClose:
      case Kind::AdNetwork:
      case Kind::AdFill: {
        // The cast gives null when the world's ads are not the simulated network. The network and
        // fill commands then do nothing, while watch and close fail the script.
        auto* network = dynamic_cast<platform::SimulatedAdNetwork*>(world.ads());
        const bool watch = command.kind == Kind::AdWatch;
        if (command.kind == Kind::AdNetwork || command.kind == Kind::AdFill) {
          if (network != nullptr) {
            command.kind == Kind::AdNetwork ? network->setOnline(command.flag)
                                            : network->setFill(command.flag);
          }
          continue;
        }
        if (network == nullptr || !(watch ? network->watchToReward() : network->closeShown())) {
          err << "merivane: script line " << command.line << ": ad " << (watch ? "watch" : "close")
              << ": no advertisement is on screen\n";
          failed_ = true;
          return false;
        }
        if (!ownFrame) {
          continue;
        }
        return true;
      }
    }
  }
  return false;
}

}  // namespace app
