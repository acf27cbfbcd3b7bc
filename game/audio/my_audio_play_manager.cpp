/*
 * Plays music on six channels that fade into one another, and sound effects on two further
 * sources, all of them components of one object. awake claims the shared instance and creates the
 * sources; playBackMusic and stopBackMusic then only set a fade up, and update carries it out step
 * by step. bgmFlag is the sound switch: while it is off the fades stand still and music requests
 * are dropped, whereas effects still play at volume 0.
 */
#include "game/audio/my_audio_play_manager.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/handlers.h"
#include "engine/world.h"

namespace game {

namespace {

// Channel numbers run from 1 to 6 and index the table below as number minus one, so this must
// match the number of its rows.
constexpr int kBgmChannels = 6;
// Applied once per update, not per second: a full fade takes about 1 / 0.02 = 50 updates, and its
// duration follows the frame rate.
constexpr float kFadeStep = 0.02f;
constexpr float kEffectVolume = 0.9f;
constexpr float kMaxBgmVol = 1.0f;
constexpr std::string_view kEventSePath = "MusicFile/EventSe/e_se";
constexpr std::string_view kMenuSePath = "MusicFile/MenuSe/menu";

/// What each music channel holds from creation on.
struct BgmChannel {
  engine::Ref<engine::AudioSource> MyAudioPlayManager::*source;
  std::string_view clipPath;
  bool loop;
};

// Channels 3 to 6 are given the folder itself, which names no track: they take part in every
// fade and stop but hold no clip.
constexpr BgmChannel kBgmChannelTable[kBgmChannels] = {
    {&MyAudioPlayManager::BGMsource1, "MusicFile/Bgm/ha_bgm1", true},
    {&MyAudioPlayManager::BGMsource2, "MusicFile/Bgm/ha_bgm2", false},
    {&MyAudioPlayManager::BGMsource3, "MusicFile/Bgm/", false},
    {&MyAudioPlayManager::BGMsource4, "MusicFile/Bgm/", false},
    {&MyAudioPlayManager::BGMsource5, "MusicFile/Bgm/", false},
    {&MyAudioPlayManager::BGMsource6, "MusicFile/Bgm/", false},
};

// The number is appended without padding, so event sound 12 is "MusicFile/EventSe/e_se12".
std::string numberedPath(std::string_view prefix, int number) {
  std::string path(prefix);
  path += std::to_string(number);
  return path;
}

}  // namespace

engine::Ref<MyAudioPlayManager> MyAudioPlayManager::m_instance;

std::string MyAudioPlayManager::eventSoundPath(int number) {
  return numberedPath(kEventSePath, number);
}

std::string MyAudioPlayManager::menuSoundPath(int number) {
  return numberedPath(kMenuSePath, number);
}

// Empty for numbers outside 1 to 6 and for channels whose path is just the folder: 1 gives
// "MusicFile/Bgm/ha_bgm1", 3 gives an empty string.
std::string MyAudioPlayManager::musicPath(int number) {
  if (number < 1 || number > kBgmChannels) {
    return {};
  }
  const std::string_view path = kBgmChannelTable[number - 1].clipPath;
  return path.back() == '/' ? std::string() : std::string(path);
}

// The strings are the names under which the methods are bound. The last one differs from its
// method: "volOnOffChange" runs toggleSound.
const engine::HandlerTable* MyAudioPlayManager::handlerTable() const {
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&MyAudioPlayManager::playBackMusic>("playBackMusic"),
      engine::bindHandler<&MyAudioPlayManager::stopBackMusic>("stopBackMusic"),
      engine::bindHandler<&MyAudioPlayManager::playSe>("playSe"),
      engine::bindHandler<&MyAudioPlayManager::playSe2>("playSe2"),
      engine::bindHandler<&MyAudioPlayManager::playMenuSe>("playMenuSe"),
      engine::bindHandler<&MyAudioPlayManager::stopSe>("stopSe"),
      engine::bindHandler<&MyAudioPlayManager::toggleSound>("volOnOffChange"),
  };
  static constexpr engine::HandlerTable kTable{kEntries, nullptr};
  return &kTable;
}

void MyAudioPlayManager::awake() {
  // The first component to wake becomes the instance; a later one leaves here without creating any
  // sources.
  if (m_instance) {
    return;
  }
  m_instance = engine::Ref<MyAudioPlayManager>(this);

  engine::World& world = this->world();
  engine::GameObject& object = gameObject();
  for (const BgmChannel& channel : kBgmChannelTable) {
    engine::AudioSource& source = object.addComponent<engine::AudioSource>();
    source.setLoop(channel.loop);
    source.setClip(engine::loadAudioClip(world, channel.clipPath));
    this->*channel.source = engine::Ref<engine::AudioSource>(&source);
  }
  SEsource = engine::Ref<engine::AudioSource>(&object.addComponent<engine::AudioSource>());
  SE_menu_source = engine::Ref<engine::AudioSource>(&object.addComponent<engine::AudioSource>());

  maxBgmVol = kMaxBgmVol;
  // Number 0 stands for no music, and bgmSource answers it with null.
  playBgmNo = 0;
  fadeinbgmVolume = 0.0f;
  fadeoutbgmVolume = 1.0f;
  // Has to follow the creation of both effect sources, since it skips those that are not set.
  setEffectVolumes(kEffectVolume);
  bgmFlag = true;
}

