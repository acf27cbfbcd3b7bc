#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "apps/merivane/desktop_game.h"
#include "apps/merivane/desktop_run.h"
#include "apps/merivane/recording.h"
#include "apps/merivane/script_player.h"
#include "engine/input.h"
#include "platform/sdl/ad_panels.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"

namespace app {

namespace {

int playInWindow(const DesktopOptions& options, ScriptPlayer* script, std::ostream& err) {
  platform::SdlWindow window("Merivane", options.width, options.height, options.software);
  if (!window.ok()) {
    err << "merivane: " << window.error() << "\n";
    return 4;
  }
  err << "merivane: drawing with "
      << (window.path() == platform::DrawingPath::Software ? "SDL's software renderer"
                                                           : "the accelerated renderer")
      << ": " << window.pathReason() << "\n";
  DesktopGame game(options, true, err);
  if (!game.ownsStore(err)) {
    return 4;
  }
  platform::RendererSettings settings;
  settings.fontPath = options.fontPath;
  platform::SdlRenderer renderer(window.renderer(), game.files(), settings);
  if (!renderer.hasFont()) {
    err << "merivane: cannot open the font " << options.fontPath << "; texts are not drawn\n";
  }
  engine::World& world = game.world();
  world.setScreenSize(window.drawableSize());
  std::optional<platform::PlayRecorder> recorder;
  if (!startRecording(recorder, options.recordPath, world, world.services().systemLanguage(),
                      game.ads().options(), err)) {
    return 2;
  }
  game.start();
  platform::AdViewer ads(game.ads());
  platform::AdFont adFont(options.fontPath,
                          std::max(18, static_cast<int>(window.drawableSize().y / 36.0f)));
  platform::AdPanelsLook adsShown;

  platform::FramePacer pacer;
  platform::PointerTranslator pointer;
  platform::AppPresence presence;
  bool redraw = true;
  bool presented = false;
  for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT || event.type == SDL_APP_TERMINATING) {
        quit = true;
      } else if (presence.handle(event)) {
        redraw = true;
      } else if (event.type == SDL_WINDOWEVENT &&
                 (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                  event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        redraw = true;
      } else if (const std::optional<engine::Key> key = platform::gameKey(event)) {
        world.input().pressKey(*key);
      } else {
        pointer.translate(event, window.windowSize(), window.drawableSize(), world.input());
      }
    }
    // The player quit from the home screen, or the system closes the window.
    if (quit || world.services().quitRequested()) {
      break;
    }
    // Away (in the background, hidden): the game waits, nothing is drawn or saved.
    if (presence.away()) {
      pacer.tick();
      pacer.waitForNextFrame(world.services().targetFrameRate());
      continue;
    }
    // Presses on an advertisement on screen are the viewer's, never the game's.
    const double delta = platform::frameDelta(pacer.tick());
    const int adOnScreen = game.ads().showingId();
    ads.update(world.input(), window.drawableSize(), delta);
    const platform::AdPanelsLook adsNow = platform::adPanelsLook(ads, window.drawableSize());
    redraw = redraw || !(adsNow == adsShown);
    adsShown = adsNow;
    if (script != nullptr && !script->beforeFrame(world, err)) {
      if (script->failed()) {
        return 3;
      }
      if (options.frames < 0) {
        break;
      }
      script = nullptr;
    }
    // The game sees the drawable's pixels, which on a high-DPI screen outnumber the points.
    world.setScreenSize(window.drawableSize());
    if (recorder) {
      recorder->viewer(world.frameCount(), game.ads(), adOnScreen);
      recorder->queued(world.frameCount(), world.input());
      if (recordingFailed(recorder, err)) {
        return kRecordingFailed;
      }
    }
    world.step(delta);
    window.setVSync(world.services().vSyncCount());
    if (renderer.render(world, redraw)) {
      platform::drawAdPanels(window.renderer(), ads, window.drawableSize(), adFont,
                             platform::adWords(world.services().systemLanguage()));
      SDL_RenderPresent(&window.renderer());
      if (!presented) {
        presented = true;
        err << "merivane: first frame presented" << std::endl;
      }
    }
    if (presented) {
      // What the first frame does not need waits until it is on screen.
      game.openAudioDevice();
    }
    redraw = false;
    pacer.waitForNextFrame(world.services().targetFrameRate());
  }
  if (recorder && !recordEnd(*recorder, world, err)) {
    return kRecordingFailed;
  }
  return 0;
}

}  // namespace

int runWindow(const DesktopOptions& options, std::ostream& err) {
  std::optional<ScriptPlayer> script;
  if (!ScriptPlayer::parse(options.script, script, err)) {
    return 2;
  }
  bool initialised = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  std::string why = initialised ? "" : SDL_GetError();
  // Without a display SDL falls back to drivers that show nothing; only a driver asked for by
  // name (SDL_VIDEODRIVER) is taken as meant.
  if (initialised && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
      why = std::string("only SDL's ") + driver + " video driver is available";
      SDL_Quit();
      initialised = false;
    }
  }
  if (!initialised) {
    err << "merivane: there is no display to open the window on (" << why << ").\n"
        << "Without a display, play headless or draw a screenshot instead:\n"
        << "  merivane --headless --script plays/start.play --pretty\n"
        << "  merivane --screenshot home.png --frames 60\n";
    return 4;
  }
  int code = playInWindow(options, script ? &*script : nullptr, err);
  SDL_Quit();
  return code;
}

}  // namespace app
