/*
 * Gives each call a search::Solver of its own; playThrough asks for the report after the search,
 * so that it covers what was played.
 */
#include "apps/authoring/solver.h"

#include "apps/authoring/solver_search.h"

namespace authoring {

SolveResult solve(const SolveOptions& options) {
  search::Solver solver(options);
  return solver.run();
}

PlayThrough playThrough(const SolveOptions& options, bool wantTrue) {
  search::Solver solver(options);
  PlayThrough result;
  result.play = solver.playThrough(wantTrue, options.maxStates, result.taps, result.why);
  result.report = solver.throughReport();
  return result;
}

}  // namespace authoring
