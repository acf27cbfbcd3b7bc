/*
 * Opens the game's window, picks how it is drawn, and turns SDL's events and clock into what the
 * engine's loop uses. The window tries an accelerated renderer first and falls back to SDL's
 * software one when there is no graphics device, creation fails or GL itself runs on the
 * processor. Pointer events become presses, moves and releases in drawable pixels, with y counted
 * from the bottom. The pacer measures the time between ticks separately from the deadline it
 * sleeps to, so the two can be called independently.
 */
#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/input.h"

namespace platform {

// Scales window units to drawable pixels and flips y, since SDL counts y from the top. With a
// window of 800x600 and a drawable of 1600x1200, the point (100, 50) becomes (200, 1100). A window
// size of zero leaves the scale at 1 instead of dividing by zero.
engine::Vec2 windowToScreen(engine::Vec2 windowPoint, engine::Vec2 windowSize,
                            engine::Vec2 drawableSize) {
  float sx = windowSize.x > 0.0f ? drawableSize.x / windowSize.x : 1.0f;
  float sy = windowSize.y > 0.0f ? drawableSize.y / windowSize.y : 1.0f;
  return {windowPoint.x * sx, drawableSize.y - windowPoint.y * sy};
}

// Follows one pointer at a time, the left mouse button or a single finger: each is refused while
// the other is down, so mouseDown_ and fingerDown_ are never both true. Returns whether an event
// was queued.
bool PointerTranslator::translate(const SDL_Event& event, engine::Vec2 windowSize,
                                  engine::Vec2 drawableSize, engine::Input& input) {
  using Kind = engine::PointerEvent::Kind;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also reports touches as mouse events under SDL_TOUCH_MOUSEID; taking them as well as
      // the finger events would queue each touch twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          fingerDown_) {
        return false;
      }
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // Drops a release whose press was not taken, such as a button pressed while a finger was
      // down and let go after the finger lifted.
      if (down == mouseDown_) {
        return false;
      }
      mouseDown_ = down;
      engine::Vec2 p =
          windowToScreen({static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                         windowSize, drawableSize);
      input.queue({down ? Kind::Press : Kind::Release, p});
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) {
        return false;
      }
      input.queue({Kind::Move, windowToScreen({static_cast<float>(event.motion.x),
                                               static_cast<float>(event.motion.y)},
                                              windowSize, drawableSize)});
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      // Finger positions are fractions of the window.
      engine::Vec2 p{f.x * drawableSize.x, drawableSize.y - f.y * drawableSize.y};
      if (event.type == SDL_FINGERDOWN) {
        if (fingerDown_ || mouseDown_) {
          return false;
        }
        fingerDown_ = true;
        finger_ = f.fingerId;
        input.queue({Kind::Press, p});
        return true;
      }
      // Only the finger that made the press may move or release it; further fingers are ignored
      // until it lifts.
      if (!fingerDown_ || f.fingerId != finger_) {
        return false;
      }
      if (event.type == SDL_FINGERUP) {
        fingerDown_ = false;
        input.queue({Kind::Release, p});
      } else {
        input.queue({Kind::Move, p});
      }
      return true;
    }
    default:
      return false;
  }
}

// Keeps two separate flags, so showing or restoring the window does not end the background state,
// nor the other way round. The background state lasts until the app has fully entered the
// foreground. Returns whether the event was one of these changes.
bool AppPresence::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      background_ = true;
      return true;
    case SDL_APP_WILLENTERFOREGROUND:
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      background_ = false;
      return true;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
          hidden_ = true;
          return true;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          hidden_ = false;
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

std::optional<engine::Key> gameKey(const SDL_Event& event) {
  // Skipping repeats makes a held key count once.
  if (event.type != SDL_KEYDOWN || event.key.repeat != 0) {
    return std::nullopt;
  }
  switch (event.key.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return engine::Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      return engine::Key::Continue;
    default:
      return std::nullopt;
  }
}

// Limits the step after a stall: 0.5 s measured with a cap of 0.1 gives 0.1. The cap must not be
// negative, as std::clamp needs its bounds in order.
double frameDelta(double measuredSeconds, double cap) {
  return std::clamp(measuredSeconds, 0.0, cap);
}

// The deadline starts from last_, so last_ has to be declared before deadline_ in the class.
FramePacer::FramePacer()
    : frequency_(SDL_GetPerformanceFrequency()),
      last_(SDL_GetPerformanceCounter()),
      deadline_(last_) {}

double FramePacer::tick() {
  std::uint64_t now = SDL_GetPerformanceCounter();
  double seconds = static_cast<double>(now - last_) / static_cast<double>(frequency_);
  last_ = now;
  return seconds;
}

