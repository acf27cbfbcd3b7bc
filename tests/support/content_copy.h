#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

// Whole content folders for tests: the starter game and copies of it to break on purpose.
//
// The starter game is the two rooms the rules are tested on: its tables, scenes, map files and
// clips are kept in tests/fixtures/starter/, so that the shipped content in resources/ can
// change without moving these tests. Its binary assets (the sounds under MusicFile/ and the
// sprite atlases under Sprite/) are not copied into the fixture: they are taken from resources/
// when the folder is put together, once per test process.
namespace testcontent {

/// A fresh folder under the test's temporary directory, unique to this process.
inline std::filesystem::path freshFolder(const std::string& stem) {
  static std::atomic<int> counter{0};
  std::filesystem::path root =
      std::filesystem::path(testing::TempDir()) /
      (stem + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::remove_all(root);
  return root;
}

/// The starter game's content folder: resources/' sounds and sprite atlases, then every file
/// of tests/fixtures/starter/. Put together on first use, removed when the process ends.
inline const std::string& starterDir() {
  struct Folder {
    std::filesystem::path root = freshFolder("starter");
    Folder() {
      namespace fs = std::filesystem;
      const fs::path shipped = MERIVANE_SOURCE_RESOURCES;
      for (const char* assets : {"MusicFile", "Sprite"}) {
        fs::create_directories(root / assets);
        fs::copy(shipped / assets, root / assets, fs::copy_options::recursive);
      }
      fs::copy(fs::path(MERIVANE_TEST_FIXTURES) / "starter", root,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // A forked child that exits normally leaves the folder to the process that made it.
    ~Folder() {
      if (::getpid() == owner) {
        std::error_code error;
        std::filesystem::remove_all(root, error);
      }
    }
    std::string dir = root.string();
    pid_t owner = ::getpid();
  };
  static const Folder folder;
  return folder.dir;
}

/// A copy of a content folder (the starter game unless told) in a folder of its own, to break
/// on purpose.
class ContentCopy {
 public:
  explicit ContentCopy(const std::string& from = starterDir()) : root_(freshFolder("content")) {
    std::filesystem::copy(from, root_, std::filesystem::copy_options::recursive);
  }
  ~ContentCopy() {
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }

  std::string dir() const { return root_.string(); }

  std::string read(const std::string& path) const {
    std::ifstream in(root_ / path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void write(const std::string& path, const std::string& text) const {
    std::ofstream(root_ / path, std::ios::binary | std::ios::trunc) << text;
  }

  /// Replaces the table line that starts with `prefix` by `lines` (several, or none).
  void replaceLine(const std::string& table, const std::string& prefix, const std::string& lines) {
    std::istringstream in(read(table));
    std::string out;
    bool found = false;
    for (std::string line; std::getline(in, line);) {
      if (!found && line.rfind(prefix, 0) == 0) {
        found = true;
        out += lines;
        continue;
      }
      out += line + "\n";
    }
    ASSERT_TRUE(found) << table << " has no line starting with " << prefix;
    write(table, out);
  }

  /// Changes a scene file through `edit`.
  void editScene(const std::string& scene, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json doc = nlohmann::json::parse(read("Scenes/" + scene + ".json"));
    edit(doc);
    write("Scenes/" + scene + ".json", doc.dump(1));
  }

  /// The object of `doc` with `id`.
  static nlohmann::json& object(nlohmann::json& doc, int id) {
    for (nlohmann::json& o : doc["objects"]) {
      if (o["id"] == id) {
        return o;
      }
    }
    throw std::runtime_error("no object " + std::to_string(id));
  }

 private:
  std::filesystem::path root_;
};

}  // namespace testcontent
