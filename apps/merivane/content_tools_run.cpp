/*
 * Parses one command line and runs a content tool over the chosen folder: the skeleton report, the
 * reference check or the solver. The first two work from a ContentIndex and return from
 * runContentTool directly. The solver either explores all states or, with --through, searches for
 * one play per ending; both ways write their files first and then let reportVerdict turn the JSON
 * report into the exit code. Results go to files or standard output, while progress and verdicts
 * go to standard error, so redirected output holds the result alone.
 */
#include "apps/merivane/content_tools_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "apps/authoring/content_check.h"
#include "apps/authoring/content_index.h"
#include "apps/authoring/skeleton.h"
#include "apps/authoring/solve_verdict.h"
#include "apps/authoring/solver.h"
#include "apps/merivane/command_line.h"
#include "game/content/table_text.h"

namespace app {

namespace {

constexpr const char* kUsage =
    "usage: merivane --skeleton [--json] [--resources DIR]\n"
    "       merivane --check [--resources DIR]\n"
    "       merivane --solve [--resources DIR] [--report FILE] [--plays DIR] [--max-states N]\n"
    "                        [--jobs N]\n"
    "       merivane --solve --through [--resources DIR] [--plays DIR] [--report FILE]\n"
    "                        [--max-states N]\n"
    "\n"
    "  --skeleton        what the code reserves (event numbers, states, camera and own states,\n"
    "                    puzzles, person views, the endings) per map, beside what the content\n"
    "                    provides; --json prints it as JSON\n"
    "  --check           load every table, scene, clip and sound the content names and check\n"
    "                    every reference between them; each fault as file:line:field: message;\n"
    "                    exit 1 on any fault\n"
    "  --solve           explore every state of the game from a new game and from every save\n"
    "                    point; exit 0 when both endings are reachable and the report holds no\n"
    "                    fault, dead end, stuck or refused move or state without a hint; 3\n"
    "                    when cut short with none of them; else 1, each named\n"
    "  --report FILE     write the solver's report (JSON) to FILE (default: standard output)\n"
    "  --max-states N    stop exploring after N states and say so (default 200000); Ctrl-C\n"
    "                    stops it too, with the report of what was explored\n"
    "  --jobs N          play states in N processes at once (default: one per core); the\n"
    "                    report is the same\n"
    "  --through         find one play to each ending, from save point to save point, instead\n"
    "                    of exploring every state; its report holds the coverage of what the\n"
    "                    two searches played\n"
    "  --plays DIR       write the shortest plays to each ending as DIR/normal_ending.play and\n"
    "                    DIR/true_ending.play\n"
    "  --resources DIR   the content folder\n";

// Set by Ctrl-C or a termination request while the solver explores: it stops at the next batch
// of states and reports what it found, as when cut short by --max-states.
std::atomic<bool> stopRequested{false};

// Does nothing but store to an atomic flag, since a signal handler can interrupt the program
// anywhere and may not allocate, lock or print.
extern "C" void requestStop(int) {
  stopRequested.store(true);
}

bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing before the test flushes the buffer, so a write that fails at the very end, as on a
  // full disk, is also returned as false.
  out.close();
  return static_cast<bool>(out);
}

// Says what the report holds on standard error, in the words of its verdict, and gives its exit
// code.
int reportVerdict(const nlohmann::json& report, bool through, bool stopped) {
  const authoring::SolveVerdict verdict = authoring::solveVerdict(report, through, stopped);
  std::cerr << "merivane: solver: ";
  // The report merged by playThrough has no "moves" or "seconds", so the counts are printed for a
  // full exploration alone.
  if (!through) {
    std::cerr << report.value("states", 0) << " states, " << report.value("moves", 0)
              << " moves in " << report.value("seconds", 0.0) << " s; ";
  }
  std::cerr << verdict.summary << "\n";
  for (const std::string& line : verdict.details) {
    std::cerr << "merivane: solver: " << line << "\n";
  }
  return verdict.exitCode;
}

}  // namespace

bool isContentToolCommandLine(int argc, char** argv) {
  return hasAnyFlag(argc, argv, {"--solve", "--check", "--skeleton"});
}

