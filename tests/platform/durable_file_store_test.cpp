#include "platform/posix/durable_file_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

}  // namespace
