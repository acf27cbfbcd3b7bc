#include "platform/posix/durable_file_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/posix/posix_file_system.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed with everything in it.
class DurableFileStore : public ::testing::Test {
 protected:
  DurableFileStore() {
    std::string pattern = (fs::temp_directory_path() / "durable_store_test.XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    dir = pattern;
    path = (dir / "store.json").string();
  }
  ~DurableFileStore() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  std::vector<std::string> folderNames() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static void writeBytes(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  fs::path dir;
  std::string path;
};

TEST_F(DurableFileStore, RoundTripAcrossReopen) {
  const std::vector<std::pair<std::string, std::string>> values = {
      {"gameSaveData", R"({"startMapNo":3,"eventSaveList":[[1,0]],"itemSaveList":[]})"},
      {"empty", ""},
      {"lines and quotes", "a\nb\t\"c\"\\"},
      {"日本語", "セーブ"},
  };
  {
    platform::DurableFileStore store(path);
    EXPECT_EQ(store.openError(), "");
    EXPECT_FALSE(store.hasKey("gameSaveData"));
    for (const auto& [key, value] : values) {
      store.setString(key, value);
    }
    engine::StoreWriteResult written = store.writeOut();
    ASSERT_TRUE(written.ok) << written.error;
    EXPECT_EQ(written.error, "");
  }
  {
    platform::DurableFileStore store(path);
    EXPECT_EQ(store.openError(), "");
    for (const auto& [key, value] : values) {
      EXPECT_TRUE(store.hasKey(key)) << key;
      EXPECT_EQ(store.getString(key), value) << key;
    }
    EXPECT_FALSE(store.getString("missing"));
    store.setString("gameSaveData", "second");
    ASSERT_TRUE(store.writeOut().ok);
  }
  platform::DurableFileStore store(path);
  EXPECT_EQ(store.getString("gameSaveData"), "second");
  EXPECT_EQ(store.getString("empty"), "");
}

TEST_F(DurableFileStore, ValuesSetButNotWrittenAreNotOnTheDevice) {
  platform::DurableFileStore store(path);
  store.setString("a", "1");
  ASSERT_TRUE(store.writeOut().ok);
  store.setString("a", "2");
  EXPECT_EQ(store.getString("a"), "2");
  // The device's file, read past the store (a second store would find this one's lock).
  EXPECT_EQ(readBytes(path), R"({"a":"1"})");
}

TEST_F(DurableFileStore, FileIsPrivate) {
  writeBytes(path, "{}");
  ::chmod(path.c_str(), 0644);
  mode_t previous = ::umask(0);
  platform::DurableFileStore store(path);
  store.setString("a", "b");
  engine::StoreWriteResult written = store.writeOut();
  ::umask(previous);
  ASSERT_TRUE(written.ok) << written.error;
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_TRUE(S_ISREG(info.st_mode));
}

TEST_F(DurableFileStore, LeavesNoTemporaryFiles) {
  // What a run stopped in the middle of a write leaves behind, and files that only look alike.
  writeBytes((dir / "store.json.tmp.a1B2c3").string(), "{\"half");
  writeBytes((dir / "store.json.tmp.keep").string(), "not ours");
  writeBytes((dir / "other.json.tmp.a1B2c3").string(), "another store's");
  platform::DurableFileStore store(path);
  for (int i = 0; i < 5; ++i) {
    store.setString("n", std::to_string(i));
    ASSERT_TRUE(store.writeOut().ok);
  }
  EXPECT_EQ(folderNames(), (std::vector<std::string>{"other.json.tmp.a1B2c3", "store.json",
                                                     "store.json.lock", "store.json.tmp.keep"}));
}

TEST_F(DurableFileStore, FailuresAreReported) {
  writeBytes((dir / "plain").string(), "a regular file");
  fs::create_directory(dir / "taken");
  struct Case {
    std::string path;
    const char* reason;
  };
  // Tests may run as root, who may write anywhere: these paths fail for every user.
  const Case cases[] = {
      {(dir / "missing" / "store.json").string(), "No such file or directory"},
      {(dir / "plain" / "store.json").string(), "Not a directory"},
      {(dir / "taken").string(), "Is a directory"},
  };
  for (const Case& c : cases) {
    platform::DurableFileStore store(c.path);
    store.setString("a", "b");
    engine::StoreWriteResult written = store.writeOut();
    EXPECT_FALSE(written.ok) << c.path;
    EXPECT_EQ(written.error.rfind(c.path + ": ", 0), 0u) << written.error;
    EXPECT_NE(written.error.find(c.reason), std::string::npos) << written.error;
  }
  // Only the lock file of the store that is a folder could be made beside it.
  EXPECT_EQ(folderNames(), (std::vector<std::string>{"plain", "taken", "taken.lock"}));
  EXPECT_TRUE(fs::is_empty(dir / "taken"));
}

TEST_F(DurableFileStore, FailedWriteKeepsPreviousFile) {
  platform::DurableFileStore store(path);
  store.setString("a", "kept");
  ASSERT_TRUE(store.writeOut().ok);
  const std::string before = readBytes(path);

  store.setString("b", "\xff\xfe");  // not UTF-8: no JSON text can hold it
  engine::StoreWriteResult written = store.writeOut();
  EXPECT_FALSE(written.ok);
  EXPECT_NE(written.error.find(path), std::string::npos) << written.error;
  EXPECT_EQ(readBytes(path), before);
  EXPECT_EQ(folderNames(), (std::vector<std::string>{"store.json", "store.json.lock"}));
}

TEST_F(DurableFileStore, UnreadableFileIsKeptAside) {
  const std::string contents[] = {
      "",
      "not json",
      "[\"a\",\"b\"]",
      R"({"a":1})",
      R"({"a":{"b":"c"}})",
      R"({"a":"b")",
      "{\"a\":\"\xff\"}",
  };
  for (const std::string& bytes : contents) {
    fs::remove(path + ".unreadable");
    writeBytes(path, bytes);
    {
      platform::DurableFileStore store(path);
      EXPECT_FALSE(store.hasKey("a")) << bytes;
      EXPECT_EQ(store.openError().rfind(path + ": ", 0), 0u) << store.openError();
      EXPECT_NE(store.openError().find("kept as " + path + ".unreadable"), std::string::npos)
          << store.openError();
      EXPECT_FALSE(fs::exists(path)) << bytes;
      EXPECT_EQ(readBytes(path + ".unreadable"), bytes);

      store.setString("a", "new");
      ASSERT_TRUE(store.writeOut().ok);
    }
    EXPECT_EQ(readBytes(path + ".unreadable"), bytes);
    platform::DurableFileStore reopened(path);
    EXPECT_EQ(reopened.openError(), "");
    EXPECT_EQ(reopened.getString("a"), "new");
  }
}

TEST_F(DurableFileStore, EarlierUnreadableFileIsNotReplaced) {
  writeBytes(path + ".unreadable", "first");
  writeBytes(path, "second");
  platform::DurableFileStore store(path);
  EXPECT_NE(store.openError().find("kept as " + path + ".unreadable.1"), std::string::npos)
      << store.openError();
  EXPECT_EQ(readBytes(path + ".unreadable"), "first");
  EXPECT_EQ(readBytes(path + ".unreadable.1"), "second");
}

TEST_F(DurableFileStore, UnreadableFileThatCannotBeKeptIsNotOverwritten) {
  writeBytes(path + ".unreadable", "0");
  for (int n = 1; n < 100; ++n) {
    writeBytes(path + ".unreadable." + std::to_string(n), "taken");
  }
  writeBytes(path, "not json");
  platform::DurableFileStore store(path);
  EXPECT_NE(store.openError().find("taken"), std::string::npos) << store.openError();
  store.setString("a", "b");
  engine::StoreWriteResult written = store.writeOut();
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.error.rfind(path + ": ", 0), 0u) << written.error;
  EXPECT_EQ(readBytes(path), "not json");
}

TEST_F(DurableFileStore, OversizeFileIsKeptAsideUnread) {
  // Sparse files: they take no room, and a store that read them would need the memory.
  const off_t sizes[] = {static_cast<off_t>(platform::kMaxFileBytes) + 1, off_t{64} << 30};
  for (off_t size : sizes) {
    fs::remove(path + ".unreadable");
    {
      int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::ftruncate(fd, size), 0);
      ::close(fd);
    }
    platform::DurableFileStore store(path);
    EXPECT_NE(store.openError().find(path + ": larger than "), std::string::npos)
        << store.openError();
    EXPECT_NE(store.openError().find("kept as " + path + ".unreadable"), std::string::npos)
        << store.openError();
    EXPECT_EQ(fs::file_size(path + ".unreadable"), static_cast<std::uintmax_t>(size));
    store.setString("a", "b");
    EXPECT_TRUE(store.writeOut().ok) << "the game starts over and saves";
  }
}

