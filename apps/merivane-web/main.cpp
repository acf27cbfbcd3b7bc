// The game in a browser: the desktop front end's window, drawing, text and sound, with one
// turn of its loop made once per display frame (emscripten_set_main_loop) instead of a loop
// that sleeps, the saved game in IndexedDB and the page's back gesture as the back control.
// The page (platform/web/shell.html) preloads the content, mounts and reads the store's
// folder and says whether another tab of the game is open before `main` runs.

#include <SDL.h>
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>

#include "apps/merivane/desktop_game.h"
#include "apps/merivane/desktop_run.h"
#include "apps/merivane/window_frame.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/web/indexed_db_store.h"

namespace {

EM_JS(int, merivane_read_only, (), { return Module.merivane && Module.merivane.readOnly ? 1 : 0; });
EM_JS(void, merivane_started, (int readOnly), {
  if (Module.merivane && Module.merivane.started) {
    Module.merivane.started(readOnly);
  }
});
EM_JS(void, merivane_stopped, (), {
  if (Module.merivane && Module.merivane.stopped) {
    Module.merivane.stopped();
  }
});

// Everything the page's frames use, made once and kept while the page lives.
struct WebGame {
  explicit WebGame(const app::DesktopOptions& options)
      : window("Merivane", options.width, options.height),
        game(options, true, std::cerr,
             [this](std::unique_ptr<engine::KeyValueStore> file) {
               auto synced = std::make_unique<platform::IndexedDbStore>(std::move(file),
                                                                        merivane_read_only() != 0);
               store = synced.get();
               return synced;
             }),
        renderer(window.renderer(), game.files(), settingsOf(options)) {}

  static platform::RendererSettings settingsOf(const app::DesktopOptions& options) {
    platform::RendererSettings settings;
    settings.fontPath = options.fontPath;
    return settings;
  }

  platform::SdlWindow window;
  platform::IndexedDbStore* store = nullptr;
  app::DesktopGame game;
  platform::SdlRenderer renderer;
  std::unique_ptr<app::WindowFrame> turn;
  platform::FramePacer pacer;
};

// Keeps the frames on the display's: one turn per requestAnimationFrame. The game turns
// vertical synchronisation off (a vsync count of 0), which on the desktop leaves the pacing to
// the loop's pacer; SDL's browser backend takes it as a request to run the loop on
// setTimeout(0) instead, which in a browser draws a frame every few milliseconds that no
// display shows and queues more WebGL work than the page's compositor gets through: the
// frames on screen then come hundreds of milliseconds apart while anything moves.
void keepDisplayTiming() {
  int mode = 0;
  int value = 0;
  emscripten_get_main_loop_timing(&mode, &value);
  if (mode != EM_TIMING_RAF || value != 1) {
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  }
}

void frame(void* state) {
  auto* web = static_cast<WebGame*>(state);
  if (web->turn->frame(web->pacer) != app::FrameEnd::Continue) {
    // A page is not closed by the game: quitting from the home screen stops the frames and
    // the page says the game has ended.
    emscripten_cancel_main_loop();
    merivane_stopped();
    return;
  }
  keepDisplayTiming();
}

WebGame* theGame = nullptr;

}  // namespace

extern "C" {
// What the browser test reads: the game's own time, its frames and the scenes loaded, names
// joined by ','.
EMSCRIPTEN_KEEPALIVE double merivane_game_seconds() {
  return theGame != nullptr ? theGame->game.world().timeSeconds() : -1.0;
}
// The turns of the game's loop so far: one per display frame.
EMSCRIPTEN_KEEPALIVE double merivane_game_frames() {
  return theGame != nullptr ? static_cast<double>(theGame->game.world().frameCount()) : -1.0;
}
EMSCRIPTEN_KEEPALIVE const char* merivane_scenes() {
  static std::string names;
  names.clear();
  if (theGame != nullptr) {
    for (const engine::LoadedScene& scene : theGame->game.world().loadedScenes()) {
      names += (names.empty() ? "" : ",") + scene.name;
    }
  }
  return names.c_str();
}

// The page's back gesture (or the browser's back button): the back control, as Escape on the
// desktop and the back key on a phone.
EMSCRIPTEN_KEEPALIVE void merivane_back() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = SDLK_AC_BACK;
  event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  SDL_PushEvent(&event);
}
}

int main() {
  app::DesktopOptions options;
  options.resourcesDir = "/resources";
  options.storePath = "/store/store.json";
  options.fontPath = "/fonts/ipagp.ttf";
  // Keys are read on the canvas only, so the page's own controls keep theirs.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "merivane: SDL does not start: " << SDL_GetError() << "\n";
    return 4;
  }
  // Made once and never destroyed: the page's frames use it until the page goes.
  auto* web = new WebGame(options);
  theGame = web;
  if (!web->window.ok()) {
    std::cerr << "merivane: " << web->window.error() << "\n";
    return 4;
  }
  if (!web->renderer.hasFont()) {
    std::cerr << "merivane: cannot open the font " << options.fontPath << "; texts are not drawn\n";
  }
  web->store->reportTo(&web->game.world().diagnostics());
  engine::World& world = web->game.world();
  world.setScreenSize(web->window.drawableSize());
  web->game.start();
  web->turn = std::make_unique<app::WindowFrame>(
      web->window, web->game, web->renderer, options.fontPath, nullptr, nullptr, false, std::cerr);
  merivane_started(web->store->readOnly() ? 1 : 0);
  // 0: at the display's rate (requestAnimationFrame); the game's fixed steps take the time
  // between frames as the desktop's loop does.
  emscripten_set_main_loop_arg(frame, web, 0, false);
  return 0;
}