// `--solve --through`: a play to each ending found from save point to save point, written to
// DIR/normal_ending.play and DIR/true_ending.play.
// With `reportPath`, the coverage of both searches together: what either of them played.
int playThrough(const authoring::SolveOptions& options, const std::string& playsDir,
                const std::string& reportPath) {
  // Becomes 1 when an ending has no play, while the loop goes on, so the other ending is still
  // searched and the report still written. A file that cannot be written returns at once instead.
  int status = 0;
  std::error_code error;
  if (!playsDir.empty()) {
    // With an error code given, a failure does not throw. It is not looked at here, because a
    // folder that could not be made shows up as a failed writeText below.
    std::filesystem::create_directories(playsDir, error);
  }
  // The zero and the empty array give the loop something to add to. "coverage" is left out on
  // purpose: its absence marks the first pass.
  nlohmann::json report = {{"states", 0}, {"faults", nlohmann::json::array()}};
  for (const bool wantTrue : {false, true}) {
    const char* name = wantTrue ? "true_ending.play" : "normal_ending.play";
    const authoring::PlayThrough found = authoring::playThrough(options, wantTrue);
    // A plain sum: searches of 1200 and 900 states give 2100, and a state met by both counts
    // twice. Faults below are likewise appended without comparing them.
    report["states"] = report["states"].get<std::size_t>() + found.report.value("states", 0u);
    report["hintlessCount"] =
        report.value("hintlessCount", 0u) + found.report.value("hintlessCount", 0u);
    for (const nlohmann::json& fault : found.report.value("faults", nlohmann::json::array())) {
      report["faults"].push_back(fault);
    }
    if (!report.contains("coverage")) {
      report["coverage"] = found.report.value("coverage", nlohmann::json::object());
    } else {
      // An item stays missing only when both searches missed it. With a total of 10, a first list
      // of a, b, c and a second of b, c, d, the merged list is b, c and reached becomes 8.
      for (auto& [kind, part] : report["coverage"].items()) {
        // The found report is const, so this lookup cannot create a key: the second report must
        // hold the same kinds as the first.
        const nlohmann::json& other = found.report["coverage"][kind];
        nlohmann::json missing = nlohmann::json::array();
        for (const nlohmann::json& name : part["missing"]) {
          if (std::find(other["missing"].begin(), other["missing"].end(), name) !=
              other["missing"].end()) {
            missing.push_back(name);
          }
        }
        // The size is read before the next line moves the array away.
        part["reached"] = part["total"].get<std::size_t>() - missing.size();
        part["missing"] = std::move(missing);
      }
    }
    // Tested after the merge, so a search that found no play still adds its faults and coverage to
    // the report.
    if (found.play.empty()) {
      std::cerr << "merivane: solver: no play to the " << (wantTrue ? "true" : "normal")
                << " ending: " << found.why << "\n";
      status = 1;
      continue;
    }
    std::cerr << "merivane: solver: a play to the " << (wantTrue ? "true" : "normal")
              << " ending in " << found.taps << " taps and clicks\n";
    if (!playsDir.empty() && !writeText(playsDir + "/" + name, found.play)) {
      std::cerr << "merivane: cannot write '" << playsDir << "/" << name << "'\n";
      return 1;
    }
  }
  if (!reportPath.empty() && !writeText(reportPath, report.dump(2) + "\n")) {
    std::cerr << "merivane: cannot write the report to '" << reportPath << "'\n";
    return 1;
  }
  // A play found is no excuse for a fault met on the way to it.
  return std::max(status, reportVerdict(report, true, false));
}

