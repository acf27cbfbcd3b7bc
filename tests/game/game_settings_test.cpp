/*
 * Checks what loading the settings yields and reports when the JSON behind them is good, damaged
 * or absent. Each test builds a World over its own file system, calls GameSettings::load, then
 * looks at the returned fields, the world's diagnostics or both, since a fault shows as an empty
 * field plus an entry there rather than as a failed call. A file added between two loads is seen
 * by the later one, while the diagnostics keep adding up for the life of the world.
 */
#include "game/core/game_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/file_system.h"
#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "engine/world.h"
#include "platform/posix/posix_file_system.h"

namespace {

using game::GameSettings;

TEST(Settings, TheShippedFileFillsEverySettingWithReservedAddresses) {
  // This test reads the resource folder on disk, so an edit to the shipped settings can fail it
  // without any change in code.
  platform::PosixFileSystem files(MERIVANE_SOURCE_RESOURCES);
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world(files, store, services);
  const GameSettings s = GameSettings::load(world);
  EXPECT_TRUE(world.diagnostics().entries().empty());
  // Kept by hand, fourteen pointers in all; a new setting has to be added here or its address goes
  // unchecked.
  const std::string* all[] = {&s.bannerAdUnitId,   &s.interstitialAdUnitId, &s.rewardedAdUnitId,
                              &s.storePage,        &s.developerPage,        &s.privacyPolicyPage,
                              &s.messengerPage,    &s.otherGame1Page,       &s.otherGame2Page,
                              &s.soundCredit1Page, &s.soundCredit2Page,     &s.musicCredit1Page,
                              &s.musicCredit2Page, &s.contactMail};
  for (const std::string* value : all) {
    const bool reserved = value->find("example.com") != std::string::npos ||
                          value->find("example.org") != std::string::npos ||
                          value->find(".invalid") != std::string::npos;
    EXPECT_TRUE(reserved) << *value;
  }
  EXPECT_EQ(s.contactMail.find("mailto:"), std::string::npos) << "the address alone";
}

TEST(Settings, FaultsAreReportedByFileAndFieldAndLeaveTheSettingEmpty) {
  struct Case {
    const char* text;  // null: no file at all
    const char* expectedWhere;
    const char* expectedWhat;
  };
  // The last row gives contactMail alone, so storePage is looked for as a field left out, not as
  // one of the wrong type.
  const Case cases[] = {
      {nullptr, "Settings/GameSettings.json", "missing"},
      {"{\"storePage\": ", "Settings/GameSettings.json", "expected a JSON object"},
      {"[1, 2]", "Settings/GameSettings.json", "expected a JSON object"},
      {R"({"storePage": 3})", "field \"storePage\"", "expected a text"},
      {R"({"contactMail": "a@example.com"})", "field \"storePage\"", "missing"},
  };
  for (const Case& c : cases) {
    engine::MemoryFileSystem files;
    engine::MemoryKeyValueStore store;
    engine::RecordingSystemServices services;
    if (c.text != nullptr) {
      files.add("Settings/GameSettings.json", c.text);
    }
    engine::World world(files, store, services);
    const GameSettings s = GameSettings::load(world);
    EXPECT_TRUE(s.storePage.empty()) << c.expectedWhere;
    bool found = false;
    for (const engine::Diagnostic& d : world.diagnostics().entries()) {
      // Both parts must match within one entry. With storePage set to 3, the other fields are
      // reported as missing, so matching the two texts separately could pair up unrelated entries.
      found = found || (d.where.find(c.expectedWhere) != std::string::npos &&
                        d.what.find(c.expectedWhat) != std::string::npos);
    }
    EXPECT_TRUE(found) << c.expectedWhere << ": " << c.expectedWhat;
  }
}

TEST(Settings, EachFaultIsReportedOnceHoweverOftenTheSettingsAreRead) {
  engine::MemoryFileSystem files;
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world(files, store, services);
  for (int i = 0; i < 3; ++i) {
    GameSettings::load(world);
  }
  ASSERT_EQ(world.diagnostics().entries().size(), 1u);
  files.add("Settings/GameSettings.json", R"({"storePage": 1})");
  GameSettings::load(world);
  GameSettings::load(world);
  // One entry comes from the absent file, then fourteen from the new one: storePage has the wrong
  // type and the thirteen other fields are missing. The repeated loads add nothing.
  EXPECT_EQ(world.diagnostics().entries().size(), 1u + 14u) << "one per field, once";
}

TEST(Settings, AnEmptyTextIsAValueNotAFault) {
  engine::MemoryFileSystem files;
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  // All the fields are given, so a diagnostic here could only come from a value being refused, not
  // from a field being absent.
  files.add("Settings/GameSettings.json",
            R"({"bannerAdUnitId": "", "interstitialAdUnitId": "i", "rewardedAdUnitId": "r",
                "storePage": "s", "developerPage": "d", "privacyPolicyPage": "p",
                "messengerPage": "m", "otherGame1Page": "o1", "otherGame2Page": "o2",
                "soundCredit1Page": "c1", "soundCredit2Page": "c2", "musicCredit1Page": "c3",
                "musicCredit2Page": "c4", "contactMail": "x@example.com"})");
  engine::World world(files, store, services);
  const GameSettings s = GameSettings::load(world);
  EXPECT_TRUE(world.diagnostics().entries().empty());
  EXPECT_EQ(s.bannerAdUnitId, "");
  EXPECT_EQ(s.musicCredit2Page, "c4");
  EXPECT_EQ(s.contactMail, "x@example.com");
}

}  // namespace
