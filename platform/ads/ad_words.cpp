/*
 * Chooses the words for the simulated advertisement panels and lists those that the viewer's
 * current state calls for. A full-screen panel hides the banner's label, as only one branch runs.
 */
#include "platform/ads/ad_words.h"

#include <cmath>
#include <cstdio>

#include "platform/ads/ad_viewer.h"

namespace platform {

namespace {
// Each countdown format must hold exactly one %d, matching the single int passed to `snprintf`.
constexpr AdWords kJapanese{"広告", "広告（リワード）", "あと %d 秒で報酬", "広告バナー"};
constexpr AdWords kEnglish{"Advertisement", "Advertisement (rewarded)", "Reward in %d s",
                           "Ad banner"};
}  // namespace

const AdWords& adWords(engine::SystemLanguage language) {
  return language == engine::SystemLanguage::Japanese ? kJapanese : kEnglish;
}

void formatCountdown(const AdWords& words, int seconds, char* out, std::size_t size) {
  // With no room for even the terminator, `out` is left untouched.
  if (size == 0) {
    return;
  }
  // The format is one of the two above, never outside text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(out, size, words.countdownFormat, seconds);
#pragma GCC diagnostic pop
}

void adPanelTexts(const AdViewer& viewer, const AdWords& words, std::vector<std::string>& out) {
  if (viewer.fullScreen()) {
    out.emplace_back(viewer.rewarded() ? words.rewardedTitle : words.interstitialTitle);
    if (viewer.rewarded()) {
      char countdown[64];
      // Rounded up, so 4.2 seconds left shows 5, and 0 appears only when no time is left.
      formatCountdown(words, static_cast<int>(std::ceil(viewer.secondsLeft())), countdown,
                      sizeof countdown);
      out.emplace_back(countdown);
    }
  } else if (viewer.banner()) {
    out.emplace_back(words.banner);
  }
}

}  // namespace platform
