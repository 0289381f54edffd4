/*
 * Loads prefabs from JSON files written by the tests and checks that collider, mover and camera
 * fields, layer names and layer masks arrive as the right values or as errors that say what was
 * wrong. The fixture registers layers and component types first, then points the asset database at
 * a temporary folder holding the files. Separate tests check the layer table itself: which names
 * exist at the start, and which registrations it refuses.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Engine.h"
#include "TestLayers.h"
#include "platform/core/Layers.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace tp {
namespace {

// Collider, mover and camera fields as a level file writes them.
class PhysicsPrefab : public ::testing::Test {
 protected:
  Engine engine{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform{engine};
  std::filesystem::path dir;

  void SetUp() override {
    // Files refer to layers and component types by name, so these registrations have to come
    // before a prefab is loaded.
    test::TestLayers::Register();
    Physics::RegisterTypes();
    Camera::Register();
    // A writable array and not a string literal, because mkdtemp replaces the X characters in
    // place with the name it made.
    char tmpl[] = "/tmp/tidepath-physics-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    std::filesystem::create_directories(dir / "Prefabs");
    // Paths such as "Prefabs/Piece" are looked up below this root, with the .json ending left out.
    engine.Assets().SetRoot(dir.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const char* name, const char* json) { std::ofstream(dir / "Prefabs" / name) << json; }
};

TEST_F(PhysicsPrefab, FieldsLoadFromTheFile) {
  // The children sit on different objects, so loading also has to build the hierarchy that Find
  // walks below.
  Write("Piece.json", R"({
    "name": "Piece", "layer": "Test Pieces",
    "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "size": [2, 3, 4]}}],
    "children": [
      {"name": "Body", "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.2, "height": 1.5, "direction": 2}},
        {"type": "CharacterMover", "fields": {"center": [0, 0.5, 0], "radius": 0.3, "collisionMask": ["Test Walls", "Default"]}}]},
      {"name": "MainCamera_UI", "components": [{"type": "Camera", "fields": {
        "orthographic": true, "orthographicSize": 7, "fieldOfView": 40, "nearClipPlane": 1, "farClipPlane": 50,
        "depth": 2, "cullingMask": ["UI"], "clearFlags": 1, "backgroundColor": [0, 0, 0, 0],
        "rect": [0, 0, 0.5, 1], "isMain": true}}]}
    ]})");
  auto r = Prefabs::Instantiate("Prefabs/Piece");
  ASSERT_TRUE(r) << r.ErrorMessage();
  SceneObject* piece = r.Value();
  auto* box = piece->GetComponent<BoxCollider>();
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(box->center, Vec3(0, 1, 0));
  EXPECT_EQ(box->size, Vec3(2, 3, 4));
  // The collider takes its layer from the object it is on, which got it from the layer name in the
  // file.
  EXPECT_EQ(box->Layer(), test::TestLayers::Pieces);
  auto* capsule = piece->Find("Body")->GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule->direction, 2);
  EXPECT_FLOAT_EQ(capsule->height, 1.5f);
  auto* mover = piece->Find("Body")->GetComponent<CharacterMover>();
  EXPECT_EQ(mover->center, Vec3(0, 0.5f, 0));
  // A list of names becomes one bit per layer, joined with or, so the order in the file does not
  // matter.
  EXPECT_EQ(mover->collisionMask.value, (1u << test::TestLayers::Walls) | (1u << Layers::Default));
  auto* cam = piece->Find("MainCamera_UI")->GetComponent<Camera>();
  EXPECT_TRUE(cam->orthographic);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 7);
  EXPECT_EQ(cam->cullingMask.value, 1u << Layers::UI);
  // The file gives this one as the number 1, not as a name.
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::DepthOnly);
  EXPECT_EQ(cam->rect, Vec4(0, 0, 0.5f, 1));
  // Setting isMain in the file is enough to make the loaded camera the main one.
  EXPECT_EQ(Camera::Main(), cam);
  // The loaded trigger takes part in ray casts on its layer at once.
  RaycastHit hit;
  // The box is centred at y = 1 and 2 wide in x, so a ray from x = -10 along +x meets its near
  // face at x = -1. No step is run in between.
  ASSERT_TRUE(Physics::Raycast({-10, 1, 0}, {1, 0, 0}, hit, Physics::Infinity, 1u << test::TestLayers::Pieces));
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.point.x, -1, 1e-5f);
}

// Layer names: the engine's own four are always there; the rest are the program's.
TEST(LayerNames, TheEnginesOwnAreThereAndOthersOnlyOnceRegistered) {
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(Layers::NameToLayer("Water"), 4);
  EXPECT_EQ(Layers::NameToLayer("UI"), 5);
  EXPECT_EQ(Layers::NameToLayer("Test Sand"), std::nullopt);
  // An index without a name still gives a usable text made from its number.
  EXPECT_EQ(Layers::LayerToName(23), "Layer 23");
  ASSERT_TRUE(Layers::Register("Test Sand", 23));
  EXPECT_EQ(Layers::NameToLayer("Test Sand"), 23);
  EXPECT_EQ(Layers::LayerToName(23), "Test Sand");
  // "Nowhere" is not registered and adds no bit; the mask is bit 23 and bit 5, which is 8388640.
  EXPECT_EQ(Layers::Mask({"Test Sand", "UI", "Nowhere"}), (1u << 23) | (1u << Layers::UI));
}

// One attempt to register a layer after "Test Rock" has taken index 24, and whether it should
// succeed.
struct LayerClash {
  const char* name;
  const char* layer;
  int index;
  bool accepted;
};

// A name and an index belong together: repeating the same pair is fine, while reusing either half
// with another partner is refused. Valid indexes run from 0 to 31, so -1 and 32 fall just outside.
const LayerClash kLayerClashes[] = {
    {"SamePairAgain", "Test Rock", 24, true},
    {"NameOnAnotherIndex", "Test Rock", 25, false},
    {"IndexUnderAnotherName", "Test Stone", 24, false},
    {"EnginesOwnIndex", "Test Stone", Layers::UI, false},
    {"EnginesOwnName", "Water", 26, false},
    {"Negative", "Test Stone", -1, false},
    {"PastTheLast", "Test Stone", 32, false},
    {"EmptyName", "", 27, false},
};

class LayerRegistration : public ::testing::TestWithParam<LayerClash> {};

TEST_P(LayerRegistration, RefusesClashesAndChangesNothing) {
  // Succeeds in every case of the suite, because registering the same pair again is accepted.
  ASSERT_TRUE(Layers::Register("Test Rock", 24));
  const LayerClash& c = GetParam();
  EXPECT_EQ(Layers::Register(c.layer, c.index), c.accepted);
  // Whatever the attempt was, the pairs that existed before it must still resolve both ways.
  EXPECT_EQ(Layers::NameToLayer("Test Rock"), 24);
  EXPECT_EQ(Layers::LayerToName(24), "Test Rock");
  EXPECT_EQ(Layers::NameToLayer("Water"), Layers::Water);
  EXPECT_EQ(Layers::LayerToName(Layers::UI), "UI");
  // "Water" and "Test Rock" are skipped because they keep their earlier index after a refusal; the
  // other refused names must stay unknown.
  if (!c.accepted && std::string(c.layer) != "Water" && std::string(c.layer) != "Test Rock") {
    EXPECT_EQ(Layers::NameToLayer(c.layer), std::nullopt);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerRegistration, ::testing::ValuesIn(kLayerClashes),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsPrefab, AnUnregisteredLayerNameIsAnErrorThatNamesIt) {
  Write("Rock.json", R"({"name": "Rock", "layer": "Test Gravel", "components": []})");
  auto r = Prefabs::Instantiate("Prefabs/Rock");
  ASSERT_FALSE(r);
  // The load must fail and quote the name, not fall back to some default layer.
  EXPECT_NE(r.ErrorMessage().find("unknown layer \"Test Gravel\""), std::string::npos) << r.ErrorMessage();
}

// A cullingMask value as raw JSON text, and a part of the message it must lead to.
struct BadMask {
  const char* name;
  const char* value;
  const char* message;
};

// One bad name spoils the whole list even beside a known one. A single string is refused although
// it names a real layer, and a negative number is refused for its range.
const BadMask kBadMasks[] = {
    {"UnknownLayer", R"(["Default", "Watr"])", "unknown layer \"Watr\""},
    {"NotAList", R"("UI")", "expected a layer mask"},
    {"OutOfRange", "-2", "layer mask out of range"},
};

class PhysicsPrefabBadMask : public PhysicsPrefab, public ::testing::WithParamInterface<BadMask> {};

TEST_P(PhysicsPrefabBadMask, IsAnErrorThatNamesTheFieldAndTheValue) {
  // The value is pasted in without added quotes, so a row can supply a list, a string or a number.
  std::string json = std::string(R"({"name": "Cam", "components": [{"type": "Camera", "fields": {"cullingMask": )") +
                     GetParam().value + "}}]}";
  Write("Cam.json", json.c_str());
  auto r = Prefabs::Instantiate("Prefabs/Cam");
  ASSERT_FALSE(r);
  // The component and field are needed in the message as well as the reason, so the faulty place
  // in a level file can be found.
  EXPECT_NE(r.ErrorMessage().find("Camera.cullingMask"), std::string::npos) << r.ErrorMessage();
  EXPECT_NE(r.ErrorMessage().find(GetParam().message), std::string::npos) << r.ErrorMessage();
}

INSTANTIATE_TEST_SUITE_P(Values, PhysicsPrefabBadMask, ::testing::ValuesIn(kBadMasks),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tp
