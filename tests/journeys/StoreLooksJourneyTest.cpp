// What the store and the start screen's power counters look like to a player, in a window.
#include "JourneySupport.h"
#include "ui/PowerUnlockRule.h"

namespace tp::journey {
namespace {

constexpr const char* kStore = "Canvas/Screens/StoreScreen/";
constexpr const char* kDress2 = "Canvas/Screens/StoreScreen/List/DressPanel/ScrollPanel_Dress/MainContent/Dress_2";

// A rectangle of pixels, bottom-left origin as the game's screen points.
struct PixelBox {
  int x0, y0, x1, y1;
};

// Pixels inside `box` within `tolerance` of `rgb` in every channel.
int CountColour(const RgbaImage& image, PixelBox box, std::array<int, 3> rgb, int tolerance) {
  int n = 0;
  for (int y = std::max(box.y0, 0); y < std::min(box.y1, image.height); ++y)
    for (int x = std::max(box.x0, 0); x < std::min(box.x1, image.width); ++x) {
      const uint8_t* p = &image.pixels[(static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4];
      bool near = true;
      for (int c = 0; c < 3; ++c) near = near && std::abs(p[c] - rgb[c]) <= tolerance;
      n += near ? 1 : 0;
    }
  return n;
}

// The mean brightness (0..255) of the pixels inside an interface element.
float Brightness(const RgbaImage& image, const ScreenRect& r) {
  double sum = 0;
  int n = 0;
  for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y) && y < image.height; ++y)
    for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x) && x < image.width; ++x) {
      if (x < 0 || y < 0) continue;
      const uint8_t* p = &image.pixels[(static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4];
      sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      ++n;
    }
  return n ? static_cast<float>(sum / n) : 0.0f;
}

constexpr const char* kPowers = "Canvas/Screens/StartScreen/Powers/Power_";
constexpr const char* kPowerRows = "Canvas/Screens/StoreScreen/List/PowerPanel/ScrollPanel_Power/MainContent/Power_";

// The mean colour of an interface element's pixels.
std::array<float, 3> MeanColour(const RgbaImage& image, const ScreenRect& r) {
  std::array<double, 3> sum{};
  int n = 0;
  for (int y = std::max(0, static_cast<int>(r.min.y)); y < static_cast<int>(r.max.y) && y < image.height; ++y)
    for (int x = std::max(0, static_cast<int>(r.min.x)); x < static_cast<int>(r.max.x) && x < image.width; ++x) {
      const uint8_t* p = &image.pixels[(static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4];
      for (int c = 0; c < 3; ++c) sum[c] += p[c];
      ++n;
    }
  std::array<float, 3> mean{};
  for (int c = 0; c < 3; ++c) mean[c] = n ? static_cast<float>(sum[c] / n) : 0.0f;
  return mean;
}
float Distance(std::array<float, 3> a, std::array<float, 3> b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

constexpr const char* kDressRows = "Canvas/Screens/StoreScreen/List/DressPanel/ScrollPanel_Dress/MainContent/Dress_";

class StoreLooks : public Journey {
 protected:
  // A player on level 4 (the first two powers open), holding two of the first power and
  // one of the second, with coins saved; the game launched again on that save, in a window.
  void LaunchOnLevelFourWithPowers(int coins) {
    Launch();
    if (HasFatalFailure()) return;
    UserProfile* p = UserProfile::Instance();
    while (UserProfile::UserCurrentLevel() < 4) p->UpdateCurrentLevel();
    PowerUnlockRule::Apply();
    p->SetPowerCount(1, 2);
    p->SetPowerCount(2, 1);
    UserProfile::AddCoins(coins);
    Launch(PlayMode::Path, true, 540, 960);
  }
  ScreenRect RectOf(const std::string& path) {
    SceneObject* o = Find(path);
    auto* r = o ? o->GetComponent<RectTransform>() : nullptr;
    return r ? r->GetScreenRect() : ScreenRect{};
  }
  PixelBox PreviewBox() {
    SceneObject* o = Find("StorePreviewStage/PreviewCamera");
    auto* cam = o ? o->GetComponent<Camera>() : nullptr;
    EXPECT_NE(cam, nullptr);
    if (!cam) return {};
    const Vec4 r = cam->PixelRect();
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.z), static_cast<int>(r.y + r.w)};
  }
};

