// The saved game survives the process being killed at any moment of a save: the stored text is
// always a whole record, either the last one saved or the one being saved.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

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
constexpr int kReapTimeoutMillis = 5000;

// What the child tells the parent, one fixed-size message per write (atomic on a pipe).
struct Message {
  std::int32_t kind;  // kAboutToSave or kSaved
  std::int32_t record;
};
constexpr std::int32_t kAboutToSave = 1;
constexpr std::int32_t kSaved = 2;
constexpr std::int32_t kNone = 0;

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

// Runs in the forked child: saves records first, first + 1, ... until killed.
[[noreturn]] void saveUntilKilled(const std::string& path, std::int32_t first, int out) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  platform::DurableFileStore store(path);
  engine::Diagnostics diagnostics;
  engine::MemoryFileSystem files;
  engine::Resources resources(files);
  game::EscapeEventDataManager events(resources, diagnostics);
  game::GameSaveDataManager save(store, diagnostics, events);
  save.initData();
  save.newData();
  for (std::int32_t n = first; n < first + kChildMaxSaves; ++n) {
    *save.gameSaveData() = recordNumber(n);
    if (!sendAll(out, {kAboutToSave, n})) {
      ::_exit(2);
    }
    if (!save.saveData()) {
      ::_exit(3);
    }
    if (!sendAll(out, {kSaved, n})) {
      ::_exit(2);
    }
  }
  ::_exit(4);
}

void sleepMicros(int micros) {
  timespec delay{0, static_cast<long>(micros) * 1000L};
  while (::nanosleep(&delay, &delay) != 0 && errno == EINTR) {
  }
}

// Waits for the killed child, at most kReapTimeoutMillis. Returns its wait status or none.
std::optional<int> reap(pid_t child) {
  for (int waited = 0; waited < kReapTimeoutMillis; ++waited) {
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

TEST(SaveCrash, KilledMidSaveLeavesLastOrNextRecord) {
  std::string pattern = (fs::temp_directory_path() / "save_crash_test.XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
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
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      saveUntilKilled(path, first, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    sleepMicros(killAfter(random));
    ::kill(child, SIGKILL);
    std::optional<int> status = reap(child);
    if (!status) {
      ::close(pipeFds[0]);
      FAIL() << "round " << round << ": the child did not end after SIGKILL";
    }
    ASSERT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL)
        << "round " << round << ": the child stopped by itself with status " << *status;
    std::vector<Message> messages = drain(pipeFds[0]);
    ::close(pipeFds[0]);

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
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"store.json"});
  // Without these the rounds would not have tested what they are meant to.
  EXPECT_GT(roundsWithSaves, 0);
  EXPECT_GT(roundsMidSave, 0);
  RecordProperty("rounds_mid_save", roundsMidSave);
  RecordProperty("rounds_with_saves", roundsWithSaves);

  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
