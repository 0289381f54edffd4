#include <filesystem>
#include <fstream>

#include "services/BuildSettings.h"
#include "services/ServicesTestSupport.h"
#include "services/ShareController.h"

namespace tp::test {
namespace {

namespace fs = std::filesystem;

struct ShareWorld : ServicesWorld {
  explicit ShareWorld(LocalDateTime now = {2026, 6, 1, 12, 0, 0}) : ServicesWorld(HeadlessOptions{.now = now}) {
    share = &Make<ShareController>("Share");
  }
  std::string Path(const std::string& name) { return platform.Files().PathOf(name); }
  ShareController* share = nullptr;
};

// What the game's notice was asked to tell the player, while it lives.
struct ToldMessages {
  ToldMessages() { ShareController::Told.Subscribe(this, &ToldMessages::Add); }
  ~ToldMessages() { ShareController::Told.Unsubscribe(this, &ToldMessages::Add); }
  ToldMessages(const ToldMessages&) = delete;
  ToldMessages& operator=(const ToldMessages&) = delete;
  void Add(const std::string& m) { lines.push_back(m); }
  std::vector<std::string> lines;
};

// A share sheet that says something back, as the desktop's does.
struct TalkingSheet : IShareSheet {
  std::string Share(std::string_view, std::string_view, std::string_view, std::string_view, std::string_view, bool,
                    std::string_view) override {
    ++calls;
    return says;
  }
  std::string says;
  int calls = 0;
};

TEST(ShareNotice, WhatTheSheetSaysIsToldAndSilenceIsNot) {
  for (const char* says : {"Copied to the clipboard.", ""}) {
    SCOPED_TRACE(says);
    ShareWorld w;
    TalkingSheet sheet;
    sheet.says = says;
    w.engine.GetDevices().share = &sheet;
    ToldMessages told;
    w.share->ShareTextOnly("Try Tidepath");
    w.share->GetScreenshotAndShare();
    w.platform.StepFrames(3);
    EXPECT_EQ(sheet.calls, 2);
    const std::vector<std::string> expected = *says ? std::vector<std::string>{says, says} : std::vector<std::string>{};
    EXPECT_EQ(told.lines, expected);
    w.engine.GetDevices().share = nullptr;
  }
}

bool IsPng(const std::optional<std::string>& bytes) { return bytes && bytes->rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

TEST(Screenshots, DatedScreenshotIsWrittenAndSharedWithTheStoreLink) {
  ShareWorld w({2021, 3, 5, 14, 7, 9});
  w.share->GetScreenshotAndShare();
  w.platform.StepFrames(2);
  const std::string name = "05-03-2021_14:07:09_screenshot.png";
  EXPECT_TRUE(IsPng(w.platform.Files().ReadAll(name)));
  EXPECT_EQ(
      w.Calls().With("share"),
      (std::vector<std::string>{"share text=\"" + std::string(BuildSettings::StoreUrl()) + "\" file=\"" + w.Path(name) +
                                "\" link=\"\" subject=\"This is Test Share Subject\" mime=image/png "
                                "chooser=yes title=\"Select sharing app\""}));
  EXPECT_EQ(w.Calls().Count("capture.read 0 0 720 1280"), 1u);
}

TEST(Screenshots, ShareWithTextWaitsForTheNewCaptureNotTheOldFile) {
  ShareWorld w;
  ASSERT_TRUE(w.platform.Files().WriteAll("screenshot.png", "old"));
  w.share->ShareScreenshotWithText("Look at my dive");
  w.share->ShareScreenshotWithText("Look at my dive");  // a double press shares once
  EXPECT_FALSE(w.platform.Files().Exists("screenshot.png"));
  EXPECT_EQ(w.Calls().Count("share"), 0u);
  w.platform.RunSeconds(0.2);
  EXPECT_TRUE(IsPng(w.platform.Files().ReadAll("screenshot.png")));
  EXPECT_EQ(w.Calls().With("share"),
            (std::vector<std::string>{"share text=\"Look at my dive\" file=\"" + w.Path("screenshot.png") +
                                      "\" link=\"\" subject=\"This is Test Share Subject\" mime=image/png "
                                      "chooser=yes title=\"Select sharing app\""}));
}

TEST(Screenshots, ClearingRemovesPngFilesDirectlyInTheDataFolderOnly) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {"no png", {"notes.txt"}, {"notes.txt"}},
      {"screenshots and others",
       {"screenshot.png", "05-03-2021_14:07:09_screenshot.png", "other.png", "notes.txt"},
       {"notes.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShareWorld w;
    for (auto& f : c.files) ASSERT_TRUE(w.platform.Files().WriteAll(f, "x"));
    fs::create_directories(w.Path("album"));
    std::ofstream(w.Path("album") + "/kept.png") << "x";
    w.share->Clear_SavedScreenShots();
    std::vector<std::string> left;
    for (auto& f : c.files)
      if (w.platform.Files().Exists(f)) left.push_back(f);
    EXPECT_EQ(left, c.left);
    EXPECT_TRUE(fs::exists(w.Path("album") + "/kept.png"));
  }
}

TEST(TextShare, OpensTheChooserWithPlainText) {
  ShareWorld w;
  w.share->ShareTextOnly("Try Tidepath");
  EXPECT_EQ(w.Calls().With("share"),
            (std::vector<std::string>{"share text=\"Try Tidepath\" file=\"\" link=\"\" subject=\"Rez Azezedu Zadured\" "
                                      "mime=text/plain chooser=yes title=\"Select Sharing App\""}));
}

TEST(MailShare, GoesToTheSupportAddressOnlyWhenTheMailAppIsInstalled) {
  struct Case {
    const char* name;
    std::vector<std::string> installed;
    bool sent;
  };
  const Case cases[] = {
      {"no mail app", {}, false},
      {"a similar name only", {"com.google.android.gmx", "com.example.mail"}, false},
      {"mail app among others", {"com.example.mail", "com.google.android.gm"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShareWorld w;
    w.platform.Recorded().bridge.installed = c.installed;
    LogCapture log;
    ToldMessages told;
    ASSERT_TRUE(w.share->CallMethod("DirectShareToMail", std::string("Love it")));
    w.platform.StepFrames(2);
    EXPECT_EQ(log.Has(LogLevel::Error, "Gmail is not installed"), !c.sent);
    const std::string address(BuildSettings::SupportEmail());
    EXPECT_EQ(told.lines, std::vector<std::string>{c.sent ? "Your mail program opens a message to " + address + "."
                                                          : "No mail program was found. Write to us at " + address});
    if (!c.sent) {
      EXPECT_EQ(w.Calls().Count("bridge.new"), 0u);
      EXPECT_TRUE(w.platform.Recorded().bridge.Started().empty());
      continue;
    }
    // The intent's calls, in order, after the installed-app check.
    std::vector<std::string> calls;
    bool inIntent = false;
    for (auto& l : w.Calls().Lines()) {
      if (l.rfind("bridge.new", 0) == 0) inIntent = true;
      if (inIntent) calls.push_back(l.substr(0, l.find(" -> ")));
    }
    const std::string email = "[\"" + std::string(BuildSettings::SupportEmail()) + "\"]";
    ASSERT_EQ(calls.size(), 12u);
    EXPECT_EQ(calls[0], "bridge.new android.content.Intent()");
    EXPECT_EQ(calls[1], "bridge.static android.content.Intent.ACTION_SEND");
    const std::string expected[] = {
        ".setAction(\"android.intent.action.SEND\")", ".setType(\"text/plain\")",
        ".putExtra(\"EXTRA_EMAIL\", " + email + ")",  ".putExtra(\"EXTRA_SUBJECT\", \"FeedBack message\")",
        ".putExtra(\"EXTRA_TEXT\", \"Love it\")",     ".setPackage(\"com.google.android.gm\")",
    };
    for (size_t i = 0; i < 6; ++i) EXPECT_NE(calls.at(2 + i).find(expected[i]), std::string::npos) << calls.at(2 + i);
    EXPECT_NE(calls.at(8).find("createChooser("), std::string::npos);
    EXPECT_NE(calls.at(8).find("\"Share your high score\""), std::string::npos);
    EXPECT_EQ(calls.at(9), "bridge.static com.tidepath.engine.PlayerActivity.currentActivity");
    EXPECT_NE(calls.at(10).find(".startActivity("), std::string::npos);
    EXPECT_EQ(calls.at(11).rfind("bridge.startActivity chooser=\"Share your high score\"", 0), 0u);
    ASSERT_EQ(w.platform.Recorded().bridge.Started().size(), 1u);
    const IntentData& chooser = w.platform.Recorded().bridge.Started()[0];
    EXPECT_TRUE(chooser.isChooser);
    EXPECT_EQ(chooser.chooserTitle, "Share your high score");
    ASSERT_EQ(chooser.target.size(), 1u);
    EXPECT_EQ(chooser.target[0].package, "com.google.android.gm");
    EXPECT_EQ(BridgeString(chooser.target[0].extras.at("EXTRA_TEXT")), "Love it");
  }
}

}  // namespace
}  // namespace tp::test
