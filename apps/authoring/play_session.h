#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animation_player.h"
#include "engine/audio/audio_backend.h"
#include "engine/content_cache.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"

namespace game {
class GameUICommon;
class EventSpriteCommon;
class MapCommonBase;
class MessageSceneCommon;
class MyAppCommon;
}  // namespace game

namespace authoring {

/// Sound that is only listened to: clips are loaded (and their files checked) as in a headless
/// run, and every clip that starts sounding is remembered by its path. Nothing is logged per
/// play, so a long exploration keeps a constant size.
class ListeningAudio final : public engine::AudioBackend {
 public:
  explicit ListeningAudio(const engine::FileSystem& files) : loader_(files) {}

  std::shared_ptr<const engine::AudioClip> loadClip(std::string_view path,
                                                    engine::Diagnostics& diagnostics) override {
    if (shared_ != nullptr) {
      if (auto found = shared_->sounds.find(path); found != shared_->sounds.end()) {
        return found->second;
      }
    }
    std::shared_ptr<const engine::AudioClip> clip = loader_.loadClip(path, diagnostics);
    if (shared_ != nullptr && clip != nullptr) {
      shared_->sounds.emplace(std::string(path), clip);
    }
    return clip;
  }
  /// Clips loaded once are taken from `shared` and kept there (see `engine::ContentCache`).
  void share(engine::ContentCache* shared) { shared_ = shared; }
  void sourcePlayed(const engine::AudioSource&, const engine::AudioClip* clip) override {
    if (clip != nullptr) {
      heard_.insert(clip->path());
      ++plays_;
    }
  }
  void sourcePlayedOneShot(const engine::AudioSource&, const engine::AudioClip& clip,
                           float) override {
    heard_.insert(clip.path());
    ++plays_;
  }
  void sourceStopped(const engine::AudioSource&) override {}
  void sourceVolumeChanged(const engine::AudioSource&, float) override {}
  void sourceRemoved(const engine::AudioSource&) override {}

  /// The resource paths of every clip that has sounded.
  const std::set<std::string>& heard() const { return heard_; }
  /// How many times a clip has started sounding.
  std::uint64_t plays() const { return plays_; }

 private:
  platform::HeadlessAudio loader_;
  engine::ContentCache* shared_ = nullptr;
  std::set<std::string> heard_;
  std::uint64_t plays_ = 0;
};

/// One run of the real game, headless and in process, driven the way a play script drives it:
/// presses and releases through the engine's input, one frame each, at the fixed 1/60 s step.
/// It writes down what it does as play script lines, so that a way found here can be played
/// again by `merivane --headless --script`.
class PlaySession {
 public:
  /// A game over the content in `resourcesDir`, with a store in memory that holds
  /// `storedRecord` under the saved game's key when one is given. The home screen is loaded.
  /// With `shared`, the scenes, clips and sounds parsed by earlier sessions are taken from it
  /// and what this one parses is kept there.
  PlaySession(const std::string& resourcesDir, const std::optional<std::string>& storedRecord,
              std::shared_ptr<engine::ContentCache> shared = nullptr);
  ~PlaySession();

  engine::World& world() { return *world_; }
  engine::KeyValueStore& store() { return platform_.store(); }
  ListeningAudio& audio() { return audio_; }

  /// One frame at the fixed step; counted towards the next written line.
  void frame();
  /// Presses and releases where `object`'s collider shows (two frames), as `tap PATH` does.
  /// False, with `why`, when a player could not tap it there.
  bool tap(engine::GameObject& object, std::string& why);
  /// Presses and releases on the centre of a UI element (two frames), as `click PATH` does.
  bool click(engine::GameObject& object, std::string& why);

  /// How a run of frames up to rest ended.
  enum class Rest { AtRest, NormalEnding, TrueEnding, Stuck };
  /// Runs frames until the game is at rest (`atRest` in two frames in a row), every message
  /// read to its end by tapping on, until the ending screen is up, or `limitFrames` frames
  /// have run (stuck).
  Rest rest(long limitFrames);
  /// The game screen on a map in status 0, no message up, no event object's action running,
  /// and no clip on an event object or the camera still on its way to its last frame.
  bool atRest() const;
  /// Told of every message shown (its event and dialogue id) while `rest` reads it.
  std::function<void(int eventNo, int idNo)> onMessage;
  /// Told when a message cannot be tapped on (the overlay is then closed by its own handler).
  std::function<void(const std::string& fault)> onFault;

  /// The script lines written since the last `takeLines()`, with the frames run between them
  /// (`frames N`) — the last run of frames included.
  std::vector<std::string> takeLines();
  /// How many lines are written since the last `takeLines()` (the run of frames since the
  /// last line not counted).
  std::size_t lineCount() const { return lines_.size(); }

  /// The live game screen, its current map root, the application root; null when absent.
  game::GameUICommon* screen() const;
  game::MapCommonBase* mapRoot() const;
  game::MyAppCommon* root() const;
  /// Whether a scene of that name is loaded.
  bool sceneLoaded(std::string_view name) const;
  /// The map number of the loaded map root's scene ("Map7Scene" gives 7); 0 for none.
  int loadedMapNo() const;

 private:
  void flushFrames();
  // Taps on the message shown, if one is: true when it did.
  bool readMessage();
  // Writes `line`, then presses at `point` for one frame and releases for the next.
  void pressAndRelease(std::string line, engine::Vec2 point);

  platform::HeadlessPlatform platform_;
  ListeningAudio audio_;
  std::unique_ptr<engine::World> world_;
  std::vector<std::string> lines_;
  long pendingFrames_ = 0;
  // The message overlays of the message scenes loaded (by their handles), and the area a tap
  // goes on at: looked for once each time a message scene loads.
  std::vector<int> overlayScenes_;
  std::vector<engine::Ref<game::MessageSceneCommon>> overlays_;
  engine::Ref<engine::GameObject> touchArea_;
  // The map `atRest` last looked at, and its event objects' actions and players.
  mutable engine::Ref<game::MapCommonBase> restMap_;
  mutable std::vector<
      std::pair<engine::Ref<game::EventSpriteCommon>, engine::Ref<engine::AnimationPlayer>>>
      restParts_;
};

/// The first UI element with a button bound to `handler`, or null.
engine::GameObject* buttonBoundTo(engine::World& world, std::string_view handler);

}  // namespace authoring
