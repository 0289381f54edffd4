// The shipped prefabs and animations: every file loads, the names the game looks up are there,
// and every animation reaches bones that exist and calls methods that exist.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Reflection.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"

namespace tp {
namespace {

namespace fs = std::filesystem;

// Loads the shipped content through an engine on the headless platform. Tests either build prefabs
// with Build, under a holder that is switched off, or ask the asset database for controllers and
// textures directly. Each test gets its own fixture object, so neither built objects nor the asset
// database carry over from one test to the next.
class PrefabsContentTest : public ::testing::Test {
 protected:
  // Runs before every test in the process, so RegisterAllTypes has to tolerate repeated calls. The
  // root and the types are in place before a test body builds or validates its first prefab.
  void SetUp() override {
    engine.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
    RegisterAllTypes();
    holder = engine.CreateObject("Holder");
    holder->SetActive(false);  // built but asleep: no hook of a game component runs
  }

  // Builds a prefab under the sleeping holder; fails the test with the loader's message.
  SceneObject* Build(const std::string& path) {
    auto r = Prefabs::Instantiate(path, holder);
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    // A failed load is therefore recorded here and null is returned, which the caller must check
    // before using the object.
    EXPECT_TRUE(r) << path << ": " << r.ErrorMessage();
    return r ? r.Value() : nullptr;
  }

  static bool HasComponent(const SceneObject& o, const std::string& type) {
    for (auto& c : o.Components())
      for (const TypeInfo* t = c->Type(); t; t = nullptr)
        if (t->name == type) return true;
    return false;
  }

  // An animator controller kept beside the prefabs that use it is no prefab.
  static bool IsController(const fs::path& file) {
    // A controller is told from a prefab by its content: a top-level object with a "states" key.
    // Parsing is told not to throw, so malformed JSON gives a discarded value, which is no object.
    // Such a file counts as a prefab and is handed to Prefabs::Validate instead of dropping out of
    // both lists.
    std::ifstream in(file);
    auto j = nlohmann::json::parse(in, nullptr, false);
    return j.is_object() && j.contains("states");
  }

