#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// "line L column C" (both from 1) of byte `offset` in `text`, for load errors.
std::string textPosition(std::string_view text, std::size_t offset);

}  // namespace engine
