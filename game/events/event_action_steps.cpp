// The operations of the action script (event_action_script.h), one small function each, run
// for the event object whose action started.

#include "engine/animation/animation_player.h"
#include "engine/world.h"
#include "game/audio/my_audio_play_manager.h"
#include "game/events/event_action_script.h"
#include "game/events/event_sprite_common.h"
#include "game/game_ui/game_ui_common.h"
#include "game/save/game_save_data_manager.h"

namespace game {

// What the steps of one entry act on, looked up once when the action starts; any of them may
// be missing (a test world without a game screen, music or camera), and a step that needs a
// missing one does nothing.
struct EventSpriteCommon::ActionContext {
  EventSpriteCommon& sprite;
  GameUICommon* ui;
  MyAudioPlayManager* audio;
  GameSaveData* record;
  engine::AnimationPlayer* own;
  engine::AnimationPlayer* camera;

  explicit ActionContext(EventSpriteCommon& s)
      : sprite(s),
        ui(GameUICommon::of(s.world())),
        audio(s.myAudioPlayManager.get()),
        record(ui ? ui->saveRecord() : nullptr),
        own(s.gameObject().getComponent<engine::AnimationPlayer>()),
        camera(s.cameraPlayer()) {}

  void run(const ActionStep& step) {
    switch (step.op) {
      case ActionOp::Camera:
        playCamera(step.name);
        break;
      case ActionOp::Own:
        playOwn(step.name, false);
        break;
      case ActionOp::OwnAfterDefault:
        playOwn(step.name, true);
        break;
      case ActionOp::Wait:
        sprite.DelayMethodAll(step.seconds);
        break;
      case ActionOp::EndNow:
        sprite.endNow();
        break;
      case ActionOp::FadedCamera:
        fadedCamera(step.name);
        break;
      case ActionOp::SplitEnd:
        splitEnd();
        break;
      case ActionOp::LeaveView:
        sprite.leaveView();
        break;
      case ActionOp::Fade:
        fade(step.a);
        break;
      case ActionOp::StopSe:
        stopSe();
        break;
      case ActionOp::PlaySe2:
        playSe2(step.a);
        break;
      case ActionOp::PlayBgm:
        playBgm(step.a);
        break;
      case ActionOp::StopBgm:
        stopBgm();
        break;
      case ActionOp::SetNowBgm:
        setNowBgm(step.a);
        break;
      case ActionOp::StoreClearFlag:
        storeClearFlag();
        break;
      case ActionOp::SetTrueFlag:
        setTrueFlag();
        break;
      case ActionOp::ItemTest110:
        itemTest110();
        break;
      case ActionOp::EraseItemUnless:
        eraseItemUnless(step);
        break;
      case ActionOp::OpenPersonView:
        openPersonView(step);
        break;
      case ActionOp::RunEventIfCleared:
        runEventIfCleared(step.a);
        break;
    }
  }

  void playCamera(const char* name) {
    if (camera != nullptr) {
      camera->play(name);
    }
  }

  void playOwn(const char* name, bool afterDefault) {
    if (own == nullptr) {
      return;
    }
    if (afterDefault) {
      own->play("Default");
    }
    own->play(name);
  }

  void sound(int number) {
    if (audio != nullptr) {
      audio->playSe(number);
    }
  }

  // Event sound 3, fade 6, the camera state, and the end after 2.1 s.
  void fadedCamera(const char* name) {
    sound(3);
    fade(6);
    playCamera(name);
    sprite.DelayMethodAll(2.1f);
  }

  void splitEnd() {
    sprite.DelayMethod1(0.5f);
    sprite.DelayMethod2(1.0f);
  }

  void fade(int trigger) {
    if (ui != nullptr) {
      ui->fadeViewAction(trigger);
    }
  }

  void stopSe() {
    if (audio != nullptr) {
      audio->stopSe();
    }
  }

  void playSe2(int number) {
    if (audio != nullptr) {
      audio->playSe2(number);
    }
  }

  void playBgm(int number) {
    if (audio != nullptr) {
      audio->playBackMusic(number);
    }
  }

  void stopBgm() {
    if (audio != nullptr) {
      audio->stopBackMusic();
    }
  }

  void setNowBgm(int number) {
    if (record != nullptr) {
      record->nowBgmNo = number;
    }
  }

  void storeClearFlag() {
    if (record != nullptr && sprite.gameSaveDataManager != nullptr) {
      // Only the flag (with the map and music) reaches storage now: the lists stay those of
      // the last save point.
      record->clearFlag = 1;
      sprite.gameSaveDataManager->saveData();
    }
  }

  void setTrueFlag() {
    if (record != nullptr) {
      record->trueFlag = 1;
    }
  }

  // Item useNo 2 equipped: its sound and own Act1, whose end advances the event; item 11
  // carried: its sound and the event advanced at once; anything else ends without progress.
  void itemTest110() {
    const EscapeEventDataPtr row = sprite.event_data;
    const int onSe = row ? row->onSe : 0;
    if (ui != nullptr && ui->equipItemData && ui->equipItemData->useNo == 2) {
      sound(onSe);
      playOwn("Act1", true);
    } else if (ui != nullptr && ui->itemOwnJudge(11)) {
      sound(onSe);
      sprite.endNow();
    } else {
      sprite.endActionNormal3();
    }
  }

  void eraseItemUnless(const ActionStep& step) {
    if (ui != nullptr && !sprite.inStates(step.a, step.b, step.d)) {
      ui->itemErase(step.c);
    }
  }

  void openPersonView(const ActionStep& step) {
    if (ui != nullptr) {
      sprite.openPersonView(*ui, step.a, step.b, step.c);
    }
  }

  void runEventIfCleared(int eventNo) {
    if (record != nullptr && record->clearFlag == 1) {
      sprite.runEvent(eventNo);
    }
  }
};

void EventSpriteCommon::runSteps(const ActionEntry& entry) {
  ActionContext context(*this);
  for (int i = 0; i < entry.stepCount; ++i) {
    context.run(entry.steps[i]);
  }
}

}  // namespace game
