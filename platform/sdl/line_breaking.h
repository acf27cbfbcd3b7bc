#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

/// Breaks `text` (UTF-8) into lines no wider than `maxWidth`, by inserting '\n', and returns
/// it. `width` measures a run of text in the same units. Lines break after spaces (which are
/// dropped at the break) and between Japanese characters, but never so that a line starts
/// with closing punctuation or a small kana (、。」）ー ゃ ...) or ends with an opening bracket
/// (「（ ...); a run with no such place is broken where it must. Existing line breaks stay.
/// `maxWidth` 0 or less leaves the text as it is.
std::string breakLines(std::string_view text, const std::function<int(std::string_view)>& width,
                       int maxWidth);

}  // namespace platform
