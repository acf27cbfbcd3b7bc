// The screens' texts the code owns, and the label component that writes them by language.
#include "game/texts/ui_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/file_system.h"
#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/game_components.h"
#include "game/messages/hint_common.h"
#include "game/messages/message_scene_common.h"
#include "platform/ads/ad_words.h"

namespace {

// One label for each outcome: Home has a known key, Unknown has a key no text answers to, and Bare
// has a known key but no Text component beside the label.
constexpr const char* kLabelScene = R"({"objects": [
  {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
  {"id": 2, "name": "Home", "parent": 1, "rect": {"sizeDelta": [200, 80]},
   "components": [{"type": "Text", "text": "ホーム"}, {"type": "UiTextLabel", "key": "home"}]},
  {"id": 3, "name": "Unknown", "parent": 1, "rect": {"sizeDelta": [200, 80]},
   "components": [{"type": "Text", "text": "as is"}, {"type": "UiTextLabel", "key": "nothing"}]},
  {"id": 4, "name": "Bare", "parent": 1, "rect": {"sizeDelta": [200, 80]},
   "components": [{"type": "UiTextLabel", "key": "yes"}]}
]})";

struct LabelWorld {
  engine::MemoryFileSystem files;
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  // The world is built from the three members above it, so it has to stay last. The constructor
  // sets the language of services before this initializer runs.
  engine::World world{files, store, services};

  // The scene file and the component types must both be in place before the load, which finds the
  // scene by name and creates the components from their type names. EXPECT is used because ASSERT
  // returns from the function, which a constructor does not allow.
  explicit LabelWorld(engine::SystemLanguage language) : services(language) {
    files.add("Scenes/Labels.json", kLabelScene);
    game::registerGameComponents(world.registry());
    EXPECT_TRUE(world.loadSceneNow("Labels"));
  }
  // A path that finds no object gives "(missing)", so the comparison fails with a readable value
  // instead of a crash. Ask only for objects that have a Text, which leaves out Bare.
  std::string text(const char* path) {
    engine::GameObject* object = world.findObject(path);
    return object ? object->getComponent<engine::Text>()->text : "(missing)";
  }
};

TEST(UiTexts, LabelsShowTheirTextInTheSystemLanguage) {
  LabelWorld english(engine::SystemLanguage::English);
  // The scene itself only holds "ホーム", so "HOME" must have been written by the label.
  EXPECT_EQ(english.text("Canvas/Home"), "HOME");
  LabelWorld japanese(engine::SystemLanguage::Japanese);
  EXPECT_EQ(japanese.text("Canvas/Home"), "ホーム");
}

TEST(UiTexts, AnUnknownKeyOrAMissingTextIsReportedAndChangesNothing) {
  LabelWorld t(engine::SystemLanguage::English);
  EXPECT_EQ(t.text("Canvas/Unknown"), "as is");
  EXPECT_TRUE(t.world.diagnostics().contains("UiTextLabel, field key"));
  EXPECT_TRUE(t.world.diagnostics().contains("'nothing' names no text of the screens"));
  EXPECT_TRUE(t.world.diagnostics().contains("the object has no Text to write into"));
  // Home adds no entry, so the two are the unknown key and the object without a Text.
  EXPECT_EQ(t.world.diagnostics().entries().size(), 2u);
}

