#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A content folder "content" in a fresh folder, with a file beside it that content must not
// reach; removed with everything in it.
class PosixFileSystem : public ::testing::Test {
 protected:
  PosixFileSystem() {
    std::string pattern = (fs::temp_directory_path() / "posix_files_test.XXXXXX").string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    fs::create_directories(dir / "content" / "Sprite");
    write(dir / "outside.txt", "outside");
    write(dir / "content" / "Sprite" / "a.txt", "inside");
  }
  ~PosixFileSystem() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  static void write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }

  // The diagnostics about `path`, by what they say.
  std::vector<std::string> reportsOf(const std::string& path) const {
    std::vector<std::string> found;
    for (const engine::Diagnostic& d : diagnostics.entries()) {
      if (d.where == path) {
        found.push_back(d.what);
      }
    }
    return found;
  }

  fs::path dir;
  engine::Diagnostics diagnostics;
};

TEST_F(PosixFileSystem, PathsLeavingTheContentFolderAreRefusedAndReported) {
  platform::PosixFileSystem content((dir / "content").string());
  content.reportTo(&diagnostics);
  write(dir / "content" / "back\\slash.txt", "a name with a backslash");
  ASSERT_EQ(content.readFile("Sprite/a.txt"), "inside");
  const std::string refused[] = {
      "../outside.txt",
      "Sprite/../../outside.txt",
      (dir / "outside.txt").string(),  // absolute
      "back\\slash.txt",
      "Sprite\\..\\..\\outside.txt",
      "./Sprite/a.txt",
      "Sprite//a.txt",
      "",
  };
  for (const std::string& path : refused) {
    EXPECT_EQ(content.readFile(path), std::nullopt) << path;
    ASSERT_EQ(reportsOf(path).size(), 1u) << path;
    EXPECT_NE(reportsOf(path)[0].find("not a path inside the content folder"), std::string::npos)
        << reportsOf(path)[0];
  }
}

TEST_F(PosixFileSystem, OnlyRegularFilesWithinTheLimitAreRead) {
  platform::PosixFileSystem content((dir / "content").string());
  content.reportTo(&diagnostics);
  // A FIFO with no writer would block a plain open for ever.
  ASSERT_EQ(::mkfifo((dir / "content" / "Sprite" / "fifo.png").c_str(), 0600), 0);
  fs::create_directory(dir / "content" / "Sprite" / "folder.png");
  {
    int fd = ::open((dir / "content" / "Sprite" / "huge.png").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(platform::kMaxFileBytes) + 1), 0);
    ::close(fd);
  }
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {"Sprite/fifo.png", "not a regular file; not read"},
      {"Sprite/folder.png", "not a regular file; not read"},
      {"Sprite/huge.png",
       "larger than " + std::to_string(platform::kMaxFileBytes) + " bytes; not read"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(content.readFile(c.path), std::nullopt) << c.path;
    EXPECT_EQ(content.readFile(c.path), std::nullopt) << c.path;
    EXPECT_EQ(reportsOf(c.path), std::vector<std::string>{c.reason}) << "once per path";
  }
  // A missing file is the caller's to report: it may look for another name next.
  EXPECT_EQ(content.readFile("Sprite/missing.png"), std::nullopt);
  EXPECT_TRUE(reportsOf("Sprite/missing.png").empty());
  // The limit itself is allowed.
  ::truncate((dir / "content" / "Sprite" / "huge.png").c_str(),
             static_cast<off_t>(platform::kMaxFileBytes));
  EXPECT_EQ(content.readFile("Sprite/huge.png").value_or("").size(), platform::kMaxFileBytes);
}

TEST_F(PosixFileSystem, StreamsEndAtTheLimit) {
  // Endless devices are refused instead of read until the memory runs out.
  platform::FileRead zero = platform::readStream("/dev/zero");
  EXPECT_EQ(zero.status, platform::FileRead::Status::kTooLarge);
  EXPECT_TRUE(zero.bytes.empty());
  EXPECT_EQ(zero.problem(), "larger than " + std::to_string(platform::kMaxFileBytes) + " bytes");

  EXPECT_EQ(platform::readStream((dir / "outside.txt").string()).bytes, "outside");
  platform::FileRead missing = platform::readStream((dir / "missing.txt").string());
  EXPECT_EQ(missing.status, platform::FileRead::Status::kMissing);
  EXPECT_EQ(missing.problem(), "not found");
  // A regular-file read refuses what a stream read takes.
  EXPECT_EQ(platform::readRegularFile("/dev/zero").status, platform::FileRead::Status::kNotRegular);
}

}  // namespace
