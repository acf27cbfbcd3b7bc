#include "engine/audio/audio_source.h"

#include "engine/audio/audio_backend.h"
#include "engine/component_registry.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace engine {

namespace {
// Game time is a sum of 1/60 s frames; the tolerance lets a clip of 0.5 s end after exactly
// 30 frames instead of one frame later by a rounding error.
constexpr double kTimeTolerance = 1e-9;

float clampVolume(float volume) {
  // Written so that not-a-number fails the first test and becomes 0.
  if (!(volume > 0.0f)) {
    return 0.0f;
  }
  return volume < 1.0f ? volume : 1.0f;
}
}  // namespace

AudioSource::~AudioSource() {
  if (told_ != nullptr) {
    told_->sourceRemoved(*this);
  }
}

void AudioSource::describeFields(FieldBinder<AudioSource>& fields) {
  fields.field("clip", &AudioSource::clipPath_)
      .field("loop", &AudioSource::loop_)
      .field("volume", &AudioSource::volume_)
      .field("playOnAwake", &AudioSource::playOnAwake_);
}

void AudioSource::awake() {
  volume_ = clampVolume(volume_);
  if (!clipPath_.empty()) {
    clip_ = loadAudioClip(world(), clipPath_);
  }
  if (playOnAwake_) {
    play();
  }
}

AudioBackend* AudioSource::backend() {
  AudioBackend* audio = world().audio();
  if (audio != nullptr) {
    told_ = audio;
  }
  return audio;
}

void AudioSource::setVolume(float volume) {
  const float clamped = clampVolume(volume);
  if (clamped == volume_) {
    return;
  }
  volume_ = clamped;
  if (AudioBackend* audio = backend()) {
    audio->sourceVolumeChanged(*this, volume_);
  }
}

void AudioSource::play() {
  playingClip_ = clip_;
  playingLoop_ = loop_;
  startSeconds_ = world().timeSeconds();
  if (AudioBackend* audio = backend()) {
    audio->sourcePlayed(*this, clip_.get());
  }
}

void AudioSource::playOneShot(const std::shared_ptr<const AudioClip>& clip) {
  if (clip == nullptr) {
    return;
  }
  if (AudioBackend* audio = backend()) {
    audio->sourcePlayedOneShot(*this, *clip, volume_);
  }
}

void AudioSource::stop() {
  playingClip_.reset();
  if (AudioBackend* audio = backend()) {
    audio->sourceStopped(*this);
  }
}

bool AudioSource::isPlaying() const {
  if (playingClip_ == nullptr) {
    return false;
  }
  if (playingLoop_) {
    return true;
  }
  return world().timeSeconds() < startSeconds_ + playingClip_->lengthSeconds() - kTimeTolerance;
}

namespace {

// The files the backends look for, in the order they try them.
constexpr std::string_view kSoundExtensions[] = {".ogg", ".wav"};

// A sound the content names and no file gives: said once per path, since the same effect is
// asked for at every tap.
void reportMissingSound(World& world, std::string_view path) {
  const Resources& resources = world.resources();
  if (!Resources::isSafePath(path)) {
    world.diagnostics().reportOnce(std::string(path), "not a resource path; it plays nothing");
    return;
  }
  std::string why = "no sound file:";
  for (std::string_view extension : kSoundExtensions) {
    std::string file(path);
    file += extension;
    why += (extension == kSoundExtensions[0] ? " " : ", ") + file + " " +
           resources.whyUnreadable(file);
  }
  world.diagnostics().reportOnce(std::string(path), why + "; it plays nothing");
}

}  // namespace

std::shared_ptr<const AudioClip> loadAudioClip(World& world, std::string_view path) {
  AudioBackend* audio = world.audio();
  if (audio == nullptr) {
    return nullptr;
  }
  std::shared_ptr<const AudioClip> clip = audio->loadClip(path, world.diagnostics());
  // A path ending in '/' names a folder on purpose: a channel that holds no clip.
  if (!clip && !path.empty() && path.back() != '/') {
    reportMissingSound(world, path);
  }
  return clip;
}

void registerAudioComponents(ComponentRegistry& registry) {
  registry.add<AudioSource>("AudioSource");
}

}  // namespace engine
