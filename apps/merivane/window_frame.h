#pragma once

#include <SDL.h>

#include <iosfwd>
#include <string>

#include "platform/sdl/ad_panels.h"
#include "platform/sdl/sdl_window.h"

namespace platform {
class PlayRecorder;
class SdlRenderer;
}  // namespace platform

namespace app {

class DesktopGame;
class ScriptPlayer;

/// How a turn of the window's loop ended.
enum class FrameEnd {
  /// The game goes on: call `frame` again when the next frame is due.
  Continue,
  /// The player quit, the system closes the window, or the script is done: stop (exit 0).
  Stop,
  /// A script step could not be carried out (said on the error stream): stop with exit 3.
  Failed,
  /// A write of the recording failed (said on the error stream): stop with `kRecordingFailed`.
  RecordingFailed,
};

/// One turn of the game's window loop: the events since the last turn, the advertisement
/// viewer, the script's input, one step of the world and, when the picture changed, a frame
/// presented. Every front end with an SDL window makes this call: the desktop's loop calls it
/// and then sleeps until the next frame is due; a browser calls it once per display frame.
/// Game time comes from `pacer.tick()`, capped as `frameDelta` says, so the fixed-step rules of
/// the world hold however the calls are paced.
///
/// Refers to the window, the game, the renderer, the script and the recorder it is given,
/// which must outlive it.
class WindowFrame {
 public:
  /// `fontPath`: the font of the advertisement panels. `script` and `recorder` may be null.
  /// `scriptEndsRun`: the end of the script stops the run (otherwise the game plays on freely
  /// after it).
  WindowFrame(platform::SdlWindow& window, DesktopGame& game, platform::SdlRenderer& renderer,
              const std::string& fontPath, ScriptPlayer* script, platform::PlayRecorder* recorder,
              bool scriptEndsRun, std::ostream& err);

  FrameEnd frame(platform::FramePacer& pacer);
  /// Whether the last turn found the application away (hidden, in the background): nothing
  /// was stepped or drawn.
  bool away() const { return presence_.away(); }
  /// Whether a frame has been presented yet.
  bool presented() const { return presented_; }
  /// Asks for the picture to be drawn again on the next turn, as after an exposure.
  void redraw() { redraw_ = true; }

 private:
  // Reads the events; false when the window is to close.
  bool readEvents();

  platform::SdlWindow& window_;
  DesktopGame& game_;
  platform::SdlRenderer& renderer_;
  ScriptPlayer* script_;
  platform::PlayRecorder* recorder_;
  bool scriptEndsRun_;
  std::ostream& err_;
  platform::AdViewer ads_;
  platform::AdFont adFont_;
  platform::AdPanelsLook adsShown_;
  platform::PointerTranslator pointer_;
  platform::AppPresence presence_;
  bool redraw_ = true;
  bool presented_ = false;
};

}  // namespace app
