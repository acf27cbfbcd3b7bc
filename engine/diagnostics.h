#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// One recorded content or runtime fault. `where` names the place (a resource with its line,
/// a scene file with its object and field, an event with its state); `what` says what is wrong.
struct Diagnostic {
  std::string where;
  std::string what;
};

/// The channel every loader and boundary reports faults to. The game never shows these to the
/// player; tests, the headless snapshot and the executable's stderr read them.
class Diagnostics {
 public:
  using Sink = std::function<void(const Diagnostic&)>;

  /// Records a diagnostic and passes it to the sink, if one is set.
  void report(std::string where, std::string what);

  /// Every diagnostic recorded since creation or the last `clear()`, oldest first.
  const std::vector<Diagnostic>& entries() const { return entries_; }

  /// Records a diagnostic unless one with the same `where` and `what` is already recorded
  /// (since creation or the last `clear()`), for faults met again and again. Returns whether
  /// it recorded it.
  bool reportOnce(std::string where, std::string what);

  /// Whether any recorded diagnostic's `where` or `what` contains `text`.
  bool contains(std::string_view text) const;

  /// Called with each new diagnostic (the executable echoes them to stderr).
  void setSink(Sink sink) { sink_ = std::move(sink); }

  void clear() { entries_.clear(); }

 private:
  std::vector<Diagnostic> entries_;
  Sink sink_;
};

}  // namespace engine
