/*
 * Checks content paths name by name and serves files from a sorted map, whose order also reveals
 * folders.
 */
#include "engine/file_system.h"

namespace engine {

bool isSafeContentPath(std::string_view path) {
  if (path.empty() || path.front() == '/') {
    return false;
  }
  size_t start = 0;
  // `<=` lets a trailing slash be seen: for "a/" the second pass starts at 2, the size, and finds
  // an empty name, which is refused.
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

std::string FileSystem::whyUnreadable(std::string_view /*path*/) const {
  return "not found";
}

std::string MemoryFileSystem::whyUnreadable(std::string_view path) const {
  std::string folder(path);
  folder += '/';
  // Any key below the folder sorts at or after "a/", so checking one entry is enough; the added
  // slash keeps "a" from matching "ab/x".
  auto it = files_.lower_bound(folder);
  if (it != files_.end() && it->first.compare(0, folder.size(), folder) == 0) {
    return "a folder, not a file";
  }
  return FileSystem::whyUnreadable(path);
}

std::optional<std::string> MemoryFileSystem::readFile(std::string_view path) const {
  auto it = files_.find(path);
  if (it == files_.end()) {
    return std::nullopt;
  }
  return it->second;
}

}  // namespace engine