void MyAudioPlayManager::update() {
  // With the sound off both fades pause where they are, and go on from there once it is switched
  // on again.
  if (!live() || !bgmFlag) {
    return;
  }
  if (fadeinbgmVolume < maxBgmVol) {
    fadeinbgmVolume += kFadeStep;
  }
  // Set every frame, also once the fade has ended.
  if (engine::AudioSource* playing = bgmSource(playBgmNo)) {
    playing->setVolume(fadeinbgmVolume);
  }

  if (!(fadeoutbgmVolume > 0.0f)) {
    return;
  }
  fadeoutbgmVolume -= kFadeStep;
  if (engine::AudioSource* fading = bgmSource(stopBgmNo)) {
    fading->setVolume(fadeoutbgmVolume);
  }
  // Only on the frame the fade-out crosses 0: from then on the test above stops here.
  if (fadeoutbgmVolume <= 0.0f) {
    // Stops every channel but the current one, not just stopBgmNo. After a quick change from 1 to
    // 2 to 3, stopBgmNo is 2 and channel 1 is no longer faded by anything; this loop is what ends
    // it.
    for (int no = 1; no <= kBgmChannels; ++no) {
      engine::AudioSource* source = bgmSource(no);
      if (no != playBgmNo && source != nullptr) {
        source->stop();
      }
    }
  }
}

// Null for a number outside 1 to 6, 0 included, so callers can pass playBgmNo or stopBgmNo
// unchecked.
engine::AudioSource* MyAudioPlayManager::bgmSource(int no) const {
  if (no < 1 || no > kBgmChannels) {
    return nullptr;
  }
  return (this->*kBgmChannelTable[no - 1].source).get();
}

void MyAudioPlayManager::setEffectVolumes(float volume) {
  for (engine::AudioSource* source : {SEsource.get(), SE_menu_source.get()}) {
    if (source != nullptr) {
      source->setVolume(volume);
    }
  }
}

void MyAudioPlayManager::playBackMusic(int b_No) {
  // Asking for the track already playing does nothing, so it is not restarted. A request made
  // while the sound is off is not remembered for later.
  if (!live() || b_No == 0 || !bgmFlag || b_No == playBgmNo) {
    return;
  }
  // The old number must be saved before playBgmNo is overwritten, or the fade-out would work on
  // the new track.
  stopBgmNo = playBgmNo;
  playBgmNo = b_No;
  fadeinbgmVolume = 0.0f;
  fadeoutbgmVolume = maxBgmVol;
  if (engine::AudioSource* source = bgmSource(b_No)) {
    // Silenced before it starts, so the track is not heard at an earlier volume until the next
    // update raises it.
    source->setVolume(0.0f);
    source->play();
  }
}

void MyAudioPlayManager::stopBackMusic() {
  if (!live() || !bgmFlag) {
    return;
  }
  stopBgmNo = playBgmNo;
  // With no current track, the end of the fade-out stops all six channels, and the same track can
  // be requested again.
  playBgmNo = 0;
  fadeoutbgmVolume = maxBgmVol;
}

// Does not test bgmFlag: with the sound off the effect still plays, on a source whose volume is 0.
void MyAudioPlayManager::playSe(int s_No) {
  engine::AudioSource* source = SEsource.get();
  if (!live() || s_No == 0 || source == nullptr) {
    return;
  }
  source->playOneShot(engine::loadAudioClip(world(), numberedPath(kEventSePath, s_No)));
}

// Uses the same source and clips as playSe, but replaces the source's own clip and plays that.
void MyAudioPlayManager::playSe2(int s_No) {
  engine::AudioSource* source = SEsource.get();
  if (!live() || s_No == 0 || source == nullptr) {
    return;
  }
  source->setClip(engine::loadAudioClip(world(), numberedPath(kEventSePath, s_No)));
  source->play();
}

// Menu sounds have their own source, so stopSe and event sounds do not cut them off.
void MyAudioPlayManager::playMenuSe(int s_No) {
  engine::AudioSource* source = SE_menu_source.get();
  if (!live() || s_No == 0 || source == nullptr) {
    return;
  }
  source->setClip(engine::loadAudioClip(world(), numberedPath(kMenuSePath, s_No)));
  source->play();
}

void MyAudioPlayManager::stopSe() {
  engine::AudioSource* source = SEsource.get();
  if (!live() || !bgmFlag || source == nullptr) {
    return;
  }
  source->stop();
}

// Returns the state after the switch, or the unchanged one when live() is false.
bool MyAudioPlayManager::volOnOffChange() {
  if (!live()) {
    return bgmFlag;
  }
  bgmFlag = !bgmFlag;
  const float effects = bgmFlag ? kEffectVolume : 0.0f;
  const float music = bgmFlag ? 1.0f : 0.0f;
  setEffectVolumes(effects);
  // Only volumes change and no source is stopped, so the music runs on silently. After switching
  // on, the next update sets the current channel back to its fade volume.
  for (int no = 1; no <= kBgmChannels; ++no) {
    if (engine::AudioSource* source = bgmSource(no)) {
      source->setVolume(music);
    }
  }
  return bgmFlag;
}

}  // namespace game
