#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/key_shortcut.h"
#include "engine/math.h"

namespace engine {
class Input;
}

namespace platform {

/// A point of the window (SDL's points, origin top-left, y down) as the game's screen point:
/// drawable pixels with the origin at the lower-left and y up. On a high-DPI screen the
/// drawable has more pixels than the window has points.
engine::Vec2 windowToScreen(engine::Vec2 windowPoint, engine::Vec2 windowSize,
                            engine::Vec2 drawableSize);

/// Turns mouse and touch events into the one primary pointer the game knows: the left button,
/// or the first finger down until it lifts (other fingers are ignored meanwhile). Mouse events
/// that SDL makes up from touches are ignored, so a touch is not seen twice.
class PointerTranslator {
 public:
  /// Queues what `event` means for the pointer on `input`. Returns whether it was a pointer
  /// event.
  bool translate(const SDL_Event& event, engine::Vec2 windowSize, engine::Vec2 drawableSize,
                 engine::Input& input);

 private:
  bool mouseDown_ = false;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
};

/// The game key a key press stands for: Escape and a phone's back key (SDLK_AC_BACK) are the
/// back key; Enter (either one) and Space go on with a message. None for other keys, releases
/// and a held key's repeats.
std::optional<engine::Key> gameKey(const SDL_Event& event);

/// Whether the application is away: put in the background (`SDL_APP_WILLENTERBACKGROUND`,
/// `SDL_APP_DIDENTERBACKGROUND`) or its window hidden or minimised, until it comes back
/// (`SDL_APP_DIDENTERFOREGROUND`, shown, restored). While away the window's loop neither runs
/// the game nor draws, and saves nothing: the saved game is written only at the game's save
/// points, each time durably, so the store is whole whenever the application is stopped.
class AppPresence {
 public:
  /// Takes note of `event`; returns whether it was one of the events above.
  bool handle(const SDL_Event& event);
  bool away() const { return background_ || hidden_; }

 private:
  bool background_ = false;
  bool hidden_ = false;
};

/// Game time for a frame: the measured time since the previous frame, at most `cap` seconds,
/// so a stall (a dragged window, a debugger) does not make animations and timers leap.
double frameDelta(double measuredSeconds, double cap = 0.1);

/// Paces a loop at a frame rate with the high-resolution counter: sleeps until the next
/// frame's start, keeping a steady rhythm and starting over after a frame ran late.
class FramePacer {
 public:
  FramePacer();
  /// Seconds since the previous call (the first call measures from construction).
  double tick();
  /// Sleeps until the next frame is due at `framesPerSecond` (60 when 0 or less).
  void waitForNextFrame(int framesPerSecond);

 private:
  std::uint64_t frequency_;
  std::uint64_t last_;
  std::uint64_t deadline_;
};

/// Whether a GL renderer string (GL_RENDERER) names a rasteriser that runs on the processor
/// (Mesa's llvmpipe, softpipe and swrast, or a "software" one) rather than a graphics chip.
bool isSoftwareGl(std::string_view glRenderer);

/// How the window's pictures reach the screen.
enum class DrawingPath {
  /// SDL's accelerated renderer on a graphics chip.
  Accelerated,
  /// SDL's software renderer on the window's own surface, with no GL behind it.
  Software,
};

/// The game's window, portrait and resizable, high-DPI aware, with its renderer. Owns both.
///
/// With a graphics chip the accelerated renderer draws. When the only accelerated renderer is
/// a GL that rasterises on the processor, or there is no accelerated renderer, or
/// `preferSoftware` is set, SDL's software renderer draws straight into the window's surface
/// with SDL's framebuffer acceleration off: the same pictures, without a software GL's
/// libraries, memory and threads. On Linux a machine without a render device (`/dev/dri`)
/// has no graphics chip, so the accelerated renderer is not even tried there.
class SdlWindow {
 public:
  /// Opens the window `width` × `height` points. `ok()` says whether it opened.
  SdlWindow(const char* title, int width, int height, bool preferSoftware = false);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }
  SDL_Renderer& renderer() { return *renderer_; }
  /// The window's size in points and its drawable's in pixels.
  engine::Vec2 windowSize() const;
  engine::Vec2 drawableSize() const;
  /// Turns vsync on (1 or more) or off (0) where the renderer can.
  void setVSync(int count);
  /// The path taken, and why, in a sentence for the startup diagnostics.
  DrawingPath path() const { return path_; }
  const std::string& pathReason() const { return pathReason_; }

 private:
  bool openWindow(const char* title, int width, int height);
  void closeWindow();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string error_;
  int vsync_ = -1;
  DrawingPath path_ = DrawingPath::Software;
  std::string pathReason_;
};

}  // namespace platform
