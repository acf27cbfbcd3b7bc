#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/component.h"

namespace engine {

class AudioBackend;
class ComponentRegistry;
class World;
template <class T>
class FieldBinder;

/// A sound emitter on a game object: one clip of its own (its voice) with a loop flag and a
/// volume, plus any number of overlapping one-shots. Time is game time
/// (`World::timeSeconds`); what is heard is up to the world's `AudioBackend`, which is told of
/// every play, one-shot, stop and volume change. Without a backend clips load as none and
/// nothing sounds, but the source keeps its state all the same.
///
/// Scene files name it "AudioSource" with the fields `clip` (a resource path without
/// extension, loaded when the source wakes), `loop`, `volume` and `playOnAwake`.
class AudioSource final : public Component {
 public:
  ~AudioSource() override;

  static void describeFields(FieldBinder<AudioSource>& fields);

  /// The clip `play()` starts; null for none. Shared with the backend and other sources.
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  /// Sets the clip for the next `play()`. A voice already playing goes on with the clip it
  /// started with.
  void setClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }

  /// Whether `play()` repeats the clip until `stop()`. Read when the voice starts; off by
  /// default.
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }

  /// Volume, 0 (silent) to 1 (full); 1 by default.
  float volume() const { return volume_; }
  /// Sets the volume, clamped to 0..1 (not a number counts as 0). It applies to the voice at
  /// once; one-shots keep the volume they started with.
  void setVolume(float volume);

  /// Starts the clip from its beginning on the voice, replacing what the voice played. With
  /// no clip the voice falls silent and the source does not play. One-shots go on.
  void play();
  /// Sounds `clip` once over whatever plays, at the source's volume at this moment. Changes
  /// neither the source's clip nor `isPlaying()`. A null clip sounds nothing.
  void playOneShot(const std::shared_ptr<const AudioClip>& clip);
  /// Stops everything the source sounds: the voice and its one-shots.
  void stop();

  /// True from `play()` of a clip until `stop()`, another `play()` without a clip, or the end
  /// of the clip in game time (never, while looping). One-shots do not count.
  bool isPlaying() const;
  /// The clip the voice plays while `isPlaying()`, otherwise null.
  const AudioClip* playingClip() const { return isPlaying() ? playingClip_.get() : nullptr; }

 protected:
  void awake() override;

 private:
  AudioBackend* backend();

  std::shared_ptr<const AudioClip> clip_;
  std::string clipPath_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool playOnAwake_ = false;

  std::shared_ptr<const AudioClip> playingClip_;
  bool playingLoop_ = false;
  double startSeconds_ = 0.0;
  // The backend this source has told anything, so that it hears of the source's end.
  AudioBackend* told_ = nullptr;
};

/// Loads the clip at the resource path `path` (without extension) through the world's audio
/// backend. Null when the world has no backend or no file goes by that name.
std::shared_ptr<const AudioClip> loadAudioClip(World& world, std::string_view path);

/// Registers the audio component types under the names scene files use ("AudioSource").
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace engine
