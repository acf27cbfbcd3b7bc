#pragma once

#include <string>
#include <string_view>

#include "engine/colored.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "game/texts/localized_text.h"

namespace engine {
class Component;
class World;
}  // namespace engine

namespace game {

/// Sets the text of the first `engine::Text` on `object`; nothing when there is none.
void setObjectText(const engine::Ref<engine::GameObject>& object, std::string_view text);
/// Sets the colour of the first `engine::Text` on `object`; nothing when there is none.
void setObjectTextColor(const engine::Ref<engine::GameObject>& object, engine::Color color);
/// Shows or hides `object` as a whole; nothing when it is gone.
void setObjectActive(const engine::Ref<engine::GameObject>& object, bool active);

/// `text` percent-encoded as a URI component: every byte of its UTF-8 form other than the
/// unreserved characters A-Z a-z 0-9 - . _ ~ becomes "%" and two upper-case hex digits.
std::string percentEncodeUriComponent(std::string_view text);

/// A mail address percent-encoded for the part of a "mailto:" address before its '?': as a URI
/// component, but '@' and '+' stay as they are. A setting "a@x?cc=y" thus stays one recipient
/// and adds no mail fields.
std::string percentEncodeMailAddress(std::string_view text);

/// Opens `address` through the world's system services on behalf of `from`; an address the
/// services refuse or cannot open is reported, naming `from` and the address.
void openAddress(engine::Component& from, std::string_view address);

}  // namespace game
