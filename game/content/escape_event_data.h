#pragma once

#include <memory>
#include <string>
#include <vector>

namespace game {

/// One row of the event table: an event (`eventNo`) in one of its states (`eventCount`).
/// Rows are shared: the table hands out the row objects themselves, and every holder sees a
/// change of `saveFlag` at once.
class EscapeEventData {
 public:
  int eventNo = 0;
  int eventCount = 0;
  int eventStatus = 0;  ///< main event kind, `DefinesCommon::MAIN_EVENT_*`
  int idNo = 0;
  int id2No = 0;
  float posx = 0.0f;
  float posy = 0.0f;
  int actionNo = 0;
  int layerNo = 0;
  bool dispFlag = false;
  bool actionEventFlag = false;
  bool afterFlag = false;
  int afterCountNo = 0;
  bool changeFlag = false;
  std::vector<std::string> changeEventArray;  ///< event numbers as texts, cut at '-'
  std::vector<std::string> changeCountArray;  ///< their new states, position by position
  bool changeActionFlag = false;
  bool nextEventFlag = false;
  bool saveFlag = false;  ///< this row is its event's current state
  bool saveRunFlag = false;
  bool clearEventFlag = false;
  int onSe = 0;
  int noSe = 0;
  int hintNo = 0;
  /// The line of the event table this row was read from (the header is line 1); 0 for a row
  /// made in code. Diagnostics about the row name it.
  int tableLine = 0;

  /// Resets every member to 0, false or none (the lists to empty).
  void initMydata() { *this = EscapeEventData{}; }
};

using EscapeEventDataPtr = std::shared_ptr<EscapeEventData>;

}  // namespace game
