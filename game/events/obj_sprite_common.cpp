/*
 * Passes sound requests from an object's animations to the audio manager, which `awake()` looks up
 * once; `handlerTable()` binds the method to the name it is called by.
 */
#include "game/events/obj_sprite_common.h"

#include "game/audio/my_audio_play_manager.h"

namespace game {

void ObjSpriteCommon::awake() {
  myAudioPlayManager = MyAudioPlayManager::m_instance;
}

void ObjSpriteCommon::objEventSePlay(int se_no) {
  if (MyAudioPlayManager* audio = myAudioPlayManager.get()) {
    audio->playSe(se_no);
  }
}

const engine::HandlerTable* ObjSpriteCommon::handlerTable() const {
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&ObjSpriteCommon::objEventSePlay>("objEventSePlay"),
  };
  static constexpr engine::HandlerTable kTable{kEntries};
  return &kTable;
}

}  // namespace game
