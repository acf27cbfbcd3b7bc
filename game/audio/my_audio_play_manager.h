#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace game {

/// The one sound component of the run: six music channels with a frame-by-frame cross-fade,
/// an event-effect channel, a menu-effect channel, and the sound on/off switch. Everything
/// else reaches it through `m_instance` and passes plain numbers; 0 always means no sound.
///
/// It sets itself up when created (`awake`), adding its eight audio sources to its own object,
/// which must be one that survives scene loads (it does nothing to survive on its own). A
/// second manager created while one lives stays inert: it adds nothing, runs no per-frame
/// step, and its operations do nothing.
///
/// Fades count frames, not seconds: each frame moves the fading-in channel up by 0.02 and the
/// fading-out channel down by 0.02 (single precision: 51 frames from 0 to 1.02, and from 1 to
/// -0.02; the sources clamp to 0..1).
class MyAudioPlayManager : public engine::Component {
 public:
  /// The live manager; empty until the first one is created and again once its world is torn
  /// down.
  static engine::Ref<MyAudioPlayManager> m_instance;

  /// The resource paths (without extension) of event sound `number`, menu sound `number` and
  /// music track `number`; empty for a music number that names no track.
  static std::string eventSoundPath(int number);
  static std::string menuSoundPath(int number);
  static std::string musicPath(int number);

  /// Music channels 1 to 6, added at creation. Channel 1 holds "MusicFile/Bgm/ha_bgm1" and
  /// loops, channel 2 "MusicFile/Bgm/ha_bgm2" played once; 3 to 6 hold no clip.
  engine::Ref<engine::AudioSource> BGMsource1;
  engine::Ref<engine::AudioSource> BGMsource2;
  engine::Ref<engine::AudioSource> BGMsource3;
  engine::Ref<engine::AudioSource> BGMsource4;
  engine::Ref<engine::AudioSource> BGMsource5;
  engine::Ref<engine::AudioSource> BGMsource6;
  /// The event-effect channel; its clip is set per call.
  engine::Ref<engine::AudioSource> SEsource;
  /// The menu-effect channel; its clip is set per call.
  engine::Ref<engine::AudioSource> SE_menu_source;

  /// The music channel fading in or playing; 0 for none.
  int playBgmNo = 0;
  /// The music channel fading out; 0 for none.
  int stopBgmNo = 0;
  /// The current volume of the fading-in channel (may pass 1 by one step).
  float fadeinbgmVolume = 0.0f;
  /// The current volume of the fading-out channel (may pass 0 by one step).
  float fadeoutbgmVolume = 0.0f;
  /// Full music volume, 1.
  float maxBgmVol = 0.0f;
  /// Sound on (true) or off; on at every start of the application, never saved.
  bool bgmFlag = false;

  /// Starts a cross-fade to music `b_No` (1 to 6). Ignored for 0, with sound off, and for the
  /// music already playing. Any other number starts nothing but still fades the old music out.
  void playBackMusic(int b_No);
  /// Fades the current music out (with sound on).
  void stopBackMusic();
  /// Sounds event effect `s_No` ("MusicFile/EventSe/e_se" + number) once over whatever plays.
  void playSe(int s_No);
  /// Plays event effect `s_No` as the event channel's own clip, cutting the one set before;
  /// `stopSe` can cut it.
  void playSe2(int s_No);
  /// Plays menu effect `s_No` ("MusicFile/MenuSe/menu" + number) as the menu channel's clip.
  void playMenuSe(int s_No);
  /// Stops the event channel (with sound on).
  void stopSe();
  /// Toggles sound on/off and returns the new `bgmFlag`. Off silences all eight channels
  /// (they go on playing); on gives the effect channels 0.9 and the music channels 1 until the
  /// next per-frame step puts the fading channels back to their fade volumes.
  bool volOnOffChange();

  const engine::HandlerTable* handlerTable() const override;

 protected:
  void awake() override;
  void update() override;

 private:
  /// Whether this is the live manager (an inert copy is not).
  bool live() const { return m_instance.get() == this; }
  /// Music channel `no` (1 to 6), or null for any other number.
  engine::AudioSource* bgmSource(int no) const;
  void setEffectVolumes(float volume);
  /// The handler-table form of `volOnOffChange`, whose result content does not use.
  void toggleSound() { volOnOffChange(); }
};

}  // namespace game
