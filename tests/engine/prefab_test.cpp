/*
 * Loads prefabs, sprite atlases and materials from JSON texts held in a test world's memory files
 * and checks the objects they become. Files are added first, and then loaded by a path without its
 * extension. Bad or missing files give null or an empty list together with an entry in the
 * diagnostics, so those tests look at both.
 */
#include <gtest/gtest.h>

#include "engine/render.h"
#include "engine/sprite.h"
#include "tests/engine/test_world.h"

namespace {

using Log = std::vector<std::string>;
// Components built from a prefab are made by the registry, which leaves no way to hand them a log.
// The test sets this before the first copy is made and clears it after the world is gone.
Log* gPrefabLog = nullptr;
struct WakeLogger : enginetest::Probe {
  void awake() override {
    // The log has to be in place before the base class's awake runs, because that call writes the
    // "awake" entry.
    log = gPrefabLog;
    Probe::awake();
  }
};

TEST(Prefab, CopiesKeepTheTemplatesLocalPlacementUnderTheirParent) {
  Log log;
  gPrefabLog = &log;
  {
    enginetest::TestWorld t;
    // The registry maps the type name in the JSON to a class, so "Probe" builds a WakeLogger here.
    // This has to come before the prefab is instantiated.
    t.world.registry().add<WakeLogger>("Probe");
    t.files.add("Prefabs/Mark.json", R"({"objects": [
      {"id": 1, "name": "Mark", "transform": {"position": [1, 0, 0], "rotation": [0, 0, 45],
                                              "scale": [2, 2, 2]},
       "components": [{"type": "Probe", "name": "mark", "target": 2}]},
      {"id": 2, "name": "Dot", "parent": 1}]})");
    engine::GameObject& parent = t.world.createObject("Canvas");
    // The parent's 10 and the copy's own 1 add up to the world position of 11 checked below.
    // Keeping the world position instead would give 1.
    parent.transform().setLocalPosition({10, 0, 0});
    engine::GameObject* first = t.world.instantiate("Prefabs/Mark", &parent);
    engine::GameObject* second = t.world.instantiate("Prefabs/Mark", &parent);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(first->parent(), &parent);
    EXPECT_EQ(first->name(), "Mark");
    EXPECT_NEAR(first->transform().position().x, 11.0f, 1e-5f);
    EXPECT_NEAR(first->transform().localScale().x, 2.0f, 1e-6f);
    EXPECT_NEAR(first->transform().localEulerAngles().z, 45.0f, 1e-3f);
    auto* probe = first->getComponent<enginetest::Probe>();
    EXPECT_EQ(probe->target.get(), first->children()[0]) << "references stay within the copy";
    // Copies wake inside instantiate, before any frame has run. Their start waits for the next
    // frame and so comes third in the log.
    EXPECT_EQ(log, (Log{"mark.awake", "mark.awake"}));
    t.frames(1);
    EXPECT_EQ(log[2], "mark.start");

    // A missing prefab gives null, and the report names the file with its extension added.
    EXPECT_EQ(t.world.instantiate("Prefabs/None", &parent), nullptr);
    EXPECT_TRUE(t.world.diagnostics().contains("Prefabs/None.json"));
  }
  gPrefabLog = nullptr;
}

TEST(Sprites, AtlasesGiveTheirSpritesInOrder) {
  enginetest::TestWorld t;
  t.files.add("Sprite/Items.json", R"({"image": "Sprite/Items.png", "sprites": [
      {"name": "item2", "rect": [0, 0, 64, 64]}, {"name": "item1", "rect": [64, 0, 64, 32]}]})");
  const auto& sprites = t.world.sprites().loadAll("Sprite/Items");
  ASSERT_EQ(sprites.size(), 2u);
  // The order is that of the file, not of the names: item2 stays first.
  EXPECT_EQ(sprites[0]->name, "item2");
  EXPECT_EQ(sprites[1]->name, "item1");
  EXPECT_EQ(sprites[1]->rect.size.y, 32.0f);
  EXPECT_EQ(sprites[1]->texture, "Sprite/Items.png");
  // Equal addresses show that the second call returns the same list and not a new one.
  EXPECT_EQ(&t.world.sprites().loadAll("Sprite/Items"), &sprites) << "loaded once";
  // The part after # picks one sprite out of the atlas by name; an unknown name gives null.
  EXPECT_EQ(t.world.sprites().load("Sprite/Items#item1"), sprites[1]);
  EXPECT_EQ(t.world.sprites().load("Sprite/Items#item9"), nullptr);

  // A single image is one sprite named after its file; its size comes from the PNG header.
  std::string png(
      "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0\0\0\0\x80\x08\x06\0\0\0\0\0\0\0"
      "\0\0\0\x01IDATx\0\0\0\0\0\0\0\0IEND\0\0\0\0",
      58);
  // The text holds zero bytes, so its length of 58 is passed along. The width bytes 0, 0, 1, 0
  // make 256, and the height bytes 0, 0, 0, 0x80 make 128.
  t.files.add("Sprite/Back.png", png);
  engine::SpritePtr back = t.world.sprites().load("Sprite/Back");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->name, "Back");
  EXPECT_EQ(back->rect.size.x, 256.0f);
  EXPECT_EQ(back->rect.size.y, 128.0f);

  t.files.add("Sprite/Broken.json", R"({"image": "x.png", "sprites": [{"name": "a"}]})");
  // One sprite without a rect empties the whole atlas, and the message counts sprites from 1. An
  // atlas that does not exist also gives an empty list.
  EXPECT_TRUE(t.world.sprites().loadAll("Sprite/Broken").empty());
  EXPECT_TRUE(t.world.diagnostics().contains("sprite #1"));
  EXPECT_TRUE(t.world.sprites().loadAll("Sprite/Nothing").empty());
}

