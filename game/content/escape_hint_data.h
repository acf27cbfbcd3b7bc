#pragma once

#include <memory>
#include <string>

namespace game {

/// One line of the hint table.
class EscapeHintData {
 public:
  int id_no = 0;
  int count_no = 0;
  int disp_no = 0;
  std::string sentence;

  void initMydata() { *this = EscapeHintData{}; }
};

using EscapeHintDataPtr = std::shared_ptr<EscapeHintData>;

}  // namespace game
