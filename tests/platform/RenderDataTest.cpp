#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <fstream>
#include <sstream>

#include "RenderTestSupport.h"
#include "platform/assets/Prefab.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SeaBackdrop.h"
#include "platform/render/Screen.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Sprite.h"

namespace tp::test {
namespace {

using RenderTest = WorldTest;

TEST_F(RenderTest, PolylineKeepsItsPositionsAndIgnoresOutOfRangeWrites) {
  auto* line = engine.CreateObject("Line")->AddComponent<LineRenderer>();
  line->SetPositionCount(3);
  line->SetPosition(0, {-5, 1, 2});
  line->SetPosition(2, {-5, 3, 4});
  line->SetPosition(3, {9, 9, 9});  // outside: reported, ignored
  line->SetPosition(-1, {9, 9, 9});
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(line->PositionCount(), 3);
  EXPECT_EQ(line->GetPosition(0), Vec3(-5, 1, 2));
  EXPECT_EQ(line->GetPosition(1), Vec3(0, 0, 0));
  EXPECT_EQ(line->GetPosition(2), Vec3(-5, 3, 4));

  line->SetPositionCount(5);  // growing keeps the points written so far
  EXPECT_EQ(line->GetPosition(2), Vec3(-5, 3, 4));
  line->SetPositionCount(1);
  EXPECT_EQ(line->PositionCount(), 1);
  EXPECT_EQ(line->GetPosition(0), Vec3(-5, 1, 2));

  line->useWorldSpace = false;
  line->GetTransform().SetPosition({1, 0, 0});
  EXPECT_EQ(line->WorldPositions()[0], Vec3(-4, 1, 2));
}

TEST_F(RenderTest, TheScenesBackdropIsTheFirstActiveEnabledOne) {
  EXPECT_EQ(RenderWorld::Get().Backdrop(), nullptr) << "no backdrop unless the scene places one";
  auto* first = engine.CreateObject("First")->AddComponent<SeaBackdrop>();
  auto* second = engine.CreateObject("Second")->AddComponent<SeaBackdrop>();
  EXPECT_EQ(RenderWorld::Get().Backdrop(), first);
  first->SetEnabled(false);
  EXPECT_EQ(RenderWorld::Get().Backdrop(), second);
  second->GetSceneObject().SetActive(false);
  EXPECT_EQ(RenderWorld::Get().Backdrop(), nullptr);
  first->SetEnabled(true);
  engine.Destroy(&first->GetSceneObject());
  engine.Step(0.1f);
  EXPECT_EQ(RenderWorld::Get().Backdrop(), nullptr);
}

TEST_F(RenderTest, BackdropSurfaceFollowsTheNamedObjectAndWaitsForOneThatComesLater) {
  auto* sea = engine.CreateObject("Sea")->AddComponent<SeaBackdrop>();
  sea->surfaceHeight = -2;
  EXPECT_FLOAT_EQ(sea->FollowSurface(engine), -2) << "no name: the height as set";
  sea->surfaceObject = "Surface";
  EXPECT_FLOAT_EQ(sea->FollowSurface(engine), -2) << "nothing of that name yet";
  SceneObject* level = engine.CreateObject("Level");
  SceneObject* surface = engine.CreateObject("Surface", engine.CreateObject("Water", level));
  surface->GetTransform().SetPosition({0, 1.5f, 0});
  for (int i = 0; i < 29; ++i) engine.Step(0.02f);
  EXPECT_FLOAT_EQ(sea->FollowSurface(engine), -2) << "looked for again only every 30 frames";
  engine.Step(0.02f);
  EXPECT_FLOAT_EQ(sea->FollowSurface(engine), 1.5f);
  surface->GetTransform().SetPosition({0, 0.25f, 0});
  EXPECT_FLOAT_EQ(sea->FollowSurface(engine), 0.25f);
  EXPECT_EQ(sea->Surface(), surface);
  engine.Destroy(level);
  engine.Step(0.02f);
  EXPECT_FLOAT_EQ(sea->FollowSurface(engine), 0.25f) << "the last height stays while there is none";
  EXPECT_EQ(sea->Surface(), nullptr);
}

TEST_F(RenderTest, ParticleEffectEmitsWhileActiveAndStopsWhenDeactivated) {
  SceneObject* o = engine.CreateObject("Bubbles");
  o->SetActive(false);
  auto* p = o->AddComponent<ParticleEffect>();
  p->rateOverTime = 20;
  p->startLifetime = 0.5f;
  p->bursts = {{0, 5}};
  p->startSpeed = 2;
  p->spreadAngle = 0;
  p->startColor = {1, 1, 1, 1};
  p->endColor = {1, 1, 1, 0};

  engine.Step(0.1f);
  EXPECT_TRUE(p->Particles().empty());  // inactive: nothing

  o->SetActive(true);
  engine.Step(0.1f);  // the burst and 2 from the rate
  ASSERT_EQ(p->Particles().size(), 7u);
  for (int i = 0; i < 9; ++i) engine.Step(0.1f);  // a steady state: about rate x lifetime alive
  EXPECT_NEAR(static_cast<float>(p->Particles().size()), 10.0f, 2.0f);
  const auto& first = p->Particles().front();
  EXPECT_GT(first.position.y, 0.0f);  // straight up with no spread
  EXPECT_NEAR(first.position.x, 0.0f, 1e-4f);
  EXPECT_LT(p->ColorOf(first).a, 1.0f);  // fades over its life

  o->SetActive(false);
  EXPECT_TRUE(p->Particles().empty());
  engine.Step(0.1f);
  EXPECT_TRUE(p->Particles().empty());
  EXPECT_FALSE(p->IsEmitting());
  auto& listed = RenderWorld::Get().Renderers();
  EXPECT_EQ(std::count(listed.begin(), listed.end(), p), 0);
}

TEST_F(RenderTest, OneShotEffectStopsAfterItsDurationAndLongFramesKeepBursts) {
  auto* p = engine.CreateObject("Confetti")->AddComponent<ParticleEffect>();
  p->loop = false;
  p->duration = 1;
  p->rateOverTime = 0;
  p->startLifetime = 10;
  p->bursts = {{0, 3}, {0.5f, 4}};
  engine.Step(2.0f);  // one long frame crosses both bursts and the end
  EXPECT_EQ(p->Particles().size(), 7u);
  EXPECT_FALSE(p->IsEmitting());
  engine.Step(0.5f);
  EXPECT_EQ(p->Particles().size(), 7u);
}

TEST_F(RenderTest, TexturesLoadFromPngAndSpritesCutThem) {
  const uint8_t pixels[2 * 3 * 4] = {255, 0, 0, 255, 0,   255, 0,   255, 0,  0,  255, 255,
                                     0,   0, 0, 255, 255, 255, 255, 128, 10, 20, 30,  40};
  std::filesystem::create_directories(root / "Textures");
  ASSERT_NE(stbi_write_png((root / "Textures/Dress_1.png").c_str(), 3, 2, 4, pixels, 3 * 4), 0);
  auto t = engine.Assets().Get<Texture>("Textures/Dress_1");
  ASSERT_TRUE(t) << t.ErrorMessage();
  EXPECT_EQ(t.Value()->width, 3);
  EXPECT_EQ(t.Value()->height, 2);
  EXPECT_EQ(std::vector<uint8_t>(t.Value()->pixels.begin(), t.Value()->pixels.end()),
            std::vector<uint8_t>(std::begin(pixels), std::end(pixels)));

  Write("Sprites/Corner.json", R"({"texture": "Textures/Dress_1", "rect": [1, 0, 2, 1]})");
  auto s = engine.Assets().Get<Sprite>("Sprites/Corner");
  ASSERT_TRUE(s) << s.ErrorMessage();
  EXPECT_EQ(s.Value()->UvRect(), Vec4(1.0f / 3, 0, 2.0f / 3, 0.5f));

  Write("Textures/Broken.png", "not a png");
  Write("Sprites/Outside.json", R"({"texture": "Textures/Dress_1", "rect": [2, 0, 2, 1]})");
  auto broken = engine.Assets().Get<Texture>("Textures/Broken");
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.ErrorMessage().find("Broken.png"), std::string::npos);
  EXPECT_FALSE(engine.Assets().Get<Sprite>("Sprites/Outside"));
  EXPECT_FALSE(engine.Assets().Get<Texture>("Textures/Missing"));
}

// Decoding when first used (the browser's start): the size is known at load, the pixels are
// the eager decode's, a header that is not a picture still fails the load, and a picture whose
// data is broken past its header is reported when used and then has no pixels.
TEST_F(RenderTest, PicturesDecodedWhenUsedMatchTheEagerDecode) {
  const uint8_t pixels[2 * 3 * 4] = {255, 0, 0, 255, 0,   255, 0,   255, 0,  0,  255, 255,
                                     0,   0, 0, 255, 255, 255, 255, 128, 10, 20, 30,  40};
  std::filesystem::create_directories(root / "Textures");
  ASSERT_NE(stbi_write_png((root / "Textures/Dress_1.png").c_str(), 3, 2, 4, pixels, 3 * 4), 0);
  std::ifstream in(root / "Textures/Dress_1.png", std::ios::binary);
  const std::string png((std::istreambuf_iterator<char>(in)), {});
  auto eager = Texture::Decode(png, "Dress_1.png");
  ASSERT_TRUE(eager) << eager.ErrorMessage();
  struct Reset {
    ~Reset() { Texture::decodeWhenUsed = false; }
  } reset;
  Texture::decodeWhenUsed = true;
  auto t = engine.Assets().Get<Texture>("Textures/Dress_1");
  ASSERT_TRUE(t) << t.ErrorMessage();
  EXPECT_EQ(t.Value()->width, 3);
  EXPECT_EQ(t.Value()->height, 2);
  EXPECT_TRUE(t.Value()->pixels.empty());
  Write("Sprites/Corner.json", R"({"texture": "Textures/Dress_1", "rect": [1, 0, 2, 1]})");
  EXPECT_TRUE(engine.Assets().Get<Sprite>("Sprites/Corner"));
  // The idle-time decoder takes what waits, then has nothing left.
  EXPECT_TRUE(Texture::DecodeOneWaiting());
  EXPECT_EQ(t.Value()->pixels, eager.Value()->pixels);
  EXPECT_FALSE(Texture::DecodeOneWaiting());
  EXPECT_TRUE(t.Value()->DecodePixels());
  EXPECT_EQ(t.Value()->pixels, eager.Value()->pixels);
  EXPECT_TRUE(t.Value()->DecodePixels());  // once decoded, stays
  EXPECT_EQ(t.Value()->pixels, eager.Value()->pixels);

  EXPECT_FALSE(Texture::Decode("not a png", "Broken.png"));
  std::string cut = png.substr(0, 40);  // the header and size, no image data
  auto damaged = Texture::Decode(cut, "Cut.png");
  ASSERT_TRUE(damaged) << damaged.ErrorMessage();
  EXPECT_FALSE(damaged.Value()->DecodePixels());
  EXPECT_NE(errors.size(), 0u);
  EXPECT_TRUE(damaged.Value()->pixels.empty());
}

TEST_F(RenderTest, APreloadedSceneLoadsAsBeforeAndBrokenFilesStillSaySo) {
  const uint8_t pixels[4] = {1, 2, 3, 255};
  std::filesystem::create_directories(root / "Textures");
  ASSERT_NE(stbi_write_png((root / "Textures/Dress_1.png").c_str(), 1, 1, 4, pixels, 4), 0);
  ASSERT_NE(stbi_write_png((root / "Textures/Mine.png").c_str(), 1, 1, 4, pixels, 4), 0);
  Write("Textures/Broken.png", "not a png");
  Write("Scenes/Start.json", R"({"name": "Start", "children": [{"prefab": "Prefabs/Nested"}, {"prefab": "Prefabs/Bad"}],
    "components": [{"type": "Image", "fields": {"sprite": "Textures/Dress_1", "other": "Textures/Broken"}}]})");
  Write("Prefabs/Nested.json",
        R"({"name": "Nested", "components": [{"type": "Image", "fields": {"sprite": "Textures/Mine"}}]})");
  Write("Prefabs/Bad.json", "{ not json");
  AssetDatabase& db = engine.Assets();
  InstallRenderAssetLoaders(db);
  db.Preload("Scenes/Start");
  ASSERT_TRUE(db.LoadPrefabJson("Scenes/Start"));  // waits for the worker
  ASSERT_TRUE(db.LoadPrefabJson("Prefabs/Nested"));
  // The decoded picture was kept: it loads even with its file gone.
  std::filesystem::remove(root / "Textures/Dress_1.png");
  auto t = db.Get<Texture>("Textures/Dress_1");
  ASSERT_TRUE(t) << t.ErrorMessage();
  EXPECT_EQ(t.Value()->path, "Textures/Dress_1");
  EXPECT_EQ(t.Value()->pixels, std::vector<uint8_t>(std::begin(pixels), std::end(pixels)));
  // What failed on the worker fails again when asked for, with its message.
  auto broken = db.Get<Texture>("Textures/Broken");
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.ErrorMessage().find("Broken.png"), std::string::npos);
  auto bad = db.LoadPrefabJson("Prefabs/Bad");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.ErrorMessage().find("Bad.json: not a valid JSON object"), std::string::npos);
  // An asset put in code wins over a preloaded one.
  db.Preload("Prefabs/Nested");
  db.Put(typeid(Texture), "Textures/Mine", Texture::Solid(2, 2, 9, 9, 9));
  auto mine = db.Get<Texture>("Textures/Mine");
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine.Value()->width, 2);
}

