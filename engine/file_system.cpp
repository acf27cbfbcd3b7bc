#include "engine/file_system.h"

namespace engine {

std::optional<std::string> MemoryFileSystem::readFile(std::string_view path) const {
  auto it = files_.find(path);
  if (it == files_.end()) {
    return std::nullopt;
  }
  return it->second;
}

}  // namespace engine
