#include "platform/headless/play_recorder.h"
#include "engine/number_text.h"

#include <charconv>

namespace platform {

PlayRecorder::PlayRecorder(const std::string& path)
    : out_(path, std::ios::out | std::ios::trunc | std::ios::binary) {
  ok_ = out_.is_open();
}

void PlayRecorder::line(std::string_view text) {
  if (!ok_) {
    return;
  }
  last_.assign(text);
  out_ << text << '\n';
  out_.flush();
  ok_ = out_.good();
}

void PlayRecorder::comment(std::string_view text) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view part = text.substr(start, end - start);
    line(part.empty() ? std::string("#") : "# " + std::string(part));
    start = end + 1;
  }
}

std::string PlayRecorder::pointerCommand(const engine::PointerEvent& event) {
  std::string text = event.kind == engine::PointerEvent::Kind::Press ? "press" : "release";
  for (const float value : {event.position.x, event.position.y}) {
    char digits[32];
    auto [end, ec] = engine::floatToChars(digits, digits + sizeof digits, value);
    text += ' ';
    text.append(digits, ec == std::errc() ? end : digits);
  }
  return text;
}

void PlayRecorder::pointer(std::uint64_t frame, const engine::PointerEvent& event) {
  if (event.kind != engine::PointerEvent::Kind::Move) {
    command(frame, pointerCommand(event));
  }
}

void PlayRecorder::queued(std::uint64_t frame, const engine::Input& input) {
  for (const engine::PointerEvent& event : input.queued()) {
    pointer(frame, event);
  }
}

void PlayRecorder::viewer(std::uint64_t frame, const SimulatedAdNetwork& network, int shownBefore) {
  if (shownBefore == 0 || network.showingId() == shownBefore) {
    return;
  }
  bool rewarded = false;
  for (const SimulatedAdNetwork::AdInfo& ad : network.advertisements()) {
    rewarded = rewarded || (ad.id == shownBefore && ad.rewardEarned);
  }
  command(frame, rewarded ? "ad watch" : "ad close");
}

std::string PlayRecorder::replayFlags(engine::SystemLanguage language, engine::Vec2 screen,
                                      const SimulatedAdNetworkOptions& ads) {
  char latency[32];
  auto [end, ec] = engine::floatToChars(latency, latency + sizeof latency, ads.loadLatencySeconds);
  return std::string("--lang ") + (language == engine::SystemLanguage::Japanese ? "ja" : "en") +
         " --size " + std::to_string(static_cast<long>(screen.x)) + "x" +
         std::to_string(static_cast<long>(screen.y)) + " --ads " +
         (ads.online ? "online" : "offline") + " --ad-fill " + (ads.fill ? "on" : "off") +
         " --ad-latency " + std::string(latency, ec == std::errc() ? end : latency);
}

void PlayRecorder::command(std::uint64_t frame, std::string_view command) {
  std::string text = "at " + std::to_string(frame);
  if (!command.empty()) {
    text += ' ';
    text += command;
  }
  line(text);
}

}  // namespace platform
