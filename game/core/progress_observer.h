#pragma once

namespace game {

/// Told of the game's progress as it happens, for tools that watch a game play (the solver
/// counts what the content reaches). The application root holds one or none; the game never
/// depends on what it does.
class ProgressObserver {
 public:
  virtual ~ProgressObserver() = default;

  /// Event `eventNo` in state `eventCount` started its action; `scripted` when the action
  /// script has an entry for the pair.
  virtual void actionStarted(int eventNo, int eventCount, bool scripted) = 0;
  /// A solved puzzle runs its reward event `rewardEventNo`.
  virtual void puzzleSolved(int rewardEventNo) = 0;
};

}  // namespace game
