/*
 * Turns a content path into a list of sprites and keeps that list for later calls. A JSON atlas is
 * tried first, then a PNG at the same path, which becomes one sprite covering the picture. Looking
 * up a single sprite goes through the same list, so callers share the sprite objects. Problems go
 * to the diagnostics, and the caller sees at most an empty list or a null sprite.
 */
#include "engine/sprite.h"

#include <nlohmann/json.hpp>

#include "engine/diagnostics.h"
#include "engine/image_check.h"
#include "engine/resources.h"

namespace engine {

const std::vector<SpritePtr>& SpriteLibrary::loadAll(std::string_view path) {
  if (auto it = cache_.find(path); it != cache_.end()) {
    return it->second;
  }
  std::vector<SpritePtr> sprites;
  const std::string atlasFile = std::string(path) + ".json";
  if (auto text = resources_.loadFile(atlasFile)) {
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so
    // fails the shape check below.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    std::string problem;
    if (!doc.is_object() || !doc.contains("image") || !doc["image"].is_string() ||
        !doc.contains("sprites") || !doc["sprites"].is_array()) {
      problem = "expected {\"image\": ..., \"sprites\": [...]}";
    }
    // `problem` is tested first because indexing a document that is not an object would throw.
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
      // One bad entry drops the whole atlas, including the entries already read.
      sprites.clear();
    } else {
      // The sprites stay (the game's logic does not need their pixels); a picture that
      // cannot be drawn is said here, once, whichever front end draws it.
      loadCheckedPng(resources_, diagnostics_, doc["image"].get<std::string>(), atlasFile);
    }
  } else if (auto png = resources_.loadFile(std::string(path) + ".png")) {
    auto sprite = std::make_shared<Sprite>();
    size_t slash = path.rfind('/');
    // "Sprite/Coin" gives the name "Coin"; a path without a slash is used whole.
    sprite->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    sprite->texture = std::string(path) + ".png";
    const PngInfo info = checkPng(*png);
    if (!info.problem.empty()) {
      diagnostics_.report(sprite->texture, info.problem);
    } else {
      sprite->rect.size = {static_cast<float>(info.width), static_cast<float>(info.height)};
      sprites.push_back(std::move(sprite));
    }
  } else {
    diagnostics_.report(std::string(path), "no sprite atlas or image at this path");
  }
  // Failures are cached as empty lists, so a bad path is not read or reported again. Map nodes do
  // not move, so the returned reference stays valid when other paths are added.
  return cache_.emplace(std::string(path), std::move(sprites)).first->second;
}

SpritePtr SpriteLibrary::load(std::string_view reference) {
  size_t hash = reference.find('#');
  // Without a '#', `hash` is npos and the whole reference is the path.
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
