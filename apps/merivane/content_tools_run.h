#pragma once

#include <string>

namespace app {

/// Whether the command line asks for a content tool (`--skeleton`, `--check`, `--solve`).
bool isContentToolCommandLine(int argc, char** argv);

/// Runs the content tool the command line names over the content folder (`--resources DIR`,
/// default `defaultResources`) and returns the exit code: 0 when the content passes, 1 when it
/// does not, 2 for a bad command line.
int runContentTool(int argc, char** argv, const std::string& defaultResources);

}  // namespace app
