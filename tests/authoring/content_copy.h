#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace authoring_test {

/// A copy of the shipped content in a folder of its own, to break on purpose.
class ContentCopy {
 public:
  ContentCopy() {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::path(testing::TempDir()) /
            ("content_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::copy(MERIVANE_SOURCE_RESOURCES, root_,
                          std::filesystem::copy_options::recursive);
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

}  // namespace authoring_test
