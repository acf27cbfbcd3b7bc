#include "engine/resources.h"

#include <array>

namespace engine {

namespace {
constexpr std::array<std::string_view, 3> kTextExtensions = {".csv", ".txt", ".json"};
}

bool Resources::isSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/') {
    return false;
  }
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) {
      end = path.size();
    }
    std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == ".." ||
        segment.find('\\') != std::string_view::npos ||
        segment.find('\0') != std::string_view::npos) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

std::optional<std::string> Resources::loadText(std::string_view path) const {
  if (!isSafePath(path)) {
    return std::nullopt;
  }
  std::string full(path);
  for (std::string_view ext : kTextExtensions) {
    full.resize(path.size());
    full.append(ext);
    if (auto text = files_.readFile(full)) {
      return text;
    }
  }
  return std::nullopt;
}

std::optional<std::string> Resources::loadFile(std::string_view path) const {
  if (!isSafePath(path)) {
    return std::nullopt;
  }
  return files_.readFile(path);
}

}  // namespace engine
