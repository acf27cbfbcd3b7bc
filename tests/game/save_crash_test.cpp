// The saved game survives the process being killed at any moment of a save: the stored text is
// always a whole record, either the last one saved or the one being saved.
//
// The first test stops the writer at each step of a save in turn (it says through a pipe where
// it is and waits there to be killed), so every state a crash can leave on the device is tried
// whatever the machine's load. The second kills writers at random moments, inside the steps.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/diagnostics.h"
#include "engine/file_system.h"
#include "engine/resources.h"
#include "game/content/escape_event_data_manager.h"
#include "game/save/game_save_data_json.h"
#include "game/save/game_save_data_manager.h"
#include "game/save/json_mapper.h"
#include "platform/posix/durable_file_store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 250;
constexpr int kMinKillMicros = 200;
constexpr int kMaxKillMicros = 4000;
constexpr int kChildMaxSaves = 100000;
// Only guards against a hang: a child that is stopped or killed answers long before.
constexpr int kWaitTimeoutMillis = 60000;

// What the child tells the parent, one fixed-size message per write (atomic on a pipe).
struct Message {
  std::int32_t kind;  // kAboutToSave, kStep or kSaved
  std::int32_t record;
  std::int32_t step;  // with kStep: the platform::ReplaceStep reached
};
constexpr std::int32_t kAboutToSave = 1;
constexpr std::int32_t kSaved = 2;
constexpr std::int32_t kStep = 3;
constexpr std::int32_t kNone = 0;

// Where a stopped writer waits to be killed: a step of the durable write of one record, or
// (kAfterSaved) just after the save of that record returned.
struct StopPoint {
  std::int32_t record = kNone;
  std::int32_t step = -1;
};
constexpr std::int32_t kAfterSaved = 100;

// Record n has map n and carries item n, so a mixed-up text shows as a mismatch.
game::GameSaveData recordNumber(std::int32_t n) {
  game::GameSaveData r;
  r.startMapNo = n;
  r.itemSaveList = {n};
  r.eventSaveList = {{1, 0}, {2, 1}};
  return r;
}

bool sendAll(int fd, const Message& m) {
  const char* p = reinterpret_cast<const char*>(&m);
  std::size_t left = sizeof m;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

[[noreturn]] void waitToBeKilled() {
  for (;;) {
    ::pause();
  }
}

struct ChildState {
  int out;
  std::int32_t record;
  StopPoint stop;
};

void onWriteStep(platform::ReplaceStep step, void* context) {
  auto& child = *static_cast<ChildState*>(context);
  const auto reached = static_cast<std::int32_t>(step);
  if (!sendAll(child.out, {kStep, child.record, reached})) {
    ::_exit(2);
  }
  if (child.record == child.stop.record && reached == child.stop.step) {
    waitToBeKilled();
  }
}

// Runs in the forked child: saves records first, first + 1, ... until killed. With a stop
// point it waits there, once it has told the parent it got there.
[[noreturn]] void saveUntilKilled(const std::string& path, std::int32_t first, int out,
                                  StopPoint stop = {}) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  platform::DurableFileStore store(path);
  ChildState state{out, kNone, stop};
  store.observeWrites(onWriteStep, &state);
  engine::Diagnostics diagnostics;
  engine::MemoryFileSystem files;
  engine::Resources resources(files);
  game::EscapeEventDataManager events(resources, diagnostics);
  game::GameSaveDataManager save(store, diagnostics, events);
  save.initData();
  save.newData();
  for (std::int32_t n = first; n < first + kChildMaxSaves; ++n) {
    *save.gameSaveData() = recordNumber(n);
    state.record = n;
    if (!sendAll(out, {kAboutToSave, n, 0})) {
      ::_exit(2);
    }
    if (!save.saveData()) {
      ::_exit(3);
    }
    if (!sendAll(out, {kSaved, n, 0})) {
      ::_exit(2);
    }
    if (n == stop.record && stop.step == kAfterSaved) {
      waitToBeKilled();
    }
  }
  ::_exit(4);
}

void sleepMicros(int micros) {
  timespec delay{0, static_cast<long>(micros) * 1000L};
  while (::nanosleep(&delay, &delay) != 0 && errno == EINTR) {
  }
}

// Waits for the killed child, at most kWaitTimeoutMillis. Returns its wait status or none.
std::optional<int> reap(pid_t child) {
  for (int waited = 0; waited < kWaitTimeoutMillis; ++waited) {
    int status = 0;
    pid_t r = ::waitpid(child, &status, WNOHANG);
    if (r == child) {
      return status;
    }
    if (r < 0 && errno != EINTR) {
      return std::nullopt;
    }
    sleepMicros(1000);
  }
  return std::nullopt;
}