  // Walks the Prefabs folder and its subfolders and returns either the controllers or the prefabs
  // among the .json files, as asset paths. The two lists do not overlap, and together they hold
  // every .json file there.
  static std::vector<std::string> AllFiles(bool controllers) {
    std::vector<std::string> out;
    fs::path root = fs::path(TIDEPATH_TEST_ASSETS) / "Prefabs";
    for (auto& e : fs::recursive_directory_iterator(root)) {
      if (!e.is_regular_file() || e.path().extension() != ".json" || IsController(e.path()) != controllers) continue;
      // Asset paths are relative to the assets root, have no extension and use forward slashes:
      // <assets>/Prefabs/Chest.json becomes "Prefabs/Chest".
      fs::path rel = fs::relative(e.path(), TIDEPATH_TEST_ASSETS);
      rel.replace_extension();
      out.push_back(rel.generic_string());
    }
    // Directory iteration has no specified order; sorting keeps the order of the checks and their
    // messages the same on every machine.
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<std::string> AllPrefabs() { return AllFiles(false); }

  // Members are built in this order and destroyed in reverse: the platform takes a reference to
  // the engine, so the engine must stay declared before it.
  Engine engine{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform{engine};
  SceneObject* holder = nullptr;
};

// Validates each prefab file without building it here, then loads the controllers found beside
// them by their own type.
TEST_F(PrefabsContentTest, EveryPrefabLoadsWithoutErrors) {
  std::vector<std::string> paths = AllPrefabs();
  // With an empty list the loop below would check nothing and the test would pass, so a wrong
  // folder must fail here.
  ASSERT_FALSE(paths.empty());
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    std::vector<std::string> errors = Prefabs::Validate(path);
    // Joins the messages so that one run shows all the errors of a prefab, not just the first.
    std::string all;
    for (auto& e : errors) all += e + "\n";
    EXPECT_TRUE(errors.empty()) << all;
  }
  for (const std::string& path : AllFiles(true)) {
    auto r = engine.Assets().Get<AnimatorController>(path);
    EXPECT_TRUE(r) << r.ErrorMessage();
  }
}

// What the game finds by name: the object at `path` ("" is the prefab's root) must exist and
// carry every listed component; `trigger` asks for a trigger volume on it.
struct Need {
  const char* prefab;
  const char* path;
  // May be empty: the row then only asks that the object exists, as for "OctopusUpPosition", which
  // is looked up as a bare position.
  std::vector<const char*> components;
  bool trigger = false;
};

// Each row is built afresh, even when several name the same prefab. To cover a new lookup in the
// game, add a row here.
TEST_F(PrefabsContentTest, NamedChildrenAndComponentsTheGameLooksUp) {
  const std::vector<Need> needs = {
      {"Prefabs/Character", "", {"WayPointManager", "Animator"}, true},
      {"Prefabs/Character", "Stick_Man", {"SkinnedMeshRenderer"}},
      {"Prefabs/Character", "Body/Head", {"HeadInWaterDetecter"}, true},
      {"Prefabs/Character", "Body/Head/BubbleParticles", {"ParticleEffect"}},
      {"Prefabs/Character", "BloodParticles", {"ParticleEffect"}},
      {"Prefabs/Character_4", "Body/Head", {"HeadInWaterDetecter"}, true},
      {"Prefabs/CharacterParent", "", {"FollowMovingObject"}},
      {"Prefabs/CharacterParent", "Player", {"WayPointManager"}, true},
      {"Prefabs/JoyStickCube", "", {"CharacterMover", "PlayerMovement"}},
      {"Prefabs/Shark", "", {"SharkMovement"}, true},
      {"Prefabs/Shark", "BubbleParticles", {"ParticleEffect"}},
      {"Prefabs/Kraken", "", {"AnimalsAnimationEvents", "Animator"}, true},
      {"Prefabs/PufferFish", "", {"AnimalsAnimationEvents", "Animator"}, true},
      {"Prefabs/Octopus", "", {"AnimalsAnimationEvents", "Animator"}, true},
      {"Prefabs/Octopus", "OctopusUpPosition", {}},
      {"Prefabs/Star", "StarParent", {}, true},
      {"Prefabs/Star", "StarParticle", {"ParticleEffect"}},
      {"Prefabs/BubbleSphere", "", {}, true},
      {"Prefabs/WaterSurface", "", {}, true},
      {"Prefabs/DrawingSurface", "", {"BoxCollider"}},
      {"Prefabs/Chest", "ChestBase", {}, true},
      {"Prefabs/Chest", "ChestTop", {}, true},
      {"Prefabs/BoundryCubes", "Wall_Top", {"BoxCollider"}},
      {"Prefabs/FirstJumpPath", "JumpPoint_3", {}},
      {"Prefabs/PathLine", "", {"LineRenderer"}},
      {"Prefabs/Decor_Starfish", "", {"Rotate3DObject"}},
      {"Prefabs/Decor_ShipWheel", "", {"RotateAround"}},
      {"Prefabs/Decor_Coin", "", {"Rotate"}},
      {"Prefabs/StoreCharacter_1", "Stick_Man", {"SkinnedMeshRenderer"}},
      {"Prefabs/StoreCharacter_4", "", {"Animator"}},
      {"Prefabs/ResultCharacter", "Stick_Man", {"SkinnedMeshRenderer"}},
  };
  for (const Need& n : needs) {
    SCOPED_TRACE(std::string(n.prefab) + " / \"" + n.path + "\"");
    SceneObject* root = Build(n.prefab);
    // Build has already recorded the failure, so the remaining rows are still checked. A missing
    // child or collider below is an ASSERT instead and ends the whole test.
    if (!root) continue;
    // An empty path has the terminating zero as its first character, which selects the root itself
    // without a search.
    SceneObject* o = *n.path ? root->Find(n.path) : root;
    ASSERT_NE(o, nullptr) << "missing child";
    for (const char* type : n.components) EXPECT_TRUE(HasComponent(*o, type)) << "no " << type;
    if (n.trigger) {
      // Looks at the named object alone: a trigger on a child or on the parent does not satisfy
      // the row.
      Collider* c = o->GetComponent<Collider>();
      ASSERT_NE(c, nullptr) << "no collider";
      EXPECT_TRUE(c->isTrigger);
    }
  }
}

// Contact names are compared with the other volume's object name, so the roots' own names
// and the order of the star's and bubble's children are part of the contract.
TEST_F(PrefabsContentTest, ContactNamesLayersAndChildOrder) {
  // One row per prefab root: its name, compared whole or in part, and the layer it must be on.
  struct Name {
    const char* prefab;
    const char* name;  // exact root name, or the piece it must contain
    bool contains;
    const char* layer;
  };
  const Name names[] = {
      {"Prefabs/Shark", "Shark", false, "Animals"},
      {"Prefabs/Kraken", "Krake_", true, "Animals"},
      {"Prefabs/PufferFish", "Puffe_", true, "Animals"},
      {"Prefabs/Octopus", "Octopus_", true, "Animals"},
      {"Prefabs/BubbleSphere", "BubbleSphere", false, "Default"},
      {"Prefabs/WaterSurface", "SurfaceCollider", false, "Water"},
      {"Prefabs/DrawingSurface", "ColliderCube", false, "ColliderCube"},
      {"Prefabs/JoyStickCube", "JoyStickCube", false, "Player"},
      {"Prefabs/CharacterParent", "CharacterParent", false, "Default"},
      {"Prefabs/BoundryCubes", "BoundryCubes", false, "Default"},
      {"Prefabs/FirstJumpPath", "FirstJumpPath", false, "Default"},
      {"Prefabs/WaterSplash", "WaterSplash", false, "Default"},
      {"Prefabs/EndPoint", "EndPoint", false, "Default"},
      {"Prefabs/ConfettiBlast", "ConfettiBlast", false, "Default"},
      {"Prefabs/Chest", "Chest", false, "Default"},
      {"Prefabs/SmokeParticles", "SmokeParticles", false, "Default"},
  };
  for (const Name& n : names) {
    SCOPED_TRACE(n.prefab);
    SceneObject* root = Build(n.prefab);
    if (!root) continue;
    // The creatures match by a piece, so "Krake_" accepts a root with more text before or after
    // it. The other names must be equal, and a suffix would fail them.
    if (n.contains)
      EXPECT_NE(root->Name().find(n.name), std::string::npos) << root->Name();
    else
      EXPECT_EQ(root->Name(), n.name);
    EXPECT_EQ(Layers::LayerToName(root->Layer()), n.layer);
  }

  // Effects and walls start hidden: the session shows them.
  for (const char* p :
       {"Prefabs/WaterSplash", "Prefabs/ConfettiBlast", "Prefabs/SmokeParticles", "Prefabs/BoundryCubes"}) {
    SceneObject* root = Build(p);
    ASSERT_NE(root, nullptr);
    // Reads the object's own flag. The holder above it is off, so a check that took the parents
    // into account would report every prefab here as hidden, whatever its file says.
    EXPECT_FALSE(root->ActiveSelf()) << p;
  }

  SceneObject* star = Build("Prefabs/Star");
  ASSERT_NE(star, nullptr);
  // The children are fetched by index below, so the count is asserted first. Adding or reordering
  // children in the prefab changes what indices 0 and 1 mean.
  ASSERT_GE(star->ChildCount(), 2);
  EXPECT_EQ(star->GetChild(0)->Name(), "StarParent");
  EXPECT_TRUE(star->GetChild(1)->ActiveSelf()) << "the second visual shows until the pickup";
  EXPECT_FALSE(star->Find("StarParticle")->ActiveSelf());

  SceneObject* bubble = Build("Prefabs/BubbleSphere");
  ASSERT_NE(bubble, nullptr);
  ASSERT_GE(bubble->ChildCount(), 1);
  EXPECT_FALSE(bubble->GetChild(0)->ActiveSelf()) << "child 0 shows only while the head is inside";

  SceneObject* character = Build("Prefabs/Character");
  ASSERT_NE(character, nullptr);
  EXPECT_FALSE(character->Find("Body/Head/BubbleParticles")->ActiveSelf());
  EXPECT_FALSE(character->Find("BloodParticles")->ActiveSelf());
  // The head and the body are separate volumes: the head one must not be the body's.
  EXPECT_NE(character->Find("Body/Head")->GetComponent<Collider>(), character->GetComponent<Collider>());
}

// A track path that names no bone is skipped silently at play time, and an event whose method
// no component has only logs: both are content faults that must show up here.
void CheckAnimator(const Animator& a, const std::string& where) {
  // An ASSERT in a helper returns from the helper only. The calling test goes on with its next
  // animator, while the failure still counts.
  ASSERT_NE(a.controller, nullptr) << where << ": animator without a controller";
  const SceneObject& owner = a.GetSceneObject();
  for (const auto& state : a.controller->states) {
    SCOPED_TRACE(where + " state " + std::to_string(state.value) + " \"" + state.name + "\"");
    ASSERT_NE(state.clip, nullptr);
    // Track paths are resolved from the object that carries the animator, not from the prefab's
    // root. An empty path is accepted as the animated object itself.
    for (const auto& track : state.clip->tracks)
      EXPECT_TRUE(track.path.empty() || owner.Find(track.path)) << "track names no bone: " << track.path;
    for (const auto& e : state.clip->events) {
      bool found = false;
      // Searches the components of the animated object alone, so a method with the right name on a
      // child or parent does not count. One component that has it is enough.
      for (auto& c : owner.Components())
        if (const TypeInfo* t = c->Type(); t && t->FindMethod(e.function)) found = true;
      EXPECT_TRUE(found) << "event " << e.function << " names no method of the animated object";
    }
  }
}

// Goes through every prefab in the folder rather than a fixed list, so a new prefab with an
// animator is covered without changing the test.
TEST_F(PrefabsContentTest, AnimationsReachTheirBonesAndCallExistingMethods) {
  int animators = 0;
  for (const std::string& path : AllPrefabs()) {
    SceneObject* root = Build(path);
    if (!root) continue;
    std::vector<Animator*> found;
    root->GetComponentsInChildren(found, true);
    for (Animator* a : found) {
      CheckAnimator(*a, path + ":" + a->GetSceneObject().Name());
      ++animators;
    }
  }
  // Guards against an empty pass: if the search stopped finding animators, no clip would be
  // checked and nothing else here would fail.
  EXPECT_GT(animators, 0);
}

// The values the game sets, controller by controller, and the events the creatures and the
// jump must fire.
TEST_F(PrefabsContentTest, ControllersCoverEveryValueTheGameSets) {
  struct Ctl {
    const char* path;
    const char* parameter;
    // Parameter values, not positions in the state list. They may have gaps: the character uses 12
    // and 15 but nothing between them.
    std::vector<int> values;
    std::vector<std::pair<int, const char*>> events;  // state value -> event it must fire
  };
  // Twelve values, 0 to 11, shared by the store and result characters; the dances checked at the
  // end are 1 to 11.
  std::vector<int> zeroToEleven;
  for (int i = 0; i <= 11; ++i) zeroToEleven.push_back(i);
  const Ctl ctls[] = {
      {"Animations/Character", "AnimationIndex", {0, 1, 6, 7, 8, 9, 10, 11, 12, 15}, {{6, "JumpCompleted"}}},
      {"Animations/Kraken", "AnimationIndex", {0, 1}, {{1, "KrakeAttackComplete"}}},
      {"Animations/PufferFish", "AnimationIndex", {0, 1}, {{1, "PuffeAttack"}}},
      {"Animations/Octopus", "AnimationIndex", {0, 1}, {}},
      {"Animations/StoreCharacter", "AnimatorIndex", zeroToEleven, {}},
      {"Animations/ResultCharacter", "AnimatorIndex", zeroToEleven, {}},
  };
  for (const Ctl& c : ctls) {
    SCOPED_TRACE(c.path);
    auto r = engine.Assets().Get<AnimatorController>(c.path);
    ASSERT_TRUE(r) << r.ErrorMessage();
    const AnimatorController& ctl = *r.Value();
    EXPECT_EQ(ctl.parameter, c.parameter);
    // EXPECT lets one run list every missing value of a controller. The event checks below use
    // ASSERT because they go on to read the state they found.
    for (int v : c.values) EXPECT_NE(ctl.Find(v), nullptr) << "no state for " << v;
    for (auto& [value, function] : c.events) {
      const auto* s = ctl.Find(value);
      ASSERT_NE(s, nullptr);
      ASSERT_FALSE(s->clip->loop) << "an event at the end of a looping clip would repeat";
      // The clip may carry other events as well; one that calls the expected function is enough.
      bool fires = false;
      for (auto& e : s->clip->events) fires |= e.function == function;
      EXPECT_TRUE(fires) << "state " << value << " never calls " << function;
    }
  }

  // The store's dances are eleven different clips, not one clip listed eleven times.
  auto store = engine.Assets().Get<AnimatorController>("Animations/StoreCharacter");
  ASSERT_TRUE(store);
  // Compares clips by address, so two states that share one clip count once: if states 3 and 4
  // used the same clip, the set would hold 10 and the test would fail.
  std::set<const AnimationClip*> dances;
  for (int i = 1; i <= 11; ++i) dances.insert(store.Value()->Find(i)->clip.get());
  EXPECT_EQ(dances.size(), 11u);
}

TEST_F(PrefabsContentTest, EveryCharacterHasItsDressesAndWearsOne) {
  // Four characters with six dresses each make 24 textures, from Character_1_Dress_1 to
  // Character_4_Dress_6. The name pattern is part of the contract.
  for (int c = 1; c <= 4; ++c)
    for (int d = 1; d <= 6; ++d) {
      std::string path = "Textures/Character_" + std::to_string(c) + "_Dress_" + std::to_string(d);
      auto t = engine.Assets().Get<Texture>(path);
      ASSERT_TRUE(t) << t.ErrorMessage();
      EXPECT_GT(t.Value()->width, 0) << path;
    }
  for (const char* p : {"Prefabs/Character", "Prefabs/Character_2", "Prefabs/Character_3", "Prefabs/Character_4",
                        "Prefabs/StoreCharacter_1", "Prefabs/StoreCharacter_2", "Prefabs/StoreCharacter_3",
                        "Prefabs/StoreCharacter_4", "Prefabs/ResultCharacter"}) {
    SCOPED_TRACE(p);
    SceneObject* root = Build(p);
    if (!root) continue;
    auto* skin = root->Find("Stick_Man")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(skin->GetMainTexture(), nullptr);
    // Without parts the loop below would pass with nothing checked.
    ASSERT_FALSE(skin->parts.empty());
    for (const auto& part : skin->parts) EXPECT_TRUE(part.bone.Get()) << "a body part without its bone";
  }
}

}  // namespace
}  // namespace tp