// The character preview is a 3D view drawn over the store's panels; a dialog opened over the
// store must still lie over it, dimming it like the rest of the store.
TEST_F(StoreLooks, TheNotEnoughCoinsBoxLiesOverTheCharacterPreview) {
  Launch(PlayMode::Path, true, 540, 960);
  if (HasFatalFailure()) return;
  TapOn("Canvas/Screens/StartScreen/Button_Store");
  ASSERT_TRUE(Showing("StoreScreen"));
  const PixelBox preview = PreviewBox();
  // The preview's own sky (#BFE3F2) fills most of its window before anything is opened.
  const std::array<int, 3> sky{0xBF, 0xE3, 0xF2};
  const int area = (preview.x1 - preview.x0) * (preview.y1 - preview.y0);
  ASSERT_GT(CountColour(Picture("store"), preview, sky, 6), area / 2);

  TapOn(kDress2);
  ASSERT_TRUE(WaitFor([&] { return CanTouch(std::string(kStore) + "Button_BuyItem"); }, 1));
  TapOn(std::string(kStore) + "Button_BuyItem");
  ASSERT_TRUE(CanTouch(std::string(kStore) + "NotEnoughCoinPopup/Panel/Button_Ok"));
  const ScreenRect panel =
      Find(std::string(kStore) + "NotEnoughCoinPopup/Panel")->GetComponent<RectTransform>()->GetScreenRect();
  ASSERT_GT(panel.max.y, static_cast<float>(preview.y0)) << "the box does not reach the preview at this size";
  const RgbaImage shown = Picture("store-not-enough-coins");
  ASSERT_EQ(shown.width, 540);
  // Neither the box nor the dimming around it leaves the preview's undimmed sky showing.
  EXPECT_EQ(CountColour(shown, preview, sky, 6), 0);

  TapOn(std::string(kStore) + "NotEnoughCoinPopup/Panel/Button_Ok");
  EXPECT_FALSE(Visible(std::string(kStore) + "NotEnoughCoinPopup"));
  EXPECT_GT(CountColour(Picture(), preview, sky, 6), area / 2);
}

// On the start screen a picked power must look lit, not darker than the others, so the
// player can tell what the next level will spend; a locked one says when it opens.
TEST_F(StoreLooks, APickedPowerIsLitAndALockedOneSaysAtWhichLevelItOpens) {
  LaunchOnLevelFourWithPowers(0);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Showing("StartScreen"));
  EXPECT_EQ(TextOf(std::string(kPowers) + "1/Count"), "2");
  EXPECT_EQ(TextOf(std::string(kPowers) + "2/Count"), "1");
  struct Locked {
    int power;
    const char* says;
  };
  for (const Locked& l : {Locked{3, "Opens at level 6"}, Locked{4, "Opens at level 8"}}) {
    const std::string tile = kPowers + std::to_string(l.power);
    EXPECT_TRUE(Visible(tile + "/Unlock")) << l.power;
    EXPECT_EQ(TextOf(tile + "/Unlock"), l.says);
    EXPECT_FALSE(Visible(tile + "/Count")) << l.power;
  }
  for (int open : {1, 2}) EXPECT_FALSE(Visible(kPowers + std::to_string(open) + "/Unlock")) << open;

  const ScreenRect first = RectOf(std::string(kPowers) + "1"), second = RectOf(std::string(kPowers) + "2");
  const RgbaImage before = Picture("powers-none-picked");
  EXPECT_NEAR(Brightness(before, first), Brightness(before, second), 4);

  TapOn(std::string(kPowers) + "1");
  const RgbaImage picked = Picture("powers-first-picked");
  EXPECT_GT(Brightness(picked, first), Brightness(picked, second) * 1.5f)
      << "picked " << Brightness(picked, first) << ", not picked " << Brightness(picked, second);
  EXPECT_EQ(SpriteOf(std::string(kPowers) + "1"), "Sprites/PowerPicked");

  TapOn(std::string(kPowers) + "1");
  const RgbaImage off = Picture();
  EXPECT_NEAR(Brightness(off, first), Brightness(off, second), 4) << "a power picked off still looks picked";
}