std::vector<Message> drain(int in) {
  std::vector<Message> messages;
  Message m{};
  for (;;) {
    ssize_t n = ::read(in, &m, sizeof m);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n != static_cast<ssize_t>(sizeof m)) {
      break;  // end of pipe: every writer is gone
    }
    messages.push_back(m);
  }
  return messages;
}

// Reads the child's messages until it says it reached `stop`; false when it ends or says
// nothing for kWaitTimeoutMillis first.
bool readUntil(int in, const StopPoint& stop, std::vector<Message>& messages) {
  for (;;) {
    pollfd ready{in, POLLIN, 0};
    int polled = ::poll(&ready, 1, kWaitTimeoutMillis);
    if (polled < 0 && errno == EINTR) {
      continue;
    }
    if (polled <= 0) {
      return false;
    }
    Message m{};
    ssize_t n = ::read(in, &m, sizeof m);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n != static_cast<ssize_t>(sizeof m)) {
      return false;
    }
    messages.push_back(m);
    if (m.record == stop.record && ((m.kind == kStep && m.step == stop.step) ||
                                    (m.kind == kSaved && stop.step == kAfterSaved))) {
      return true;
    }
  }
}

std::optional<game::GameSaveData> storedRecord(const std::string& path, std::string& problem) {
  platform::DurableFileStore store(path);
  if (!store.openError().empty()) {
    problem = store.openError();
    return std::nullopt;
  }
  std::optional<std::string> text = store.getString("gameSaveData");
  if (!text) {
    return std::nullopt;
  }
  game::JsonReadResult<game::GameSaveData> read =
      game::JsonMapper::ToObject<game::GameSaveData>(*text);
  if (!read.ok()) {
    problem = "stored text " + *text + ": " + read.error;
    return std::nullopt;
  }
  return read.value;
}

std::string makeFolder() {
  std::string pattern = (fs::temp_directory_path() / "save_crash_test.XXXXXX").string();
  return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

std::vector<std::string> folderNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A writer in a child process saving records first, first + 1, ...; `in` reads its messages.
struct Writer {
  pid_t pid = -1;
  int in = -1;
};

Writer startWriter(const std::string& path, std::int32_t first, StopPoint stop = {}) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    return {};
  }
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    saveUntilKilled(path, first, pipeFds[1], stop);
  }
  ::close(pipeFds[1]);
  if (child < 0) {
    ::close(pipeFds[0]);
  }
  return {child, child < 0 ? -1 : pipeFds[0]};
}

// Kills the writer and waits for it; an empty text when it ended by that kill.
std::string killWriter(const Writer& writer) {
  ::kill(writer.pid, SIGKILL);
  std::optional<int> status = reap(writer.pid);
  if (!status) {
    return "the child did not end after SIGKILL";
  }
  if (!WIFSIGNALED(*status) || WTERMSIG(*status) != SIGKILL) {
    return "the child stopped by itself with status " + std::to_string(*status);
  }
  return {};
}

