#pragma once

#include <string>
#include <utility>

namespace engine {

/// A loaded sound: the resource path it was loaded by (without extension,
/// "MusicFile/Bgm/ha_bgm1") and its length. Clips are shared between the sources that hold
/// them and the backend that made them; they never change once made.
class AudioClip {
 public:
  AudioClip(std::string path, double lengthSeconds)
      : path_(std::move(path)), lengthSeconds_(lengthSeconds) {}

  /// The resource path, without extension.
  const std::string& path() const { return path_; }
  /// How long one play of the clip lasts, in seconds of game time; 0 for a file whose length
  /// could not be read.
  double lengthSeconds() const { return lengthSeconds_; }

 private:
  std::string path_;
  double lengthSeconds_;
};

}  // namespace engine
