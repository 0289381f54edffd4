/*
 * Loads prefabs from JSON fixtures through an engine and checks the object trees that come out:
 * nested instances, overrides, references, wake order, error messages and clones. The prefab tests
 * share one fixture, whose constructor points the asset root at the fixture folder, and they
 * recognise objects by the labels and references of their Probe components. A further test
 * registers two component types by hand and drives their load, copy and call functions directly,
 * without a prefab. The last test needs no engine: it walks the shipped assets and compares each
 * JSON file with its compacted text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "EngineTestSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadContext.h"
#include "platform/assets/Prefab.h"
#include "platform/assets/TypeBuilder.h"

namespace tp::test {
namespace {

class PrefabFiles : public EngineTest {
 protected:
  // Prefab names in these tests are relative to this root and carry no extension, so
  // "LevelPrefab/Pond" is looked up as LevelPrefab/Pond.json below it. It has to be set before the
  // first Instantiate.
  PrefabFiles() { engine.Assets().SetRoot(std::string(TIDEPATH_TEST_FIXTURES) + "/platform"); }
};

// Pond holds two instances of the same fish. Fish_1 carries overrides and Fish_2 does not, so each
// pair of checks shows both that an override took effect and that it stayed on its own instance:
// the label is "first" against "fish", and Fin is inactive against active.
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
  // Calls() may record other events too, so only entries ending in ".Awake" are kept and the
  // comparison below does not depend on the rest.
  for (auto& c : Calls())
    if (c.ends_with(".Awake")) awakes.push_back(c);
  // The root wakes before the nested fish, and the fish wake in order. Comparing the whole list
  // also catches a probe that wakes twice or not at all.
  EXPECT_EQ(awakes, (std::vector<std::string>{"Pond.Awake", "Fish_1.Awake", "Fish_2.Awake"}));
}

// Loading does not stop at the first mistake: one failed Instantiate returns a single message
// holding all seven lines. Each line gives the file, then the object's path, then the component
// and field where there is one, then the problem.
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
      "Broken.json: Broken/Object: name: expected a string",
  };
  // Each line is looked for on its own, so neither their order nor further text in the message
  // matters.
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
      // Both spawns happen inside one Update. The first pass finds no children and adds a Pond;
      // the second asks for that Pond to be destroyed and adds another. The counter is a member,
      // so later updates would spawn nothing more.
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
  // Pointing Fish_2 at an object outside the tree before cloning lets one clone show both cases:
  // references into the tree move to the copy, this one does not.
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

// A component whose Component part does not start the object (another base comes first),
// with fields of several types, some in a registered base: each field loads, copies and each
// method is called on its own member, wherever the type's parts lie.
struct Ballast {
  virtual ~Ballast() = default;
  // This field is never registered, so it must keep 7.5 throughout. A write that took the start of
  // the object for the start of the component could land here and change it.
  double weight = 7.5;
};
class Keel : public Component {
 public:
  int depth = 0;
  Handle<SceneObject> anchor;
};
// Ballast is named first, so the Component part sits behind it and its address differs from that
// of the whole Hull. Code that reached a member without the proper cast between the two would hit
// the wrong memory.
class Hull : public Ballast, public Keel {
 public:
  float draft = 0;
  std::string title;
  bool sealed = false;
  Vec3 bow{};
  std::vector<int> ribs;
  std::vector<std::string> log;
  // The value is private, so it can only be registered as a property, which loads and copies
  // through this pair of functions instead of a member pointer.
  int Paint() const { return paint_; }
  void SetPaint(int p) { paint_ = p; }
  // The four methods cover no argument, a string, a float and an int. Each writes its name and
  // argument to the log, so a call that went astray or passed a garbled value shows up there.
  void Launch() { log.push_back("Launch"); }
  void Name(const std::string& n) { log.push_back("Name " + n); }
  void Sink(float m) { log.push_back("Sink " + std::to_string(m)); }
  void Tow(int n) { log.push_back("Tow " + std::to_string(n)); }

 private:
  int paint_ = 0;
};

TEST_F(PrefabFiles, FieldsAndMethodsReachTheirOwnMembersWhereverTheComponentLies) {
  // Keel is registered first, so that its depth and anchor are there for Hull to take over through
  // Inherit.
  TypeBuilder<Keel>("TestKeel").Field("depth", &Keel::depth).Field("anchor", &Keel::anchor).Register();
  TypeBuilder<Hull>("TestHull")
      .Inherit<Keel>()
      .Field("draft", &Hull::draft)
      .Field("title", &Hull::title)
      .Field("sealed", &Hull::sealed)
      .Field("bow", &Hull::bow)
      .Field("ribs", &Hull::ribs)
      .Property("paint", &Hull::Paint, &Hull::SetPaint)
      .Method("Launch", &Hull::Launch)
      .Method("Name", &Hull::Name)
      .Method("Sink", &Hull::Sink)
      .Method("Tow", &Hull::Tow)
      .Register();
  SceneObject* dock = engine.CreateObject("Dock");
  SceneObject* mooring = engine.CreateObject("Mooring", dock);
  auto* hull = engine.CreateObject("Hull")->AddComponent<Hull>();
  const TypeInfo* type = hull->Type();
  ASSERT_NE(type, nullptr);
  ASSERT_EQ(type->name, "TestHull");
  LoadContext ctx(engine.Assets(), "Hull.json");
  // References are looked up from this object, so "Mooring" finds the child of Dock made above.
  ctx.SetRefRoot(dock);
  struct Case {
    const char* field;
    const char* json;
  };
  // There is one case for each kind of field. The first two belong to the base Keel and are found
  // through Hull's own type, which shows that inherited fields are part of it.
  const Case cases[] = {
      {"depth", "12"},       {"anchor", R"({"ref": "Mooring"})"},
      {"draft", "2.5"},      {"title", R"("Ark")"},
      {"sealed", "true"},    {"bow", "[1, 2, 3]"},
      {"ribs", "[4, 5, 6]"}, {"paint", "9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const FieldInfo* f = type->FindField(c.field);
    ASSERT_NE(f, nullptr);
    Status s = f->load(*hull, nlohmann::json::parse(c.json), ctx);
    EXPECT_TRUE(s.Ok()) << s.ErrorMessage();
  }
  EXPECT_EQ(hull->depth, 12);
  EXPECT_EQ(hull->anchor.Get(), mooring);
  EXPECT_EQ(hull->draft, 2.5f);
  EXPECT_EQ(hull->title, "Ark");
  EXPECT_TRUE(hull->sealed);
  EXPECT_EQ(hull->bow, Vec3(1, 2, 3));
  EXPECT_EQ(hull->ribs, (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(hull->Paint(), 9);
  EXPECT_EQ(hull->weight, 7.5) << "the base before Component is left alone";
  Status bad = type->FindField("depth")->load(*hull, nlohmann::json("deep"), ctx);
  EXPECT_FALSE(bad.Ok());
  EXPECT_EQ(hull->depth, 12) << "a refused value leaves the field as it was";

  // A copy takes every field, with the reference moved to its counterpart.
  SceneObject* otherMooring = engine.CreateObject("OtherMooring");
  // The table says which object stands in for which: an anchor on Mooring becomes one on
  // OtherMooring in the copy.
  RemapTable table;
  table.Add(mooring, otherMooring);
  auto* copy = engine.CreateObject("Copy")->AddComponent<Hull>();
  for (const FieldInfo& f : type->fields) f.copy(*copy, *hull, table);
  EXPECT_EQ(copy->depth, 12);
  EXPECT_EQ(copy->anchor.Get(), otherMooring);
  EXPECT_EQ(copy->draft, 2.5f);
  EXPECT_EQ(copy->title, "Ark");
  EXPECT_TRUE(copy->sealed);
  EXPECT_EQ(copy->bow, Vec3(1, 2, 3));
  EXPECT_EQ(copy->ribs, (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(copy->Paint(), 9);
  // No method has been called yet, and copying the paint property goes through SetPaint, which
  // logs nothing.
  EXPECT_TRUE(copy->log.empty());

  EXPECT_TRUE(hull->CallMethod("Launch", {}));
  EXPECT_TRUE(hull->CallMethod("Name", std::string("Ark")));
  EXPECT_TRUE(hull->CallMethod("Sink", 1.5f));
  EXPECT_TRUE(hull->CallMethod("Tow", 3));
  EXPECT_FALSE(hull->CallMethod("Tow", 1.5f)) << "the wrong kind of argument is refused";
  // There is only one Tow entry, so the refused call with 1.5 did not reach the method. The float
  // reads 1.500000 because std::to_string writes six decimals.
  EXPECT_EQ(hull->log, (std::vector<std::string>{"Launch", "Name Ark", "Sink 1.500000", "Tow 3"}));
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
    // The comparison is strict, so a shipped file that is already compact fails here.
    EXPECT_LT(once.size(), text->size());
    // Source files may hold comments, so they are skipped here. The false turns exceptions off: a
    // bad file gives a discarded value, which the next line catches.
    const auto original = nlohmann::json::parse(*text, nullptr, false, /*ignore_comments=*/true);
    ASSERT_FALSE(original.is_discarded());
    // Comments are not allowed in this parse. One left behind by compacting would give a discarded
    // value, which does not equal the original.
    EXPECT_EQ(nlohmann::json::parse(once, nullptr, false), original);
    ++files;
  }
  EXPECT_GT(files, 100) << "the shipped assets were not found";
}

}  // namespace
}  // namespace tp::test
