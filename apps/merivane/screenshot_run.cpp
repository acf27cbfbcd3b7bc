/*
 * Plays the game on an offscreen target at a fixed step, then draws the final state once and saves
 * it as a PNG. A script, when given, drives the frames until it ends or the frame limit is
 * reached. The exit code tells the stage that failed: 2 for parsing the script, 4 for the target
 * or the store, 3 for a script step, 5 for saving.
 */
#include <algorithm>
#include <optional>
#include <ostream>

#include "apps/merivane/desktop_game.h"
#include "apps/merivane/desktop_run.h"
#include "apps/merivane/script_player.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/ad_panels.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/sdl_renderer.h"

namespace app {

int runScreenshot(const DesktopOptions& options, std::ostream& err) {
  std::optional<ScriptPlayer> script;
  if (!ScriptPlayer::parse(options.script, script, err)) {
    return 2;
  }
  platform::OffscreenTarget target(options.width, options.height);
  if (!target.ok()) {
    err << "merivane: " << target.error() << "\n";
    return 4;
  }
  DesktopGame game(options, false, err);
  if (!game.ownsStore(err)) {
    return 4;
  }
  platform::RendererSettings settings;
  settings.fontPath = options.fontPath;
  platform::SdlRenderer renderer(target.renderer(), game.files(), settings);
  if (!renderer.hasFont()) {
    err << "merivane: cannot open the font " << options.fontPath << "; texts are not drawn\n";
  }
  engine::World& world = game.world();
  world.setScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
  game.start();

  // A fixed step, as headless, so the same script gives the same picture.
  long frames = 0;
  // A negative limit means none. A limit of 0 is reached at once, so the picture shows the game as
  // start() left it.
  auto limitReached = [&] { return options.frames >= 0 && frames >= options.frames; };
  if (script) {
    // The limit is tested first, so the script queues nothing for a frame that will not be
    // stepped.
    while (!limitReached() && script->beforeFrame(world, err)) {
      world.step(platform::kHeadlessFrameSeconds);
      ++frames;
    }
    if (script->failed()) {
      return 3;
    }
  } else {
    // Without a script nothing else would end an unlimited run, so it takes one frame.
    const long total = options.frames < 0 ? 1 : options.frames;
    for (; frames < total; ++frames) {
      world.step(platform::kHeadlessFrameSeconds);
    }
  }
  renderer.render(world, true);
  platform::AdViewer ads(game.ads());
  // One 36th of the height, but at least 18: a height of 1080 gives 30, and 540 gives 15, raised
  // to 18.
  platform::AdFont adFont(options.fontPath, std::max(18, options.height / 36));
  // Drawn after the game's picture so that the panels lie over it.
  platform::drawAdPanels(target.renderer(), ads,
                         {static_cast<float>(options.width), static_cast<float>(options.height)},
                         adFont, platform::adWords(world.services().systemLanguage()));
  std::string error;
  if (!target.savePng(options.screenshotPath, error)) {
    err << "merivane: " << error << "\n";
    return 5;
  }
  return 0;
}

}  // namespace app
