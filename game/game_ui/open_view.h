#pragma once

namespace game {

/// The view of the game screen that is open: the map view, or person view N of the current
/// map. The game screen holds the one instance (`GameUICommon::openView`); opening, leaving
/// and restoring a view go through it, and everything else only asks it.
class OpenView {
 public:
  /// Whether a person view is open (the Part's `nowPersonFlag`).
  bool personFlag() const { return personFlag_; }
  /// The person view open, or the one open last while the map view shows (`nowPersonNo`).
  int personNo() const { return personNo_; }

  /// Opens person view `personNo` of the current map.
  void openPerson(int personNo) {
    personFlag_ = true;
    personNo_ = personNo;
  }
  /// Back to the map view from a person view; the number of the view left is kept.
  void backToMap() { personFlag_ = false; }
  /// The map view, with no person view remembered (a new game screen, a scripted leave).
  void reset() {
    personFlag_ = false;
    personNo_ = 0;
  }
  /// Puts back a view recorded earlier (`personFlag()`, `personNo()`), as a stored play state
  /// gives it.
  void restore(bool personFlag, int personNo) {
    personFlag_ = personFlag;
    personNo_ = personNo;
  }

  /// Whether an event object of view `mapOrPerson` (0: the map view, N: person view N)
  /// belongs to the open view.
  bool shows(int mapOrPerson) const {
    return personFlag_ ? mapOrPerson == personNo_ : mapOrPerson == 0;
  }

 private:
  bool personFlag_ = false;
  int personNo_ = 0;
};

}  // namespace game
