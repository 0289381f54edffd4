// What the store and the start screen's power counters look like to a player, in a window.
#include "JourneySupport.h"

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

class StoreLooks : public Journey {
 protected:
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

}  // namespace
}  // namespace tp::journey