TEST_F(DurableFileStore, SecondStoreOnTheFileTouchesNothing) {
  writeBytes(path, R"({"a":"first"})");
  platform::DurableFileStore first(path);
  ASSERT_FALSE(first.inUse());
  // What the first store's write would have under way, and an unreadable file the second
  // must not move aside either.
  const std::string temp = (dir / "store.json.tmp.a1B2c3").string();
  writeBytes(temp, "{\"half");
  writeBytes(path, "not json");

  platform::DurableFileStore second(path);
  EXPECT_TRUE(second.inUse());
  EXPECT_NE(second.openError().find("another running game holds this store"), std::string::npos)
      << second.openError();
  EXPECT_FALSE(second.hasKey("a"));
  second.setString("a", "second");
  engine::StoreWriteResult written = second.writeOut();
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.error.rfind(path + ": ", 0), 0u) << written.error;
  EXPECT_EQ(readBytes(temp), "{\"half");
  EXPECT_EQ(readBytes(path), "not json");
  EXPECT_EQ(folderNames(),
            (std::vector<std::string>{"store.json", "store.json.lock", "store.json.tmp.a1B2c3"}));

  // The first one goes on saving.
  first.setString("a", "kept");
  ASSERT_TRUE(first.writeOut().ok);
  EXPECT_EQ(readBytes(path), R"({"a":"kept"})");
}

