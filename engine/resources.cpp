/*
 * Reads content through the file system, refusing an unsafe path before any file is touched.
 */
#include "engine/resources.h"

#include <array>

namespace engine {

namespace {
constexpr std::array<std::string_view, 3> kTextExtensions = {".csv", ".txt", ".json"};
}

std::optional<std::string> Resources::loadText(std::string_view path) const {
  if (!isSafePath(path)) {
    return std::nullopt;
  }
  std::string full(path);
  for (std::string_view ext : kTextExtensions) {
    // Cutting back to the bare path drops the extension tried before: after "a.csv" misses, the
    // next try is "a.txt", not "a.csv.txt".
    full.resize(path.size());
    full.append(ext);
    if (auto text = files_.readFile(full)) {
      return text;
    }
  }
  return std::nullopt;
}

std::string Resources::whyUnreadable(std::string_view path) const {
  if (!isSafePath(path)) {
    return "not a resource path";
  }
  return files_.whyUnreadable(path);
}

std::optional<std::string> Resources::loadFile(std::string_view path) const {
  if (!isSafePath(path)) {
    return std::nullopt;
  }
  return files_.readFile(path);
}

}  // namespace engine
