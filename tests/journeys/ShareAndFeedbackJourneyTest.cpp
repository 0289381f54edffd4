// Share on the level-complete screen and Send feedback in the settings, as a desktop player
// meets them: the game says in a notice what it did, and opens nothing over its window.
#include <sys/stat.h>

#include <fstream>

#include "JourneySupport.h"
#include "platform/sdl/DesktopShareSheet.h"
#include "services/BuildSettings.h"

namespace tp::journey {
namespace {

constexpr const char* kNotice = "Canvas/ShareNotice/Panel";
constexpr const char* kNoticeText = "Canvas/ShareNotice/Panel/Text_Message";
constexpr const char* kShare = "Canvas/Screens/LevelCompleteScreen/Button_Share";
constexpr const char* kNext = "Canvas/Screens/LevelCompleteScreen/Button_Next";

class ShareAndFeedback : public Journey {
 protected:
  // The desktop's share sheet in place of the recording one; the clipboard is kept here.
  void UseTheDesktopShareSheet() {
    sheet_.setClipboard = [this](const std::string& text) {
      clipboard_ = text;
      return true;
    };
    device_->GetEngine().GetDevices().share = &sheet_;
  }
  // A stand-in xdg-open first on PATH, which leaves a mark when anything is opened with it.
  void WatchForOpenedFiles() {
    const std::string bin = data_.Path() + "/bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\ntouch '" << bin << "/opened'\n";
    ::chmod((bin + "/xdg-open").c_str(), 0755);
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin + ":" + oldPath_).c_str(), 1);
    opened_ = bin + "/opened";
  }
  void TearDown() override {
    if (!oldPath_.empty()) setenv("PATH", oldPath_.c_str(), 1);
    if (device_) device_->GetEngine().GetDevices().share = nullptr;
    Quit();
  }

  DesktopShareSheet sheet_;
  std::string clipboard_, oldPath_, opened_;
};

TEST_F(ShareAndFeedback, ShareCopiesTheTextSavesThePictureAndSaysSoInTheGame) {
  Launch();
  UseTheDesktopShareSheet();
  WatchForOpenedFiles();
  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  DrawFromSwimmer({{-5, -0.9f, 3.2f}, LevelPoint("Star_1"), LevelPoint("Chest")});
  ASSERT_TRUE(WaitFor([&] { return Showing("LevelCompleteScreen"); }, 30)) << Story();
  ASSERT_TRUE(WaitFor([&] { return CanTouch(kShare) && CanTouch(kNext); }, 5));
  EXPECT_FALSE(Visible(kNotice));

  TapOn(kShare);
  ASSERT_TRUE(WaitFor([&] { return Visible(kNotice); }, 2)) << "the player is told nothing";
  const std::string saved = data_.Path() + "/screenshot.png";
  EXPECT_EQ(TextOf(kNoticeText), "Copied to the clipboard. Screenshot saved in " + saved);
  EXPECT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(clipboard_.rfind("I swam through level 1 of Tidepath with 2 of 3 stars!", 0), 0u) << clipboard_;
  Frames(10);
  EXPECT_FALSE(std::filesystem::exists(opened_)) << "a viewer was opened over the game";
  // The notice takes no taps: Next is still there under the player's finger.
  EXPECT_TRUE(CanTouch(kNext));
  EXPECT_TRUE(WaitFor([&] { return !Visible(kNotice); }, 8)) << "the notice never goes";
  TapOn(kNext);
  EXPECT_TRUE(WaitFor([&] { return Showing("StartScreen"); }, 1));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(ShareAndFeedback, FeedbackSaysWhereToWriteWithOrWithoutAMailProgram) {
  Launch();
  auto* headless = dynamic_cast<HeadlessDevice*>(device_.get());
  ASSERT_NE(headless, nullptr);
  const std::string address(BuildSettings::SupportEmail());
  TapOn("Canvas/Screens/StartScreen/Button_Setting");
  ASSERT_TRUE(Showing("SettingScreen"));

  // No mail program: the address to write to, in the game.
  TapOn("Canvas/Screens/SettingScreen/Panel/Button_Feedback");
  ASSERT_TRUE(Visible(kNotice));
  EXPECT_EQ(TextOf(kNoticeText), "No mail program was found. Write to us at " + address);
  EXPECT_TRUE(headless->Platform().Recorded().bridge.Started().empty());
  errors_.clear();  // the missing mail program is logged as an error, by design
  EXPECT_TRUE(WaitFor([&] { return !Visible(kNotice); }, 8));

  // With one: the message to the support address is started, and the player is told.
  headless->Platform().Recorded().bridge.installed = {"com.google.android.gm"};
  TapOn("Canvas/Screens/SettingScreen/Panel/Button_Feedback");
  ASSERT_TRUE(Visible(kNotice));
  EXPECT_EQ(TextOf(kNoticeText), "Your mail program opens a message to " + address + ".");
  Frames(2);
  EXPECT_EQ(headless->Platform().Recorded().bridge.Started().size(), 1u);
  EXPECT_TRUE(Showing("SettingScreen"));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
}  // namespace tp::journey
