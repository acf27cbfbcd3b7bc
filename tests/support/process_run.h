#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

// Running the project's executables from tests, as CI and content authors do.
namespace processrun {

/// What a finished command gave: its exit code (-1 when it did not exit normally, as after a
/// crash), its standard output and its standard error.
struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

/// Runs `command` through the shell with `stdinText` on its standard input. ctest runs tests
/// in parallel processes: every run gets files of its own.
inline Outcome run(const std::string& command, const std::string& stdinText = "") {
  static int runs = 0;
  const std::string stem = ::testing::TempDir() + "process_run_" + std::to_string(::getpid()) +
                           "_" + std::to_string(++runs);
  const std::string errFile = stem + "_stderr.txt";
  const std::string inFile = stem + "_stdin.txt";
  std::ofstream(inFile) << stdinText;
  Outcome outcome;
  FILE* pipe = ::popen((command + " < " + inFile + " 2> " + errFile).c_str(), "r");
  if (pipe != nullptr) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
      outcome.out.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::ifstream errStream(errFile);
  outcome.err.assign(std::istreambuf_iterator<char>(errStream), {});
  std::remove(errFile.c_str());
  std::remove(inFile.c_str());
  return outcome;
}

}  // namespace processrun
