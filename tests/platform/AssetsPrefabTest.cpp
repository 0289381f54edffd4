#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "EngineTestSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"

namespace tp::test {
namespace {

class PrefabFiles : public EngineTest {
 protected:
  PrefabFiles() { engine.Assets().SetRoot(std::string(TIDEPATH_TEST_FIXTURES) + "/platform"); }
};

TEST_F(PrefabFiles, NestedInstancesWithOverridesAndInternalReferences) {
  auto r = Prefabs::Instantiate("LevelPrefab/Pond");
  ASSERT_TRUE(r) << r.ErrorMessage();
  SceneObject* pond = r.Value();
  EXPECT_EQ(pond->Layer(), Layers::Water);
  auto* probe = pond->GetComponent<Probe>();
  EXPECT_EQ(probe->label, "pond");
  EXPECT_EQ(probe->target.Get(), pond->Find("Rocks/Rock")) << "references are found by path, inactive ones too";
  SceneObject* fish1 = pond->Find("Fish_1");
  ASSERT_NE(fish1, nullptr);
  EXPECT_EQ(probe->other.Get(), fish1->GetComponent<Probe>());
  EXPECT_EQ(fish1->GetComponent<Probe>()->label, "first") << "instance override wins";
  EXPECT_EQ(pond->Find("Fish_2")->GetComponent<Probe>()->label, "fish");
  EXPECT_FALSE(fish1->Find("Fin")->ActiveSelf());
  EXPECT_TRUE(pond->Find("Fish_2/Fin")->ActiveSelf());
  EXPECT_EQ(fish1->GetComponent<Probe>()->target.Get(), fish1->Find("Fin")) << "nested refs resolve in their own file";
  const Transform& rock = pond->Find("Rocks/Rock")->GetTransform();
  EXPECT_EQ(rock.LocalScale(), Vec3(2, 2, 2));
  EXPECT_NEAR(rock.LocalEulerAngles().y, 90, 1e-3);
}

TEST_F(PrefabFiles, FieldsAreSetBeforeAnyoneWakes) {
  struct Reader : Component {};
  auto r = Prefabs::Instantiate("LevelPrefab/Pond");
  ASSERT_TRUE(r);
  // Awake ran for every probe after the whole tree was filled in.
  std::vector<std::string> awakes;
  for (auto& c : Calls())
    if (c.ends_with(".Awake")) awakes.push_back(c);
  EXPECT_EQ(awakes, (std::vector<std::string>{"Pond.Awake", "Fish_1.Awake", "Fish_2.Awake"}));
}

TEST_F(PrefabFiles, EveryContentErrorNamesTheFileAndThePath) {
  auto r = Prefabs::Instantiate("LevelPrefab/Broken");
  ASSERT_FALSE(r);
  const std::string& m = r.ErrorMessage();
  const char* expected[] = {
      "Broken.json: Broken: Probe.labell: unknown field",
      "Broken.json: Broken/A: unknown component type \"NoSuchType\"",
      "Broken.json: Broken/B: Probe.target: reference \"Nowhere\" names no object",
      "Broken.json: Broken/B: Probe.recordUpdates: expected true or false",
      "Broken.json: Broken/B/C: transform.position: expected a list of 3 numbers",
      "Broken.json: Broken/B/C: Probe.label: expected a string",
  };
  for (const char* e : expected) EXPECT_NE(m.find(e), std::string::npos) << "missing: " << e << "\nin:\n" << m;
  EXPECT_EQ(engine.Root().ChildCount(), 0) << "nothing half-built is left in the scene";

  auto missing = Prefabs::Instantiate("LevelPrefab/Level_99");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.ErrorMessage().find("LevelPrefab/Level_99.json: no such prefab"), std::string::npos);
  EXPECT_FALSE(Prefabs::Instantiate("../etc/passwd")) << "paths stay inside the asset folder";
}

TEST_F(PrefabFiles, TwoSpawnsInOneFrameLeaveOneChild) {
  struct Spawner : Component {
    Handle<SceneObject> parent;
    int spawns = 0;
    void Update() override {
      for (; spawns < 2; ++spawns) {
        for (auto& c : parent->Children()) Engine::Current().Destroy(c.get());
        ASSERT_TRUE(Prefabs::Instantiate("LevelPrefab/Pond", parent.Get()));
      }
    }
  };
  SceneObject* levelParent = engine.CreateObject("LevelParent");
  auto* s = engine.CreateObject("S")->AddComponent<Spawner>();
  s->parent = levelParent;
  platform.Step();
  EXPECT_EQ(levelParent->ChildCount(), 1);
}

TEST_F(PrefabFiles, CloneRemapsReferencesIntoTheCopy) {
  auto r = Prefabs::Instantiate("LevelPrefab/Pond");
  ASSERT_TRUE(r);
  SceneObject* outside = engine.CreateObject("Outside");
  r.Value()->Find("Fish_2")->GetComponent<Probe>()->other = outside->AddComponent<Probe>();
  SceneObject* copy = Prefabs::Clone(*r.Value());
  ASSERT_NE(copy, r.Value());
  auto* p = copy->GetComponent<Probe>();
  EXPECT_EQ(p->target.Get(), copy->Find("Rocks/Rock"));
  EXPECT_EQ(p->other.Get(), copy->Find("Fish_1")->GetComponent<Probe>());
  EXPECT_EQ(copy->Find("Fish_2")->GetComponent<Probe>()->other.Get(), outside->GetComponent<Probe>())
      << "a reference outside the copied tree is kept as it is";
  EXPECT_EQ(copy->Find("Fish_1")->GetComponent<Probe>()->label, "first");
}

// The installed game carries its JSON compacted: every shipped file must read as the same
// document compacted, and compacting it again must change nothing.
TEST(InstalledAssets, EveryShippedJsonFileReadsTheSameCompactedAndCompactsOnce) {
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(TIDEPATH_TEST_ASSETS)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    SCOPED_TRACE(e.path().string());
    std::optional<std::string> text = AssetDatabase::ReadFileBytes(e.path().string());
    ASSERT_TRUE(text);
    std::string once = *text;
    AssetDatabase::CompactJson(once);
    std::string twice = once;
    AssetDatabase::CompactJson(twice);
    EXPECT_EQ(twice, once);
    EXPECT_LT(once.size(), text->size());
    const auto original = nlohmann::json::parse(*text, nullptr, false, /*ignore_comments=*/true);
    ASSERT_FALSE(original.is_discarded());
    EXPECT_EQ(nlohmann::json::parse(once, nullptr, false), original);
    ++files;
  }
  EXPECT_GT(files, 100) << "the shipped assets were not found";
}

}  // namespace
}  // namespace tp::test
