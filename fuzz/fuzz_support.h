#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "engine/diagnostics.h"
#include "engine/file_system.h"
#include "engine/world.h"

/// What the fuzz targets share: the real content copied into memory, and a check that stops
/// the run (a crash libFuzzer records with its input) when a documented rule does not hold.
namespace fuzzsupport {

/// The whole file at `path` as bytes; stops the run when it cannot be read, since a target
/// without its real content would test nothing.
inline std::string readFileOrDie(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fuzz: cannot read %s\n", path.string().c_str());
    std::abort();
  }
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// The real content file `relative` ("CsvFile/EventList.csv") from the source tree.
inline std::string resourceFile(std::string_view relative) {
  return readFileOrDie(std::filesystem::path(MERIVANE_SOURCE_RESOURCES) / relative);
}

/// Copies every file of the source tree's resources/ into `files`, named by its path below it.
inline void addResources(engine::MemoryFileSystem& files) {
  const std::filesystem::path root(MERIVANE_SOURCE_RESOURCES);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files.add(std::filesystem::relative(entry.path(), root).generic_string(),
                readFileOrDie(entry.path()));
    }
  }
}

/// Whether the scene `name` is among the world's loaded scenes.
inline bool isListed(const engine::World& world, std::string_view name) {
  for (const engine::LoadedScene& scene : world.loadedScenes()) {
    if (scene.name == name) {
      return true;
    }
  }
  return false;
}

/// The real content, copied into memory once per run.
inline const engine::MemoryFileSystem& realContent() {
  static const engine::MemoryFileSystem files = [] {
    engine::MemoryFileSystem f;
    addResources(f);
    return f;
  }();
  return files;
}

/// Fuzz input over another file system: the files added here read as given, every other path
/// as below. Saves copying the content for each input.
class OverlayFileSystem final : public engine::FileSystem {
 public:
  explicit OverlayFileSystem(const engine::FileSystem& below) : below_(below) {}

  void add(std::string path, std::string contents) {
    top_.add(std::move(path), std::move(contents));
  }

  std::optional<std::string> readFile(std::string_view path) const override {
    if (std::optional<std::string> found = top_.readFile(path)) {
      return found;
    }
    return below_.readFile(path);
  }

 private:
  const engine::FileSystem& below_;
  engine::MemoryFileSystem top_;
};

/// Stops the run with `what` and the diagnostics so far when `ok` is false.
inline void require(bool ok, const char* what, const engine::Diagnostics* diagnostics = nullptr) {
  if (ok) {
    return;
  }
  std::fprintf(stderr, "fuzz: broken rule: %s\n", what);
  if (diagnostics != nullptr) {
    for (const engine::Diagnostic& d : diagnostics->entries()) {
      std::fprintf(stderr, "  diagnostic: %s: %s\n", d.where.c_str(), d.what.c_str());
    }
  }
  std::abort();
}

}  // namespace fuzzsupport
