/*
 * Appends faults to one list and hands each new one to the sink; `reportOnce` first scans that
 * list, so its cost grows with the entries kept.
 */
#include "engine/diagnostics.h"

namespace engine {

void Diagnostics::report(std::string where, std::string what) {
  entries_.push_back(Diagnostic{std::move(where), std::move(what)});
  // The entry is stored first, so a sink already finds it in `entries()`.
  if (sink_) {
    sink_(entries_.back());
  }
}

bool Diagnostics::reportOnce(std::string where, std::string what) {
  for (const Diagnostic& d : entries_) {
    if (d.where == where && d.what == what) {
      return false;
    }
  }
  report(std::move(where), std::move(what));
  return true;
}

bool Diagnostics::contains(std::string_view text) const {
  for (const Diagnostic& d : entries_) {
    if (d.where.find(text) != std::string::npos || d.what.find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace engine