TEST_F(DurableFileStore, LockIsReleasedWithTheStore) {
  { platform::DurableFileStore first(path); }
  platform::DurableFileStore next(path);
  EXPECT_FALSE(next.inUse());
  EXPECT_EQ(next.openError(), "");
}

// A lock that cannot be opened or taken: the game must not share the store unlocked, so the
// store reads the saved game, writes nothing, and says why. A link at the lock's name is not
// followed (it would create or lock a file anywhere).
TEST_F(DurableFileStore, ALockThatCannotBeTakenMakesTheStoreReadOnly) {
  const std::string lock = path + ".lock";
  const std::string outside = (dir / "outside.lock").string();
  struct Case {
    const char* name;
    void (*makeInTheWay)(const std::string& lock, const std::string& outside);
    const char* says;
  };
  const Case cases[] = {
      {"a folder", [](const std::string& l, const std::string&) { fs::create_directory(l); },
       "Is a directory"},
      {"a link to a file that is not there",
       [](const std::string& l, const std::string& o) { fs::create_symlink(o, l); },
       "a symbolic link is in its place"},
      {"a link to a lock file elsewhere",
       [](const std::string& l, const std::string& o) {
         writeBytes(o, "");
         fs::create_symlink(o, l);
       },
       "a symbolic link is in its place"},
      {"a FIFO", [](const std::string& l, const std::string&) { ::mkfifo(l.c_str(), 0600); },
       "not a regular file"},
      // Another user's lock file that this one may not open (root may open any).
      {"a lock file of mode 000",
       [](const std::string& l, const std::string&) {
         writeBytes(l, "");
         ::chmod(l.c_str(), 0);
       },
       "Permission denied"},
  };
  for (const Case& c : cases) {
    if (std::string(c.name) == "a lock file of mode 000" && ::geteuid() == 0) {
      continue;
    }
    fs::remove_all(lock);
    fs::remove(outside);
    writeBytes(path, R"({"gameSaveData":"saved"})");
    writeBytes(path + ".tmp.a1B2c3", "{\"half");
    c.makeInTheWay(lock, outside);
    const bool outsideBefore = fs::exists(outside);
    {
      platform::DurableFileStore store(path);
      EXPECT_TRUE(store.readOnly()) << c.name;
      EXPECT_FALSE(store.inUse()) << c.name;
      EXPECT_EQ(store.getString("gameSaveData"), "saved") << c.name << ": read all the same";
      EXPECT_NE(store.openError().find(lock + ": cannot take the store's lock: " + c.says),
                std::string::npos)
          << c.name << ": " << store.openError();
      EXPECT_NE(store.openError().find("the game plays without saving"), std::string::npos);
      store.setString("gameSaveData", "new");
      engine::StoreWriteResult written = store.writeOut();
      EXPECT_FALSE(written.ok) << c.name;
      EXPECT_EQ(written.error.rfind(path + ": not written: " + lock, 0), 0u) << written.error;
    }
    EXPECT_EQ(readBytes(path), R"({"gameSaveData":"saved"})") << c.name;
    EXPECT_EQ(readBytes(path + ".tmp.a1B2c3"), "{\"half") << c.name << ": nothing removed";
    EXPECT_EQ(fs::exists(outside), outsideBefore) << c.name << ": the link was followed";
    fs::remove(path + ".tmp.a1B2c3");
  }

  // An unreadable file is left where it is: moving it aside is a write too.
  fs::remove_all(lock);
  fs::create_directory(lock);
  writeBytes(path, "not json");
  platform::DurableFileStore store(path);
  EXPECT_NE(store.openError().find(path + ": not a JSON object"), std::string::npos)
      << store.openError();
  EXPECT_EQ(readBytes(path), "not json");
  EXPECT_FALSE(fs::exists(path + ".unreadable"));
}

