#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

/// Parses `text`, the whole of a content file, as one JSON document into `out`. For a text
/// that is not JSON returns false with `error` saying where: "not valid JSON at line 3 column
/// 14", and for a number beyond the range of a double also what ("...: the number 1e999 is out
/// of range"), the number's first character being the place. Never throws for any text.
bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

}  // namespace engine
