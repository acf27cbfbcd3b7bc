/*
 * Gives the menu screens shared helpers to change scene objects, percent-encode text and open
 * addresses. The setters do nothing when the reference is empty or the object lacks the text
 * component, so callers pass their fields unchecked. A failed opening goes to the diagnostics and
 * not back to the caller.
 */
#include "game/menus/menu_ui.h"

#include "engine/component.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace game {

void setObjectText(const engine::Ref<engine::GameObject>& object, std::string_view text) {
  if (engine::GameObject* target = object.get()) {
    if (auto* label = target->getComponent<engine::Text>()) {
      label->text = std::string(text);
    }
  }
}

void setObjectTextColor(const engine::Ref<engine::GameObject>& object, engine::Color color) {
  if (engine::GameObject* target = object.get()) {
    if (auto* label = target->getComponent<engine::Text>()) {
      label->setColor(color);
    }
  }
}

void setObjectActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* target = object.get()) {
    target->setActive(active);
  }
}

namespace {

// Every byte of `text` other than the unreserved characters and those of `kept` becomes "%"
// and two upper-case hex digits.
std::string percentEncode(std::string_view text, std::string_view kept) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // A byte grows to three characters at most, so the string need not reallocate while it fills.
  out.reserve(text.size() * 3);
  for (char c : text) {
    // Where `char` is signed, bytes from 0x80 up are negative, and the shift below would give a
    // negative index into `kHex`.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved || kept.find(c) != std::string_view::npos) {
      out += c;
    } else {
      out += '%';
      // High half first: the byte 0xE3 gives index 14, 'E', then index 3, '3', so "%E3". Text in
      // UTF-8 is encoded byte by byte in this way.
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

}  // namespace

std::string percentEncodeUriComponent(std::string_view text) {
  return percentEncode(text, "");
}

std::string percentEncodeMailAddress(std::string_view text) {
  return percentEncode(text, "@+");
}

void openAddress(engine::Component& from, std::string_view address) {
  engine::World& world = from.world();
  const std::string problem = world.services().openURL(address);
  // An empty string from `openURL` means that it reported no problem.
  if (!problem.empty()) {
    world.diagnostics().report(world.describeObject(from.gameObject()),
                               "address \"" + std::string(address) + "\" not opened: " + problem);
  }
}

}  // namespace game
