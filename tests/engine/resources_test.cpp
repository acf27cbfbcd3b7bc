/*
 * Checks which paths engine::Resources accepts and how it finds text in a file system held in
 * memory. loadText is given a path without its extension and finds a csv, json or txt file, while
 * loadFile wants the whole name.
 */
#include "engine/resources.h"

#include <gtest/gtest.h>

namespace {

TEST(Resources, SafePathsOnly) {
  struct Case {
    const char* path;
    bool safe;
  };
  const Case cases[] = {
      {"CsvFile/EventList", true},   {"Scenes/Home Scene", true}, {"", false},
      {"/etc/passwd", false},        {"../secret", false},        {"CsvFile/../../x", false},
      {"CsvFile//EventList", false}, {"./CsvFile", false},        {"CsvFile\\..\\x", false},
      {"CsvFile/", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::Resources::isSafePath(c.path), c.safe) << c.path;
  }
}

TEST(Resources, TextByPathWithoutExtension) {
  engine::MemoryFileSystem files;
  files.add("CsvFile/EventList.csv", "csv");
  files.add("Scenes/Home.json", "json");
  files.add("Notes/Readme.txt", "txt");
  engine::Resources resources(files);
  EXPECT_EQ(resources.loadText("CsvFile/EventList"), "csv");
  EXPECT_EQ(resources.loadText("Scenes/Home"), "json");
  EXPECT_EQ(resources.loadText("Notes/Readme"), "txt");
  EXPECT_FALSE(resources.loadText("CsvFile/Missing"));
  // The lookup supplies the extension itself, so a path that already ends in one finds nothing,
  // though loadFile accepts that same path.
  EXPECT_FALSE(resources.loadText("CsvFile/EventList.csv"));
  EXPECT_EQ(resources.loadFile("CsvFile/EventList.csv"), "csv");
  EXPECT_FALSE(resources.loadFile("../CsvFile/EventList.csv"));
}

}  // namespace