int runContentTool(int argc, char** argv, const std::string& defaultResources) {
  authoring::SolveOptions options;
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of one process.
  options.jobs = std::max(1u, std::thread::hardware_concurrency());
  options.resourcesDir = defaultResources;
  std::string reportPath;
  std::string playsDir;
  std::string tool;
  bool json = false;
  bool through = false;
  CommandLine line(argc, argv, kUsage);
  while (line.next()) {
    if (line.is("--solve") || line.is("--check") || line.is("--skeleton")) {
      // Repeating the same tool flag is accepted; two different ones are refused.
      if (!tool.empty() && tool != line.flag()) {
        return line.fail("give one of --skeleton, --check and --solve");
      }
      tool = line.flag();
    } else if (line.is("--json")) {
      json = true;
    } else if (line.is("--through")) {
      through = true;
    } else if (line.is("--max-states") || line.is("--jobs")) {
      const bool jobs = line.is("--jobs");
      // value() leaves the current flag as it was, so the is() tests after it still see the option
      // and not its value. An empty value counts as missing.
      const std::optional<std::string> value = line.value(false);
      if (!value) {
        return line.missingValue();
      }
      // count is compared only once parsing has succeeded. "--jobs 256" passes and "--jobs 257" is
      // refused, while --max-states has no upper limit of its own beyond the 32-bit type.
      std::int32_t count = 0;
      if (game::table_text::parseInt32(*value, count) != game::table_text::FieldStatus::kOk ||
          count < 1 || (jobs && count > 256)) {
        return line.fail(jobs ? "--jobs takes a number of processes from 1 to 256"
                              : "--max-states takes a number of states from 1");
      }
      (jobs ? options.jobs : options.maxStates) = static_cast<std::size_t>(count);
    } else if (line.is("--resources") || line.is("--report") || line.is("--plays")) {
      // The conditional below yields a reference to one of three strings, so a single assignment
      // serves all three flags. When a flag is repeated, the last value wins.
      const std::optional<std::string> value = line.value(false);
      if (!value) {
        return line.missingValue();
      }
      (line.is("--resources") ? options.resourcesDir
       : line.is("--report")  ? reportPath
                              : playsDir) = *value;
    } else {
      return line.unknownFlag();
    }
  }
  std::error_code error;
  // Checked after the loop, so the folder tested is the final one wherever --resources stands. The
  // error code makes an unreadable path count as no folder instead of throwing.
  if (!std::filesystem::is_directory(options.resourcesDir, error)) {
    return line.fail("no content folder at '" + options.resourcesDir + "'");
  }
  if (tool == "--skeleton" || tool == "--check") {
    authoring::ContentIndex index(options.resourcesDir);
    if (tool == "--skeleton") {
      const nlohmann::json report = authoring::skeletonReport(index);
      std::cout << (json ? report.dump(2) + "\n" : authoring::skeletonText(report));
      return 0;
    }
    const std::vector<authoring::Fault> faults = authoring::checkContent(index);
    for (const authoring::Fault& fault : faults) {
      std::cout << fault.text() << "\n";
    }
    std::cerr << "merivane: check: " << faults.size() << (faults.size() == 1 ? " fault" : " faults")
              << "\n";
    return faults.empty() ? 0 : 1;
  }
  // Returns before the handlers are installed and the progress callback is set, so here Ctrl-C
  // keeps its usual effect and ends the process.
  if (through) {
    return playThrough(options, playsDir, reportPath);
  }
  // A steady clock, so that a change of the system time during a long run does not distort the
  // durations. The callback keeps its own copy of the start.
  const auto began = std::chrono::steady_clock::now();
  options.progress = [began](std::size_t states, std::size_t moves) {
    const double so_far =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cerr << "merivane: solver: " << states << " states, " << moves << " moves after "
              << std::lround(so_far) << " s\n";
  };
  // Set before the handlers, which write the flag this points to. They stay in place just for the
  // solve call: once the defaults are back, Ctrl-C during the writing below ends the process.
  options.stop = &stopRequested;
  std::signal(SIGINT, requestStop);
  std::signal(SIGTERM, requestStop);
  authoring::SolveResult result = authoring::solve(options);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  // Rounded to milliseconds: 12.34567 becomes 12346 and then 12.346. It must be added before the
  // dump, and reportVerdict reads it again at the end.
  result.report["seconds"] = std::round(seconds * 1000.0) / 1000.0;
  const std::string text = result.report.dump(2) + "\n";
  if (reportPath.empty()) {
    std::cout << text;
  } else if (!writeText(reportPath, text)) {
    std::cerr << "merivane: cannot write the report to '" << reportPath << "'\n";
    return 1;
  }
  if (!playsDir.empty()) {
    std::filesystem::create_directories(playsDir, error);
    const std::pair<const char*, const std::string*> plays[] = {
        {"normal_ending.play", &result.normalPlay}, {"true_ending.play", &result.truePlay}};
    for (const auto& [name, play] : plays) {
      // An empty play means the ending was not found: no file is written for it, and one already
      // there is left as it was.
      if (!play->empty() && !writeText(playsDir + "/" + name, *play)) {
        std::cerr << "merivane: cannot write '" << playsDir << "/" << name << "'\n";
        return 1;
      }
    }
  }
  return reportVerdict(result.report, false, stopRequested.load());
}

}  // namespace app
