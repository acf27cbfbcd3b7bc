#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

/// Parses `text`, the whole of a content file, as one JSON document into `out`. For a text
/// that is not JSON returns false with `error` saying where: "not valid JSON at line 3 column
/// 14", and for a number beyond the range of a double also what ("...: the number 1e999 is out
/// of range"), the number's first character being the place. Never throws for any text.
bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

/// `value` as compact JSON text for a diagnostic ("got [1,2]"). Writing a value out takes one
/// call per level of nesting, so one nested deeper than `kMaxShownDepth` levels is named
/// instead ("a list nested more than 32 deep"): any content text can be quoted safely.
std::string jsonForMessage(const nlohmann::json& value);

inline constexpr std::size_t kMaxShownDepth = 32;

/// Whether `value` has lists or objects nested more than `limit` levels deep ([] is one
/// level). Found without recursion, so any parsed value can be asked.
bool nestsDeeperThan(const nlohmann::json& value, std::size_t limit);

}  // namespace engine
