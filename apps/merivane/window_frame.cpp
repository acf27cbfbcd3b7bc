/*
 * Runs one turn of the window loop and tells the caller through FrameEnd whether to go on. Events
 * are read first, then the advertisement viewer, the script and the recorder act on the input
 * before the world is stepped and drawn. redraw_ gathers the reasons to draw during the turn, and
 * presented_ marks that a first picture has been shown. The order matters, because each stage
 * works on the input the earlier ones left behind.
 */
#include "apps/merivane/window_frame.h"

#include <algorithm>
#include <optional>
#include <ostream>

#include "apps/merivane/desktop_game.h"
#include "apps/merivane/script_player.h"
#include "engine/input.h"
#include "platform/headless/play_recorder.h"
#include "platform/sdl/sdl_renderer.h"

namespace app {

// The advertisement font is sized once, from the drawable height at construction: 1440 pixels give
// 40, and anything below 648 gives the minimum of 18.
WindowFrame::WindowFrame(platform::SdlWindow& window, DesktopGame& game,
                         platform::SdlRenderer& renderer, const std::string& fontPath,
                         ScriptPlayer* script, platform::PlayRecorder* recorder, bool scriptEndsRun,
                         std::ostream& err)
    : window_(window),
      game_(game),
      renderer_(renderer),
      script_(script),
      recorder_(recorder),
      scriptEndsRun_(scriptEndsRun),
      err_(err),
      ads_(game.ads()),
      adFont_(fontPath, std::max(18, static_cast<int>(window.drawableSize().y / 36.0f))) {}

bool WindowFrame::readEvents() {
  engine::World& world = game_.world();
  bool quit = false;
  SDL_Event event;
  // Empties the whole queue. A quit event is only noted, so the events behind it are still handled
  // in this turn.
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT || event.type == SDL_APP_TERMINATING) {
      quit = true;
    } else if (presence_.handle(event) || (event.type == SDL_WINDOWEVENT &&
                                           (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))) {
      // After these events the picture in the window may be stale although the game has not
      // changed.
      redraw_ = true;
    } else if (const std::optional<engine::Key> key = platform::gameKey(event)) {
      world.input().pressKey(*key);
    } else {
      pointer_.translate(event, window_.windowSize(), window_.drawableSize(), world.input());
    }
  }
  return !quit;
}

FrameEnd WindowFrame::frame(platform::FramePacer& pacer) {
  engine::World& world = game_.world();
  // The player quit from the home screen, or the system closes the window.
  if (!readEvents() || world.services().quitRequested()) {
    return FrameEnd::Stop;
  }
  // Away (in the background, hidden): the game waits, nothing is drawn or saved.
  if (presence_.away()) {
    // The tick's result is dropped, so time spent away does not pile up in the next delta.
    pacer.tick();
    return FrameEnd::Continue;
  }
  // Presses on an advertisement on screen are the viewer's, never the game's.
  const double delta = platform::frameDelta(pacer.tick());
  // Read before the viewer's update, which may take the advertisement off the screen. The recorder
  // is given the one shown as the turn began.
  const int adOnScreen = game_.ads().showingId();
  ads_.update(world.input(), window_.drawableSize(), delta);
  const platform::AdPanelsLook adsNow = platform::adPanelsLook(ads_, window_.drawableSize());
  // The panels are drawn over the game's picture, so a change in them needs a redraw even when the
  // game's own picture stays the same.
  redraw_ = redraw_ || !(adsNow == adsShown_);
  adsShown_ = adsNow;
  if (script_ != nullptr && !script_->beforeFrame(world, err_)) {
    if (script_->failed()) {
      return FrameEnd::Failed;
    }
    if (scriptEndsRun_) {
      return FrameEnd::Stop;
    }
    // The script is done but the run is not, so it is dropped and later turns take only the
    // player's input.
    script_ = nullptr;
  }
  // The game sees the drawable's pixels, which on a high-DPI screen outnumber the points.
  world.setScreenSize(window_.drawableSize());
  // Comes before the step, so the lines carry the number of the frame in which the input acts. A
  // failed write ends the run before that frame is played.
  if (recorder_ != nullptr) {
    recorder_->viewer(world.frameCount(), game_.ads(), adOnScreen);
    recorder_->queued(world.frameCount(), world.input());
    if (!recorder_->ok()) {
      err_ << "merivane: " << recorder_->error() << "; the run stops here\n";
      return FrameEnd::RecordingFailed;
    }
  }
  world.step(delta);
  window_.setVSync(world.services().vSyncCount());
  // Nothing is presented when the renderer reports no new picture, and the previous one stays in
  // the window.
  if (renderer_.render(world, redraw_)) {
    platform::drawAdPanels(window_.renderer(), ads_, window_.drawableSize(), adFont_,
                           platform::adWords(world.services().systemLanguage()));
    SDL_RenderPresent(&window_.renderer());
    if (!presented_) {
      presented_ = true;
      err_ << "merivane: first frame presented" << std::endl;
    }
  }
  if (presented_) {
    // What the first frame does not need waits until it is on screen.
    game_.openAudioDevice();
  }
  // Cleared only at the end of a full turn. A turn that returned early because the application was
  // away keeps its request for the first turn back.
  redraw_ = false;
  return FrameEnd::Continue;
}

}  // namespace app