// The store's power rows say how many of each the player holds, and a purchase counts up.
TEST_F(StoreLooks, ThePowerRowsSayHowManyThePlayerHolds) {
  LaunchOnLevelFourWithPowers(1000);
  if (HasFatalFailure()) return;
  TapOn("Canvas/Screens/StartScreen/Button_Store");
  TapOn(std::string(kStore) + "Tabs/Button_PowerTab");
  ASSERT_TRUE(Visible(std::string(kPowerRows) + "1"));
  struct Row {
    int power;
    const char* says;
  };
  for (const Row& r :
       {Row{1, "You have 2"}, Row{2, "You have 1"}, Row{3, "Opens at level 6"}, Row{4, "Opens at level 8"}}) {
    const std::string held = kPowerRows + std::to_string(r.power) + "/Text_Held";
    EXPECT_TRUE(Visible(held)) << r.power;
    EXPECT_EQ(TextOf(held), r.says);
  }
  Picture("store-powers-held");
  TapOn(std::string(kPowerRows) + "2");
  ASSERT_TRUE(WaitFor([&] { return CanTouch(std::string(kStore) + "Button_BuyItem"); }, 1));
  TapOn(std::string(kStore) + "Button_BuyItem");
  EXPECT_EQ(TextOf(std::string(kPowerRows) + "2/Text_Held"), "You have 2");
  TapOn(std::string(kStore) + "Header/Button_Close");
  ASSERT_TRUE(Showing("StartScreen"));
  EXPECT_EQ(TextOf(std::string(kPowers) + "2/Count"), "2");
}

// Each dress row shows the dress it sells, as the previewed character would wear it, and
// every item in the store has a name of its own.
TEST_F(StoreLooks, EveryDressRowShowsItsDressAndNoTwoItemsShareAName) {
  Launch(PlayMode::Path, true, 540, 960);
  if (HasFatalFailure()) return;
  TapOn("Canvas/Screens/StartScreen/Button_Store");
  ASSERT_TRUE(Showing("StoreScreen"));
  const RgbaImage shown = Picture("store-dresses");
  std::vector<std::array<float, 3>> pictures;
  for (int n = 1; n <= 6; ++n) {
    const std::string row = kDressRows + std::to_string(n);
    ASSERT_TRUE(Visible(row + "/Image_Item")) << "dress " << n << " has no picture";
    EXPECT_EQ(SpriteOf(row + "/Image_Item"), "Textures/Character_1_Dress_" + std::to_string(n));
    const ScreenRect picture = RectOf(row + "/Image_Item");
    ASSERT_GT(picture.Size().x, 40) << "dress " << n << "'s picture is too small to see";
    // Not the row's plain white: the dress's colours show through.
    const std::array<float, 3> colour = MeanColour(shown, picture);
    EXPECT_GT(Distance(colour, {255, 255, 255}), 40) << "dress " << n << " shows no picture on the screen";
    for (size_t other = 0; other < pictures.size(); ++other)
      EXPECT_GT(Distance(colour, pictures[other]), 8) << "dresses " << other + 1 << " and " << n << " look alike";
    pictures.push_back(colour);
  }

  // The pictures follow the character being looked at.
  TapOn(std::string(kStore) + "Tabs/Button_CharacterTab");
  TapOn("Canvas/Screens/StoreScreen/List/CharacterPanel/ScrollPanel_Character/MainContent/Character_2");
  TapOn(std::string(kStore) + "Tabs/Button_DressTab");
  for (int n = 1; n <= 6; ++n)
    EXPECT_EQ(SpriteOf(kDressRows + std::to_string(n) + "/Image_Item"),
              "Textures/Character_2_Dress_" + std::to_string(n));
  Picture("store-dresses-character-2");

  struct List {
    const char* path;
    const char* prefix;
    int rows;
  };
  std::map<std::string, std::string> named;
  for (const List& l : {List{"DressPanel/ScrollPanel_Dress/MainContent/", "Dress_", 6},
                        List{"AnimationPanel/ScrollPanel_Animation/MainContent/", "Animation_", 11},
                        List{"CharacterPanel/ScrollPanel_Character/MainContent/", "Character_", 4}}) {
    for (int n = 1; n <= l.rows; ++n) {
      const std::string row = std::string(l.prefix) + std::to_string(n);
      const std::string name = TextOf(std::string(kStore) + "List/" + l.path + row + "/Name");
      EXPECT_FALSE(name.empty()) << row;
      auto [at, fresh] = named.emplace(name, row);
      EXPECT_TRUE(fresh) << row << " and " << at->second << " are both called " << name;
    }
  }
}

}  // namespace
}  // namespace tp::journey