TEST(Materials, SkiesAndSurfaces) {
  enginetest::TestWorld t;
  // Colours may be written as lists of numbers or as hex text, even side by side in one sky.
  t.files.add("Materials/Dusk.json", R"({"kind": "sky", "colors": [[0, 0, 0.2], "#FF8000"]})");
  t.files.add("Materials/Wood.json", R"({"color": [0.5, 0.3, 0.1], "texture": "Tex/wood.png"})");
  t.files.add("Materials/Bad.json", R"({"kind": "sky", "colors": 3})");
  auto dusk = t.world.materials().load("Materials/Dusk");
  ASSERT_NE(dusk, nullptr);
  EXPECT_EQ(dusk->kind, engine::Material::Kind::Sky);
  ASSERT_EQ(dusk->colors.size(), 2u);
  // Green is the 80 in #FF8000, which is 128 of 255.
  EXPECT_EQ(dusk->colors[1].g, 128.0f / 255.0f);
  auto wood = t.world.materials().load("Materials/Wood");
  ASSERT_NE(wood, nullptr);
  EXPECT_EQ(wood->texture, "Tex/wood.png");
  // A file with a wrong field and a file that is not there both give null; the diagnostics below
  // tell which file was meant.
  EXPECT_EQ(t.world.materials().load("Materials/Bad"), nullptr);
  EXPECT_EQ(t.world.materials().load("Materials/Gone"), nullptr);
  EXPECT_TRUE(t.world.diagnostics().contains("Materials/Bad.json"));
  EXPECT_TRUE(t.world.diagnostics().contains("Materials/Gone.json"));
}

TEST(Materials, ANightSkyReadsItsLightMoonAndStars) {
  enginetest::TestWorld t;
  t.files.add("Materials/Night.json",
              R"({"kind": "sky", "colors": ["#000010"], "ambient": [0.8, 0.85, 1],
                  "moonAt": [0.3, 0.9], "moonRadius": 0.05, "moonColor": "#FFFFFF",
                  "starCount": 12, "starsAbove": 0.6, "starColor": "#FFFF00"})");
  auto night = t.world.materials().load("Materials/Night");
  ASSERT_NE(night, nullptr);
  // The numbers pass from decimal text to float, so these checks allow for a few units of
  // rounding.
  EXPECT_FLOAT_EQ(night->ambient.g, 0.85f);
  EXPECT_FLOAT_EQ(night->moonAt.x, 0.3f);
  EXPECT_FLOAT_EQ(night->moonRadius, 0.05f);
  EXPECT_EQ(night->starCount, 12);
  EXPECT_FLOAT_EQ(night->starsAbove, 0.6f);
  EXPECT_FLOAT_EQ(night->starColor.b, 0.0f);
  // Each bad field is named; the sky is none.
  const std::pair<const char*, const char*> bad[] = {
      {R"("moonRadius": -0.1)", "field moonRadius"}, {R"("moonRadius": 0.9)", "field moonRadius"},
      {R"("starCount": 1.5)", "field starCount"},    {R"("starCount": -3)", "field starCount"},
      {R"("starsAbove": 2)", "field starsAbove"},    {R"("ambient": "blue")", "field ambient"},
      {R"("moonAt": [1])", "field moonAt"},
  };
  int n = 0;
  for (const auto& [field, why] : bad) {
    // Each bad sky gets a file name of its own, so no row can be answered by what an earlier one
    // loaded.
    const std::string name = "Materials/Bad" + std::to_string(++n);
    // The field is added to a sky that is otherwise complete, which leaves it as the only reason
    // for the refusal.
    t.files.add(name + ".json",
                std::string(R"({"kind": "sky", "colors": ["#000010"], )") + field + "}");
    EXPECT_EQ(t.world.materials().load(name), nullptr) << field;
    EXPECT_TRUE(t.world.diagnostics().contains(why)) << field;
  }
}

TEST(Materials, RenderQueueByNameOrNumber) {
  enginetest::TestWorld t;
  t.files.add("Materials/Shell.json", R"({"color": "#808080", "queue": "background"})");
  t.files.add("Materials/Glass.json", R"({"color": "#FFFFFF80", "queue": 3100})");
  t.files.add("Materials/Plain.json", R"({"color": "#FFFFFF"})");
  // An unknown queue name refuses the whole material. It does not fall back to the geometry queue
  // that a material without the field gets.
  t.files.add("Materials/Odd.json", R"({"color": "#FFFFFF", "queue": "front"})");
  EXPECT_EQ(t.world.materials().load("Materials/Shell")->renderQueue,
            engine::Material::kBackgroundQueue);
  // A number is taken as it stands, so a material can be placed between or beyond the named
  // queues.
  EXPECT_EQ(t.world.materials().load("Materials/Glass")->renderQueue, 3100);
  EXPECT_EQ(t.world.materials().load("Materials/Plain")->renderQueue,
            engine::Material::kGeometryQueue);
  EXPECT_EQ(t.world.materials().load("Materials/Odd"), nullptr);
  EXPECT_TRUE(t.world.diagnostics().contains("field queue"));
}

}  // namespace
