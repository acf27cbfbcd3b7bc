/*
 * Opens a desktop window and plays the game in it until the player quits, the script ends or the
 * frame limit is reached. runWindow parses the script and brings SDL up and down, while
 * playInWindow owns the objects that use SDL and runs the loop. Exit codes separate a bad script
 * or recording file (2), a step that failed (3), no window or store (4) and a recording that broke
 * off.
 */
#include <SDL.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "apps/merivane/desktop_game.h"
#include "apps/merivane/desktop_run.h"
#include "apps/merivane/recording.h"
#include "apps/merivane/script_player.h"
#include "apps/merivane/window_frame.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"

namespace app {

namespace {

// The locals are destroyed in reverse order, so the turn goes before the recorder, renderer, game
// and window it refers to. Keep the window first and the turn after all of them.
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
  // Set before startRecording, which writes the screen size into the replay command.
  world.setScreenSize(window.drawableSize());
  std::optional<platform::PlayRecorder> recorder;
  // Comes before game.start(), so the saved game that the recording quotes is the one the run
  // starts from.
  if (!startRecording(recorder, options.recordPath, world, world.services().systemLanguage(),
                      game.ads().options(), err)) {
    return 2;
  }
  game.start();
  // The script's end stops the run only when there is no frame limit. With a limit of 600 and a
  // script of 200 frames, the game plays on for the other 400.
  WindowFrame turn(window, game, renderer, options.fontPath, script,
                   recorder ? &*recorder : nullptr, options.frames < 0, err);
  platform::FramePacer pacer;
  for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    const FrameEnd end = turn.frame(pacer);
    if (end == FrameEnd::Failed) {
      return 3;
    }
    if (end == FrameEnd::RecordingFailed) {
      return kRecordingFailed;
    }
    if (end == FrameEnd::Stop) {
      // Leaves the loop instead of returning, so the recording still gets its closing lines.
      break;
    }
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
  // Copied into a string at once, because later SDL calls may overwrite SDL's own error text.
  std::string why = initialised ? "" : SDL_GetError();
  // Without a display SDL falls back to drivers that show nothing; only a driver asked for by
  // name (SDL_VIDEODRIVER) is taken as meant.
  if (initialised && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
      // The name is copied before SDL_Quit, after which the driver pointer must not be used.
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
  // The window and renderer are local to this call, so they are gone before SDL_Quit shuts down
  // the library under them.
  int code = playInWindow(options, script ? &*script : nullptr, err);
  SDL_Quit();
  return code;
}

}  // namespace app
