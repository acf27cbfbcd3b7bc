#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/system_services.h"

namespace platform {

class AdViewer;

/// The words the simulated advertisements show, in the system language: the full-screen
/// panel's title, the rewarded panel's countdown and the banner stand-in's label.
struct AdWords {
  const char* interstitialTitle;
  const char* rewardedTitle;
  /// A printf format with one %d: the whole seconds left to the reward.
  const char* countdownFormat;
  const char* banner;
};

/// The words for `language` (Japanese, or English for every other language).
const AdWords& adWords(engine::SystemLanguage language);

/// Writes the countdown line for `seconds` into `out` (`size` bytes, always terminated);
/// allocates nothing, so that a panel redrawn every frame can use it.
void formatCountdown(const AdWords& words, int seconds, char* out, std::size_t size);

/// The words the panels of `viewer` show now, in drawing order, appended to `out`: a full-screen
/// panel's title and, for a rewarded one, its countdown; else the banner's label while a
/// banner is on screen; else nothing.
void adPanelTexts(const AdViewer& viewer, const AdWords& words, std::vector<std::string>& out);

}  // namespace platform
