#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/transform.h"

namespace engine {

class Diagnostics;
class Resources;

/// A named picture: a rectangle (pixels, origin at the image's lower-left) of an image file.
struct Sprite {
  std::string name;
  /// The image file with its extension, relative to the content folder.
  std::string texture;
  Rect rect;
};

using SpritePtr = std::shared_ptr<const Sprite>;

/// Loads sprites by path, once each. An atlas is `resources/<path>.json`:
/// `{"image": "Sprite/ItemSpriteAtlas.png", "sprites": [{"name": "item1", "rect": [x, y, w, h]}]}`.
/// A path with no atlas names the single sprite of `<path>.png`, called by its file name.
/// A missing or bad atlas is reported once and gives no sprites.
class SpriteLibrary {
 public:
  SpriteLibrary(const Resources& resources, Diagnostics& diagnostics)
      : resources_(resources), diagnostics_(diagnostics) {}

  /// Every sprite of `path`, in atlas order; empty when there are none.
  const std::vector<SpritePtr>& loadAll(std::string_view path);
  /// One sprite: "path#name" for a sprite of an atlas, or "path" for its first sprite.
  SpritePtr load(std::string_view reference);

 private:
  const Resources& resources_;
  Diagnostics& diagnostics_;
  std::map<std::string, std::vector<SpritePtr>, std::less<>> cache_;
};

}  // namespace engine
