#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioSource;
class Diagnostics;

/// The sound output a platform provides. The engine loads clips through it and tells it what
/// every audio source does; the backend makes (or, headless, records) the sound. Sources are
/// passed for the call only: identify them by address, never keep the reference, and drop
/// whatever is kept for a source when `sourceRemoved` names it. Install one with
/// `World::setAudio`; it must outlive the world.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// Loads the clip named by the resource path `path` (without extension; the backend picks
  /// the file, e.g. `<path>.ogg` then `<path>.wav`). Null when no file goes by that name or
  /// the path is not a safe resource path: that is not an error and is not reported. A file
  /// that exists but cannot be read as sound is reported to `diagnostics`.
  virtual std::shared_ptr<const AudioClip> loadClip(std::string_view path,
                                                    Diagnostics& diagnostics) = 0;

  /// `source`'s own voice starts `clip` from its beginning at the source's volume and loop
  /// setting, replacing whatever that voice played. Null `clip`: the voice falls silent (a
  /// play without a clip plays nothing). One-shots already sounding go on.
  virtual void sourcePlayed(const AudioSource& source, const AudioClip* clip) = 0;
  /// `clip` sounds once on `source` at `volume` (0..1), over whatever else it plays. The
  /// one-shot keeps that volume to its end.
  virtual void sourcePlayedOneShot(const AudioSource& source, const AudioClip& clip,
                                   float volume) = 0;
  /// Everything `source` sounds stops: its own voice and its one-shots.
  virtual void sourceStopped(const AudioSource& source) = 0;
  /// `source`'s volume is now `volume` (0..1); it applies to its own voice at once.
  virtual void sourceVolumeChanged(const AudioSource& source, float volume) = 0;
  /// `source` is being destroyed: its sound stops and the backend forgets it. Only the
  /// address may be used during this call.
  virtual void sourceRemoved(const AudioSource& source) = 0;
};

}  // namespace engine
