#pragma once

#include <memory>
#include <string>

namespace game {

/// One row of the item table. Shared: the carried-item list holds these same objects.
class EscapeItemData {
 public:
  int itemId = 0;
  int imgNo = 0;  ///< the item bar shows the sprite "item" + imgNo
  int useNo = 0;
  std::string name;

  void initMydata() { *this = EscapeItemData{}; }
};

using EscapeItemDataPtr = std::shared_ptr<EscapeItemData>;

}  // namespace game
