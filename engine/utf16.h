#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// The length of UTF-8 `text` counted in UTF-16 units, as text lengths are counted on the
/// platforms the game comes from: a character outside the basic plane (most emoji, rare kanji)
/// counts 2. A malformed byte counts as one unit (see `decodeUtf8`).
std::size_t utf16Length(std::string_view text);

/// The UTF-8 text of the first `units` UTF-16 units of `text`. A character of two units
/// appears whole once its second unit is counted, never as half a pair.
std::string_view utf16Prefix(std::string_view text, std::size_t units);

}  // namespace engine