// Every name a folder takes can be a store: a name too long for the suffixes of the
// temporary file and the lock gets short ones of its own, which the next open still cleans.
TEST_F(DurableFileStore, EveryNameAFolderTakesCanBeSaved) {
  for (const std::size_t length : {std::size_t{1}, std::size_t{244}, std::size_t{245},
                                   std::size_t{250}, std::size_t{251}, std::size_t{255}}) {
    const std::string file = (dir / std::string(length, 's')).string();
    const std::string prefix =
        platform::DurableFileStore::tempPrefix(fs::path(file).filename().string());
    EXPECT_LE(prefix.size() + 6, 255u) << length;
    EXPECT_LE(fs::path(platform::DurableFileStore::lockPath(file)).filename().string().size(), 255u)
        << length;
    writeBytes((dir / (prefix + "a1B2c3")).string(), "{\"half");
    {
      platform::DurableFileStore store(file);
      EXPECT_EQ(store.openError(), "") << length;
      EXPECT_FALSE(fs::exists(dir / (prefix + "a1B2c3"))) << length << ": a stale temp is cleaned";
      store.setString("a", std::to_string(length));
      engine::StoreWriteResult written = store.writeOut();
      EXPECT_TRUE(written.ok) << length << ": " << written.error;
      platform::DurableFileStore second(file);
      EXPECT_TRUE(second.inUse()) << length << ": the lock holds";
    }
    platform::DurableFileStore reopened(file);
    EXPECT_EQ(reopened.getString("a"), std::to_string(length));
  }
  // Two long names share no temporary file: neither cleans the other's write under way.
  EXPECT_NE(platform::DurableFileStore::tempPrefix(std::string(250, 'a')),
            platform::DurableFileStore::tempPrefix(std::string(249, 'a') + "b"));
}

// A store path that is a symbolic link keeps the link: every save lands on the file it leads
// to, the lock beside that file, so the game opened through the link and through the file
// is one game. A link that leads nowhere is read-only.
TEST_F(DurableFileStore, AStoreThatIsALinkIsWrittenThroughToItsFile) {
  fs::create_directory(dir / "synced");
  const std::string target = (dir / "synced" / "real.json").string();
  writeBytes(target, R"({"a":"old"})");
  fs::create_symlink(target, path);
  {
    platform::DurableFileStore store(path);
    EXPECT_EQ(store.getString("a"), "old");
    store.setString("a", "new");
    ASSERT_TRUE(store.writeOut().ok);
    platform::DurableFileStore direct(target);
    EXPECT_TRUE(direct.inUse()) << "the lock is the file's";
  }
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(readBytes(target), R"({"a":"new"})");
  EXPECT_TRUE(fs::exists(target + ".lock"));

  const std::string dangling = (dir / "dangling.json").string();
  fs::create_symlink(dir / "nowhere.json", dangling);
  platform::DurableFileStore store(dangling);
  EXPECT_TRUE(store.readOnly());
  EXPECT_NE(store.openError().find("a symbolic link that leads to no file"), std::string::npos)
      << store.openError();
  store.setString("a", "b");
  EXPECT_FALSE(store.writeOut().ok);
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_FALSE(fs::exists(dir / "nowhere.json"));
}