TEST(SaveCrash, KilledMidSaveLeavesLastOrNextRecord) {
  const std::string folder = makeFolder();
  ASSERT_NE(folder, "");
  const fs::path dir = folder;
  const std::string path = (dir / "store.json").string();
  const std::string tempPrefix = platform::DurableFileStore::tempPrefix("store.json");

  using Step = platform::ReplaceStep;
  const std::int32_t stops[] = {
      static_cast<std::int32_t>(Step::kTempCreated),
      static_cast<std::int32_t>(Step::kWritten),
      static_cast<std::int32_t>(Step::kSynced),
      static_cast<std::int32_t>(Step::kClosed),
      static_cast<std::int32_t>(Step::kRenamed),
      static_cast<std::int32_t>(Step::kFolderSynced),
      kAfterSaved,
  };
  std::int32_t onDevice = kNone;  // the record the device holds
  int round = 0;
  // The writer is stopped in its first save (over what an earlier writer left) or after
  // saves of its own, at every step of the write.
  for (std::int32_t savesBefore = 0; savesBefore < 3; ++savesBefore) {
    for (std::int32_t step : stops) {
      const std::int32_t first = round * kChildMaxSaves + 1;
      const StopPoint stop{first + savesBefore, step};
      const std::string at = "round " + std::to_string(round) + " (after " +
                             std::to_string(savesBefore) + " saves, step " + std::to_string(step) +
                             ")";
      Writer writer = startWriter(path, first, stop);
      ASSERT_GE(writer.pid, 0) << at;
      std::vector<Message> messages;
      const bool reached = readUntil(writer.in, stop, messages);
      const std::string killed = killWriter(writer);
      ::close(writer.in);
      ASSERT_TRUE(reached) << at << ": the writer never said it got there";
      ASSERT_EQ(killed, "") << at;

      // The kill left a temporary file exactly when it came in the middle of the write.
      const bool midWrite = step <= static_cast<std::int32_t>(Step::kClosed);
      std::vector<std::string> names = folderNames(dir);
      const bool tempLeft = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
        return n.starts_with(tempPrefix);
      });
      EXPECT_EQ(tempLeft, midWrite) << at;

      // Until the rename the device holds the record before; from the rename on, the new one.
      const std::int32_t before = savesBefore > 0 ? stop.record - 1 : onDevice;
      const std::int32_t expected = midWrite ? before : stop.record;
      std::string problem;
      std::optional<game::GameSaveData> stored = storedRecord(path, problem);
      ASSERT_EQ(problem, "") << at;
      const std::int32_t storedNo = stored ? stored->startMapNo : kNone;
      ASSERT_TRUE(!stored || *stored == recordNumber(storedNo))
          << at << ": stored a record no save wrote, map " << storedNo;
      ASSERT_EQ(storedNo, expected) << at << " (0: none)";
      onDevice = storedNo;
      ++round;
    }
  }
  // Reopening removed what the killed writers left; nothing was ever set aside as unreadable.
  EXPECT_EQ(folderNames(dir), (std::vector<std::string>{"store.json", "store.json.lock"}));

  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

TEST(SaveCrash, KilledAtRandomMomentsLeavesLastOrNextRecord) {
  const std::string folder = makeFolder();
  ASSERT_NE(folder, "");
  const fs::path dir = folder;
  const std::string path = (dir / "store.json").string();

  std::mt19937 random(20240229);  // fixed: a failure can be run again
  std::uniform_int_distribution<int> killAfter(kMinKillMicros, kMaxKillMicros);
  // Record numbers start at 1; kNone stands for no record.
  std::int32_t onDevice = kNone;  // the record the device holds, as far as we know
  int roundsMidSave = 0;
  int roundsWithSaves = 0;

  for (int round = 0; round < kRounds; ++round) {
    // Records of different rounds never share a number.
    const std::int32_t first = round * kChildMaxSaves + 1;
    Writer writer = startWriter(path, first);
    ASSERT_GE(writer.pid, 0) << "round " << round;
    sleepMicros(killAfter(random));
    const std::string killed = killWriter(writer);
    if (!killed.empty()) {
      ::close(writer.in);
      FAIL() << "round " << round << ": " << killed;
    }
    std::vector<Message> messages = drain(writer.in);
    ::close(writer.in);

    // From the messages: the last record saved in full, and one that may have been under way.
    std::int32_t finished = onDevice;
    std::int32_t underWay = kNone;
    for (const Message& m : messages) {
      if (m.kind == kSaved) {
        finished = m.record;
        underWay = kNone;
      } else {
        underWay = m.record;
      }
    }
    roundsMidSave += underWay != kNone;
    roundsWithSaves += finished != onDevice;

    std::string problem;
    std::optional<game::GameSaveData> stored = storedRecord(path, problem);
    ASSERT_EQ(problem, "") << "round " << round;
    const std::int32_t storedNo = stored ? stored->startMapNo : kNone;
    ASSERT_TRUE(!stored || *stored == recordNumber(storedNo))
        << "round " << round << ": stored a record no save wrote, map " << storedNo;
    ASSERT_TRUE(storedNo == finished || (underWay != kNone && storedNo == underWay))
        << "round " << round << ": stored record " << storedNo << ", last finished " << finished
        << ", under way " << underWay << " (0: none)";
    onDevice = storedNo;
  }

  // Reopening removed what the killed writers left; nothing was ever set aside as unreadable.
  // (Under a heavy load no writer may have got to a save: then there is no store.json.)
  for (const std::string& name : folderNames(dir)) {
    EXPECT_TRUE(name == "store.json" || name == "store.json.lock") << name;
  }
  // How many rounds hit a save depends on the machine's load, so it is recorded, not required:
  // the test above stops writers at every step whatever the load.
  RecordProperty("rounds_mid_save", roundsMidSave);
  RecordProperty("rounds_with_saves", roundsWithSaves);

  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