void FramePacer::waitForNextFrame(int framesPerSecond) {
  // In counter ticks, rounded down; a rate of zero or less means 60 frames per second. At a
  // frequency of 1,000,000,000 that is 16,666,666 ticks.
  const std::uint64_t period =
      frequency_ / static_cast<std::uint64_t>(framesPerSecond > 0 ? framesPerSecond : 60);
  // Counted from the previous deadline, not from now, so waking 1 ms late shortens the next wait
  // by 1 ms and the error does not build up.
  deadline_ += period;
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (now >= deadline_) {
    // Late: start the rhythm over from now rather than rushing frames to catch up.
    deadline_ = now;
    return;
  }
  // One sleep to the deadline, finer than SDL_Delay's milliseconds and with no busy loop.
  std::uint64_t remaining = deadline_ - now;
  std::this_thread::sleep_for(std::chrono::nanoseconds(static_cast<std::int64_t>(
      static_cast<double>(remaining) * 1e9 / static_cast<double>(frequency_))));
}

// Looks for the names of known processor rasterisers, ignoring case. An empty string matches none,
// so a renderer without GL is not taken for software GL.
bool isSoftwareGl(std::string_view glRenderer) {
  std::string lower(glRenderer);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software"}) {
    if (lower.find(name) != std::string::npos) {
      return true;
    }
  }
  return false;
}

namespace {

// Whether the machine has a render device a GPU driver would use. Elsewhere than Linux the
// question is left to the renderer.
bool hasRenderDevice() {
#ifdef __linux__
  // With an error code, a missing /dev/dri gives an empty listing instead of an exception, and the
  // answer is no.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) {
      return true;
    }
  }
  return false;
#else
  return true;
#endif
}

// The GL renderer string of the renderer's current GL context; empty when it has none.
std::string glRendererString(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // Comparing six characters accepts "opengl" as well as "opengles2".
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
      std::strncmp(info.name, "opengl", 6) != 0) {
    return "";
  }
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  // Looked up at run time, so the program need not link against GL.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString != nullptr ? getString(kGlRenderer) : nullptr;
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

// On failure error_ is set and the object still exists, without a renderer. pathReason_ records
// why the drawing path was chosen.
SdlWindow::SdlWindow(const char* title, int width, int height, bool preferSoftware) {
  if (!openWindow(title, width, height)) {
    return;
  }
  if (preferSoftware) {
    pathReason_ = "asked for with --software";
  } else if (!hasRenderDevice()) {
    pathReason_ = "the machine has no graphics device";
  } else {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) {
      pathReason_ = std::string("no accelerated renderer (") + SDL_GetError() + ")";
    } else {
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(renderer_, &info);
      // Read while the new renderer's context is current, and copied, so the text can still be
      // quoted after the window is closed.
      const std::string gl = glRendererString(renderer_);
      if (!isSoftwareGl(gl)) {
        path_ = DrawingPath::Accelerated;
        pathReason_ = std::string("SDL's ") + (info.name != nullptr ? info.name : "?") +
                      " renderer" + (gl.empty() ? "" : " on " + gl);
        return;
      }
      pathReason_ = "the only GL here, " + gl + ", rasterises on the processor";
      // A window that held a GL context keeps GL's surface; a new one starts clean.
      closeWindow();
      if (!openWindow(title, width, height)) {
        return;
      }
    }
  }
  // The window surface on the window system's own buffer, never on a GL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Each draw call is carried out at once rather than queued to the present: the software
  // renderer gains nothing from a queue, and a frame's queue would keep every vertex of the
  // frame a second time.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "0");
  // The hints above must be set before this call, because SDL reads them while it creates the
  // renderer and its surface.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    error_ = std::string("cannot draw in the window: ") + SDL_GetError();
  }
}

bool SdlWindow::openWindow(const char* title, int width, int height) {
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  return true;
}

// The renderer goes before the window it draws in. Clearing both pointers lets the constructor
// close and reopen the window, and the destructor run after a failed reopening.
void SdlWindow::closeWindow() {
  if (renderer_ != nullptr) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
}

SdlWindow::~SdlWindow() {
  closeWindow();
}

engine::Vec2 SdlWindow::windowSize() const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// In pixels, which can exceed windowSize() on a high-DPI display; windowToScreen needs both sizes.
engine::Vec2 SdlWindow::drawableSize() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::setVSync(int count) {
  // Passes on changes only, so the loop can call this every frame. Any positive count simply turns
  // vsync on.
  if (count != vsync_ && renderer_ != nullptr) {
    vsync_ = count;
    SDL_RenderSetVSync(renderer_, count > 0 ? 1 : 0);
  }
}

}  // namespace platform
