#pragma once

#include <memory>
#include <string>

namespace game {

/// One line of the dialogue table.
class EscapeSpeakData {
 public:
  int event_no = 0;
  int id_no = 0;
  int count_no = 0;
  int color_no = 0;
  int back_img_no = 0;
  std::string sentence;

  void initMydata() { *this = EscapeSpeakData{}; }
};

using EscapeSpeakDataPtr = std::shared_ptr<EscapeSpeakData>;

}  // namespace game