// Prefab files are read without their indentation and comments: whatever the layout, the
// document is the one the parser makes of the file as written, and a broken file stays broken.
TEST_F(RenderTest, PrefabFilesReadAsWrittenWhateverTheirLayout) {
  const char* cases[] = {
      "{\n \"a\": [\n  1,\n  -2.5e3\n ],\r\n\t\"b\": {\"c\": true}\n}\n",
      "{\"name\": \"two  spaces\\\" and \\\\\", \"x\" : null}",
      "// a note first\n{\"a\": 1, // after a value\n \"b\": /* inside */ 2}",
      "{\"a\": \"slashes // and /* in */ a string\"}",
      "{\"a\": [1 2]}",        // two numbers with only a gap between them
      "{\"a\": tru e}",        // a word broken by a gap
      "{\"a\": 1 /* x */ 2}",  // two numbers with only a comment between them
      "{\"a\": 1} /* never closed",
      "{\"a\": \"never closed",
      "{\"a\": 1 / 2}",
      "   ",
  };
  AssetDatabase& db = engine.Assets();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "Prefabs/Layout" + std::to_string(i);
    Write(name + ".json", cases[i]);
    auto expected = nlohmann::json::parse(cases[i], nullptr, false, true);
    auto read = db.LoadPrefabJson(name);
    if (expected.is_discarded() || !expected.is_object()) {
      EXPECT_FALSE(read) << cases[i];
    } else {
      ASSERT_TRUE(read) << cases[i] << ": " << read.ErrorMessage();
      EXPECT_EQ(*read.Value(), expected) << cases[i];
    }
  }
}