// LocalizedLabel carries both forms in the scene itself and looks up no key. Privacy starts as
// "BUTTON", so either language has to overwrite it to pass.
TEST(UiTexts, ASceneLabelWritesItsOwnTextInTheSystemLanguageAndNamesAMissingForm) {
  constexpr const char* kScene = R"({"objects": [
    {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": 2, "name": "Privacy", "parent": 1, "rect": {"sizeDelta": [200, 80]},
     "components": [{"type": "Text", "text": "BUTTON"},
                    {"type": "LocalizedLabel", "ja": "プライバシーポリシー", "en": "PRIVACY POLICY"}]},
    {"id": 3, "name": "HalfDone", "parent": 1, "rect": {"sizeDelta": [200, 80]},
     "components": [{"type": "Text", "text": "as is"}, {"type": "LocalizedLabel", "ja": "ヘルプ"}]},
    {"id": 4, "name": "Bare", "parent": 1, "rect": {"sizeDelta": [200, 80]},
     "components": [{"type": "LocalizedLabel", "ja": "はい", "en": "YES"}]}
  ]})";
  // Both languages run the same checks because a missing English form is reported even on a
  // Japanese system, where the form that is present would have been enough.
  for (const auto language : {engine::SystemLanguage::English, engine::SystemLanguage::Japanese}) {
    engine::MemoryFileSystem files;
    engine::MemoryKeyValueStore store;
    engine::RecordingSystemServices services(language);
    engine::World world{files, store, services};
    files.add("Scenes/Own.json", kScene);
    game::registerGameComponents(world.registry());
    ASSERT_TRUE(world.loadSceneNow("Own"));
    EXPECT_EQ(
        world.findObject("Canvas/Privacy")->getComponent<engine::Text>()->text,
        language == engine::SystemLanguage::Japanese ? "プライバシーポリシー" : "PRIVACY POLICY");
    EXPECT_EQ(world.findObject("Canvas/HalfDone")->getComponent<engine::Text>()->text, "as is")
        << "a label without its English is left as it was, in either language";
    EXPECT_TRUE(world.diagnostics().contains("LocalizedLabel, field en"));
    EXPECT_TRUE(world.diagnostics().contains("the object has no Text to write into"));
    // HalfDone and Bare give one entry each, the same in both languages.
    EXPECT_EQ(world.diagnostics().entries().size(), 2u);
  }
}

// Every text the code owns has both forms, the English one written in Latin letters only, and
// no two keys share a name.
TEST(UiTexts, EveryOwnedTextHasBothForms) {
  std::set<std::string_view> keys;
  // These two lines are kept outside uiTexts(), so they are added by hand; a text held anywhere
  // else needs adding here to be checked.
  std::vector<game::LocalizedText> texts{game::MessageSceneCommon::kNoTextLine,
                                         game::HintCommon::kNoHintLine};
  for (const game::UiText& entry : game::uiTexts()) {
    // insert gives false in second when the key is already in the set, which is how a repeated
    // name shows up.
    EXPECT_TRUE(keys.insert(entry.key).second) << entry.key;
    // Addresses are compared, not contents: the lookup has to lead to this very entry, so
    // uiTexts() must give the same storage on each call. With a repeated key, one of the two
    // entries would fail here as well.
    EXPECT_EQ(game::findUiText(entry.key), &entry.text);
    texts.push_back(entry.text);
  }
  const platform::AdWords& ja = platform::adWords(engine::SystemLanguage::Japanese);
  const platform::AdWords& en = platform::adWords(engine::SystemLanguage::English);
  // The advertisement words are kept as one struct per language; pairing them field by field lets
  // the loop below check them like the other texts. A new field needs its own line here.
  texts.push_back({ja.banner, en.banner});
  texts.push_back({ja.interstitialTitle, en.interstitialTitle});
  texts.push_back({ja.rewardedTitle, en.rewardedTitle});
  texts.push_back({ja.countdownFormat, en.countdownFormat});
  for (const game::LocalizedText& text : texts) {
    EXPECT_FALSE(text.japanese.empty());
    EXPECT_FALSE(text.other.empty());
    EXPECT_NE(text.japanese, text.other);
    // The unsigned type matters: where plain char is signed, the bytes of a Japanese letter are
    // negative and would pass as below 0x80.
    for (unsigned char c : text.other) {
      EXPECT_LT(c, 0x80) << text.other;
    }
  }
  EXPECT_EQ(game::findUiText("nothing"), nullptr);
  EXPECT_NE(game::findUiText("help")->other.find("saved"), std::string_view::npos)
      << "the help says that progress is saved at fixed points";
}

TEST(UiTexts, TheCountdownIsWrittenIntoTheCallersBuffer) {
  char line[32];
  platform::formatCountdown(platform::adWords(engine::SystemLanguage::English), 4, line,
                            sizeof line);
  EXPECT_STREQ(line, "Reward in 4 s");
  // Six bytes hold five characters and the terminator, so "Reward in 4 s" is cut after "Rewar".
  char tiny[6];
  platform::formatCountdown(platform::adWords(engine::SystemLanguage::English), 4, tiny,
                            sizeof tiny);
  EXPECT_STREQ(tiny, "Rewar") << "cut to the buffer, still terminated";
}

}  // namespace
