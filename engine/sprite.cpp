#include "engine/sprite.h"

#include <nlohmann/json.hpp>

#include "engine/diagnostics.h"
#include "engine/resources.h"

namespace engine {

namespace {

// Width and height from a PNG's header, or none.
bool pngSize(const std::string& bytes, float& width, float& height) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 24 || bytes.compare(0, 8, reinterpret_cast<const char*>(kSignature), 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return false;
  }
  auto be32 = [&bytes](size_t at) {
    return (static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 3]));
  };
  width = static_cast<float>(be32(16));
  height = static_cast<float>(be32(20));
  return true;
}

}  // namespace

const std::vector<SpritePtr>& SpriteLibrary::loadAll(std::string_view path) {
  if (auto it = cache_.find(path); it != cache_.end()) {
    return it->second;
  }
  std::vector<SpritePtr> sprites;
  const std::string atlasFile = std::string(path) + ".json";
  if (auto text = resources_.loadFile(atlasFile)) {
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    std::string problem;
    if (!doc.is_object() || !doc.contains("image") || !doc["image"].is_string() ||
        !doc.contains("sprites") || !doc["sprites"].is_array()) {
      problem = "expected {\"image\": ..., \"sprites\": [...]}";
    }
    for (size_t i = 0; problem.empty() && i < doc["sprites"].size(); ++i) {
      const nlohmann::json& entry = doc["sprites"][i];
      const nlohmann::json* rect =
          entry.is_object() && entry.contains("rect") ? &entry["rect"] : nullptr;
      bool ok = entry.is_object() && entry.contains("name") && entry["name"].is_string() &&
                rect != nullptr && rect->is_array() && rect->size() == 4;
      for (size_t k = 0; ok && k < 4; ++k) {
        ok = (*rect)[k].is_number();
      }
      if (!ok) {
        problem = "sprite #" + std::to_string(i + 1) +
                  ": expected {\"name\": text, \"rect\": [x, y, w, h]}";
        break;
      }
      auto sprite = std::make_shared<Sprite>();
      sprite->name = entry["name"].get<std::string>();
      sprite->texture = doc["image"].get<std::string>();
      sprite->rect = {{(*rect)[0].get<float>(), (*rect)[1].get<float>()},
                      {(*rect)[2].get<float>(), (*rect)[3].get<float>()}};
      sprites.push_back(std::move(sprite));
    }
    if (!problem.empty()) {
      diagnostics_.report(atlasFile, problem);
      sprites.clear();
    }
  } else if (auto png = resources_.loadFile(std::string(path) + ".png")) {
    auto sprite = std::make_shared<Sprite>();
    size_t slash = path.rfind('/');
    sprite->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    sprite->texture = std::string(path) + ".png";
    if (!pngSize(*png, sprite->rect.size.x, sprite->rect.size.y)) {
      diagnostics_.report(sprite->texture, "not a PNG image");
    } else {
      sprites.push_back(std::move(sprite));
    }
  } else {
    diagnostics_.report(std::string(path), "no sprite atlas or image at this path");
  }
  return cache_.emplace(std::string(path), std::move(sprites)).first->second;
}

SpritePtr SpriteLibrary::load(std::string_view reference) {
  size_t hash = reference.find('#');
  std::string_view path = reference.substr(0, hash);
  const std::vector<SpritePtr>& sprites = loadAll(path);
  if (hash == std::string_view::npos) {
    return sprites.empty() ? nullptr : sprites.front();
  }
  std::string_view name = reference.substr(hash + 1);
  for (const SpritePtr& sprite : sprites) {
    if (sprite->name == name) {
      return sprite;
    }
  }
  if (!sprites.empty()) {
    diagnostics_.report(std::string(path), "no sprite named \"" + std::string(name) + "\"");
  }
  return nullptr;
}

}  // namespace engine