TEST_F(RenderTest, ShippedSceneReadsAsWritten) {
  engine.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
  std::ifstream in(std::string(TIDEPATH_TEST_ASSETS) + "/Scenes/Main.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  auto read = engine.Assets().LoadPrefabJson("Scenes/Main");
  ASSERT_TRUE(read) << read.ErrorMessage();
  EXPECT_EQ(*read.Value(), nlohmann::json::parse(text.str(), nullptr, false, true));
}

// The browser's packed assets are listed once; every answer is the one the file system gives.
TEST_F(RenderTest, AListedAssetFolderFindsWhatTheFileSystemFinds) {
  const std::filesystem::path shipped = TIDEPATH_TEST_ASSETS;
  AssetDatabase asked, listed;
  asked.SetRoot(shipped.string());
  listed.SetRoot(shipped.string());
  listed.ListUnchangingRoot();
  std::vector<std::string> names = {"Scenes/Main",           "Scenes",           "Nope/Nothing", "", "/etc/passwd",
                                    "../assets/Scenes/Main", "Scenes/Main.json", "Sprites//Coin"};
  for (const auto& e : std::filesystem::recursive_directory_iterator(shipped)) {
    std::filesystem::path rel = e.path().lexically_relative(shipped);
    names.push_back(rel.generic_string());
    names.push_back(rel.replace_extension().generic_string());
  }
  const std::vector<std::vector<std::string>> kinds = {
      {".json"}, {".png", ".jpg", ".tga"}, {".wav"}, {".xml", ".json", ".txt"}, {""}};
  size_t found = 0;
  for (const std::string& n : names)
    for (const auto& exts : kinds) {
      auto a = asked.Resolve(n, exts);
      EXPECT_EQ(a, listed.Resolve(n, exts)) << n << " with " << exts.front();
      found += a.has_value();
    }
  EXPECT_GT(found, names.size() / 2) << "most shipped files are found";

  // A folder that changes is asked again: a new root forgets the list.
  listed.SetRoot(root.string());
  Write("Prefabs/Late.json", "{}");
  EXPECT_TRUE(listed.Resolve("Prefabs/Late", {".json"}));
}

TEST_F(RenderTest, WholeFilesAreReadAndWhatIsNoFileIsNot) {
  Write("a.bin", std::string("x\0y", 3) + std::string(200000, 'z'));
  Write("empty.txt", "");
  auto a = AssetDatabase::ReadFileBytes((root / "a.bin").string());
  ASSERT_TRUE(a);
  EXPECT_EQ(*a, std::string("x\0y", 3) + std::string(200000, 'z'));
  EXPECT_EQ(AssetDatabase::ReadFileBytes((root / "empty.txt").string()), std::string());
  EXPECT_FALSE(AssetDatabase::ReadFileBytes((root / "missing.txt").string()));
  EXPECT_FALSE(AssetDatabase::ReadFileBytes(root.string())) << "a folder is not a file";
}

TEST_F(RenderTest, AnUnchangingFileReaderIsAskedFirstAndWhatItLacksIsReadFromDisk) {
  Write("a.json", "{\"on\": \"disk\"}");
  Write("b.json", "{\"only\": \"disk\"}");
  static std::string wanted;
  wanted = (root / "a.json").string();
  AssetDatabase::readUnchangingFile = [](const std::string& file) -> std::optional<std::string> {
    if (file == wanted) return std::string("{\"in\": \"memory\"}");
    return std::nullopt;
  };
  const auto a = AssetDatabase::ReadFileBytes((root / "a.json").string());
  const auto b = AssetDatabase::ReadFileBytes((root / "b.json").string());
  const auto missing = AssetDatabase::ReadFileBytes((root / "missing.json").string());
  AssetDatabase::readUnchangingFile = nullptr;
  EXPECT_EQ(a, std::string("{\"in\": \"memory\"}"));
  EXPECT_EQ(b, std::string("{\"only\": \"disk\"}"));
  EXPECT_FALSE(missing);
  EXPECT_EQ(AssetDatabase::ReadFileBytes((root / "a.json").string()), std::string("{\"on\": \"disk\"}"));
}

TEST_F(RenderTest, ChangingOneRenderersMaterialLeavesTheSharedOneAlone) {
  auto shared = std::make_shared<Material>();
  shared->color = {0, 0, 1, 1};
  auto* a = engine.CreateObject("Stick_Man")->AddComponent<SkinnedMeshRenderer>();
  auto* b = engine.CreateObject("Stick_Man")->AddComponent<SkinnedMeshRenderer>();
  a->sharedMaterial = b->sharedMaterial = shared;
  auto dress = Texture::Solid(2, 2, 200, 10, 10);
  a->GetMaterial().mainTexture = dress;
  EXPECT_EQ(a->DrawMaterial().mainTexture, dress);
  EXPECT_EQ(a->DrawMaterial().color, (Color{0, 0, 1, 1}));  // copied from the shared one
  EXPECT_EQ(b->DrawMaterial().mainTexture, nullptr);
  EXPECT_EQ(shared->mainTexture, nullptr);
}

TEST_F(RenderTest, PrefabRenderersLoadShapesPartsAndReportBadValues) {
  Write("Prefabs/Player.json", R"({"name": "Player", "children": [
      {"name": "Hips", "children": [{"name": "Head"}]},
      {"name": "Stick_Man", "components": [{"type": "SkinnedMeshRenderer", "fields": {
          "color": [1, 0.5, 0.5], "parts": [{"bone": {"ref": "Hips/Head"}, "shape": "sphere", "offset": [0, 0.2, 0]}]}}]},
      {"name": "Ball", "components": [{"type": "MeshRenderer", "fields": {"shape": "cone"}}]}]})");
  auto o = Prefabs::Instantiate("Prefabs/Player");
  ASSERT_TRUE(o) << o.ErrorMessage();
  auto* skin = o.Value()->Find("Stick_Man")->GetComponent<SkinnedMeshRenderer>();
  ASSERT_EQ(skin->parts.size(), 1u);
  EXPECT_EQ(skin->parts[0].bone.Get(), &o.Value()->Find("Hips/Head")->GetTransform());
  o.Value()->Find("Hips")->GetTransform().SetPosition({0, 1, 0});
  EXPECT_NEAR(skin->PartMatrix(skin->parts[0])[3].y, 1.2f, 1e-5f);  // follows its bone
  EXPECT_EQ(skin->GetColor(), (Color{1, 0.5f, 0.5f, 1}));
  EXPECT_EQ(o.Value()->Find("Ball")->GetComponent<MeshRenderer>()->shape, MeshShape::Cone);
  EXPECT_EQ(RenderWorld::Get().Renderers().size(), 2u);

  Write("Prefabs/Bad.json",
        R"({"name": "Bad", "components": [{"type": "MeshRenderer", "fields": {"shape": "donut"}}]})");
  auto errs = Prefabs::Validate("Prefabs/Bad");
  ASSERT_EQ(errs.size(), 1u);
  EXPECT_NE(errs[0].find("shape"), std::string::npos) << errs[0];
}

TEST_F(RenderTest, ScreenReadsTheDevicesScreen) {
  engine.GetDevices().screen = {1280, 720};
  EXPECT_EQ(Screen::Width(), 1280);
  EXPECT_EQ(Screen::Height(), 720);
}

}  // namespace
}  // namespace tp::test