// The durable write's system calls, recorded in their order: the data is on the device before
// the rename makes it the store, and the rename is on the device before the write counts as
// done. A missing or misplaced sync changes the list.
class RecordedCalls final : public platform::FileCalls {
 public:
  std::vector<std::string> calls;
  /// The call that fails once, with EIO; empty: none.
  std::string failing;

  int makeTemp(std::string& pattern) override {
    file_ = done("make the temporary file") ? -1 : FileCalls::makeTemp(pattern);
    return file_;
  }
  int setMode(int fd, mode_t mode) override {
    return done("set its mode") ? -1 : FileCalls::setMode(fd, mode);
  }
  ssize_t write(int fd, const char* data, std::size_t size) override {
    if (calls.empty() || calls.back() != "write " + name(fd)) {
      if (done("write " + name(fd))) {
        return -1;
      }
    }
    return FileCalls::write(fd, data, size);
  }
  int sync(int fd) override { return done("sync " + name(fd)) ? -1 : FileCalls::sync(fd); }
  int close(int fd) override {
    const std::string what = "close " + name(fd);
    // The number is free again: the folder may get it next.
    (fd == file_ ? file_ : folder_) = -1;
    const int rc = FileCalls::close(fd);
    return done(what) ? -1 : rc;
  }
  int rename(const std::string& from, const std::string& to) override {
    return done("rename it over the file") ? -1 : FileCalls::rename(from, to);
  }
  int openFolder(const std::string& folder) override {
    folder_ = done("open the folder") ? -1 : FileCalls::openFolder(folder);
    return folder_;
  }
  int unlink(const std::string& path) override {
    calls.push_back("remove the temporary file");
    return FileCalls::unlink(path);
  }

 private:
  // Records `what`; true when it is the call to fail.
  bool done(const std::string& what) {
    calls.push_back(what);
    if (what != failing) {
      return false;
    }
    failing.clear();
    errno = EIO;
    return true;
  }
  std::string name(int fd) const {
    return fd == file_ ? "the file" : fd == folder_ ? "the folder" : "?";
  }
  int file_ = -1;
  int folder_ = -1;
};

TEST_F(DurableFileStore, AWriteIsSyncedBeforeItsRenameAndTheRenameAfter) {
  RecordedCalls recorded;
  platform::DurableFileStore store(path);
  store.routeWritesThrough(recorded);
  store.setString("a", "b");
  ASSERT_TRUE(store.writeOut().ok);
  EXPECT_EQ(recorded.calls,
            (std::vector<std::string>{"make the temporary file", "set its mode", "write the file",
                                      "sync the file", "close the file", "rename it over the file",
                                      "open the folder", "sync the folder", "close the folder"}));
  EXPECT_EQ(readBytes(path), R"({"a":"b"})");
}

// Each call of the write failing in turn: before the rename the previous file stays whole and
// the temporary file goes; after it the new file is in place and the failure is said all the
// same, since a crash could still undo the rename.
TEST_F(DurableFileStore, EachFailedCallOfAWriteIsNamed) {
  const struct {
    const char* call;
    const char* says;
    bool replaced;
  } cases[] = {
      {"make the temporary file", "cannot create a temporary file", false},
      {"set its mode", "cannot set the mode", false},
      {"write the file", "cannot write", false},
      {"sync the file", "cannot sync ", false},
      {"close the file", "cannot close", false},
      {"rename it over the file", "cannot replace the file", false},
      {"open the folder", "cannot open the folder", true},
      {"sync the folder", "cannot sync the folder", true},
  };
  for (const auto& c : cases) {
    writeBytes(path, R"({"a":"previous"})");
    RecordedCalls recorded;
    recorded.failing = c.call;
    platform::DurableFileStore store(path);
    store.routeWritesThrough(recorded);
    store.setString("a", "next");
    engine::StoreWriteResult written = store.writeOut();
    EXPECT_FALSE(written.ok) << c.call;
    EXPECT_EQ(written.error.rfind(path + ": " + c.says, 0), 0u) << c.call << ": " << written.error;
    EXPECT_NE(written.error.find("Input/output error"), std::string::npos) << written.error;
    EXPECT_EQ(readBytes(path), c.replaced ? R"({"a":"next"})" : R"({"a":"previous"})") << c.call;
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"store.json", "store.json.lock"}))
        << c.call << ": no temporary file is left";
  }
}

}  // namespace
