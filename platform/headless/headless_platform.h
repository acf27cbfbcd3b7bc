#pragma once

namespace platform {

/// The fixed step of the headless loop: 1/60 s.
inline constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

}  // namespace platform
