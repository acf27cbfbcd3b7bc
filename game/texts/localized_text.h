#pragma once

#include <string_view>

#include "engine/system_services.h"

namespace engine {
class World;
}

namespace game {

/// A text shown in Japanese when the system language is Japanese and in `other` otherwise.
struct LocalizedText {
  std::string_view japanese;
  std::string_view other;
};

/// The form of `text` for `language`.
constexpr std::string_view localized(engine::SystemLanguage language, const LocalizedText& text) {
  return language == engine::SystemLanguage::Japanese ? text.japanese : text.other;
}

/// The form of `text` for the world's system language.
std::string_view localized(engine::World& world, const LocalizedText& text);

}  // namespace game
