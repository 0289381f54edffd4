#include <set>

#include "ProfileTestSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Random.h"

namespace tp::test {
namespace {

class Coins : public ProfileTest {
 protected:
  void SetUp() override {
    Store("UserData.xml", UserXml(20, 3, "  <Extra note=\"keep me\"><Inner a=\"1\" /></Extra>\n"));
    Start();
  }
};

TEST_F(Coins, OperationsWithAndWithoutListeners) {
  struct Case {
    const char* name;
    std::function<void()> op;
    int balance;  // in memory and in the file afterwards
    std::string event;
  };
  const std::vector<Case> cases = {
      {"AddCoins(25)", [] { UserProfile::AddCoins(25); }, 45, "coins 45"},
      {"AddCoins(0)", [] { UserProfile::AddCoins(0); }, 20, "coins 20"},
      {"DeductCoins(30) goes negative", [] { UserProfile::DeductCoins(30); }, -10, "coins -10 deduct"},
      {"ResetCoins", [] { UserProfile::ResetCoins(); }, 0, "coins 0"},
      {"SetDirectCoins(900)", [] { UserProfile::SetDirectCoins(900); }, 900, "coins 900"},
  };
  for (bool listening : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (listening ? " with a listener" : " without listeners"));
      UserProfile::SetDirectCoins(20);
      Prefs().DeleteKey("TotalCoins");
      EventLog events;
      if (listening) events.SubscribeAll();
      c.op();
      EXPECT_EQ(UserProfile::CoinBalance(), c.balance);
      EXPECT_EQ(profile->GetCoinCount(), c.balance);
      EXPECT_EQ(StoredCoins(), c.balance);
      EXPECT_EQ(events.calls, listening ? std::vector<std::string>{c.event} : std::vector<std::string>{});
      EXPECT_EQ(Prefs().HasKey("TotalCoins"), listening);
      if (listening) {
        EXPECT_EQ(Prefs().GetInt("TotalCoins"), c.balance);
      }
      UserProfile::OnCoinsUpdated.Clear();
    }
  }
}

TEST_F(Coins, AnUnknownElementSurvivesACoinChange) {
  UserProfile::AddCoins(5);
  pugi::xml_document doc = StoredDoc("UserData.xml");
  EXPECT_EQ(std::string(doc.document_element().child("Extra").attribute("note").value()), "keep me");
  EXPECT_TRUE(doc.document_element().child("Extra").child("Inner"));
}

TEST_F(Coins, TheStoredValueMovesByTheAmountAndFireCoinUpdateEventOnlyAnnounces) {
  UserProfile::SetDirectCoins(100);
  EventLog events;
  events.SubscribeAll();
  profile->FireCoinUpdateEvent(7);
  EXPECT_EQ(events.calls, std::vector<std::string>{"coins 7 deduct"});
  EXPECT_EQ(Prefs().GetInt("TotalCoins"), 7);
  EXPECT_EQ(UserProfile::CoinBalance(), 100);
  EXPECT_EQ(StoredCoins(), 100);
}

TEST_F(Coins, WithoutADocumentOnlyMemoryChanges) {
  std::string before = *Files().ReadAll("UserData.xml");
  profile->xdoc_userData.reset();
  UserProfile::AddCoins(5);
  EXPECT_EQ(UserProfile::CoinBalance(), 25);
  EXPECT_EQ(*Files().ReadAll("UserData.xml"), before);
  profile->UpdateCurrentLevel();
  EXPECT_EQ(UserProfile::UserCurrentLevel(), 3);
}

class Levels : public ProfileTest {
 protected:
  void StartAt(int level, int totalLevels = 10) {
    Store("UserData.xml", UserXml(0, level));
    Start(totalLevels);
  }
  int StoredLevel() { return std::stoi(StoredAttribute("UserLevel", "value")); }
};

TEST_F(Levels, CompletingLevelsUpToTheLastPlaysThePlayersLevel) {
  StartAt(9);
  EventLog events;
  events.SubscribeAll();
  profile->UpdateCurrentLevel();
  EXPECT_EQ(UserProfile::UserCurrentLevel(), 10);
  EXPECT_EQ(StoredLevel(), 10);
  EXPECT_EQ(profile->ActualLevelToLoad, 10);
  EXPECT_FALSE(Prefs().HasKey("ActualLevel"));
  EXPECT_EQ(events.calls, std::vector<std::string>{"level ''"});
}

TEST_F(Levels, BeyondTheLastLevelDrawsNeverRepeatThePreviousAndAreStored) {
  struct Case {
    int level, totalLevels, previous;
  };
  for (const Case& c : std::vector<Case>{{10, 10, 10}, {15, 10, 4}, {30, 2, 1}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " of " + std::to_string(c.totalLevels));
    Random::Seed(7);
    Engine e{std::make_shared<AssetDatabase>()};
    HeadlessPlatform hp(e);
    e.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
    UserProfile::ResetClassMembers();
    ASSERT_TRUE(hp.Files().WriteAll("UserData.xml", DataEncryptor::Encrypt(UserXml(0, c.level))));
    hp.Prefs().SetInt("LevelUpdate_1", 1);
    SceneObject* o = e.CreateObject("P");
    o->SetActive(false);
    auto* p = o->AddComponent<UserProfile>();
    p->TotalLevels = c.totalLevels;
    o->SetActive(true);
    std::set<int> seen;
    for (int i = 1; i <= 40; ++i) {
      p->ActualLevelToLoad = c.previous;  // as if that level had just been played
      p->UpdateCurrentLevel();
      ASSERT_EQ(UserProfile::UserCurrentLevel(), c.level + i);
      EXPECT_GE(p->ActualLevelToLoad, 1);
      EXPECT_LE(p->ActualLevelToLoad, c.totalLevels);
      EXPECT_NE(p->ActualLevelToLoad, c.previous);
      EXPECT_EQ(hp.Prefs().GetInt("ActualLevel", -1), p->ActualLevelToLoad);
      seen.insert(p->ActualLevelToLoad);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.totalLevels - 1));  // every other level comes up
  }
}

TEST_F(Levels, OneLevelOnlyIsNeverRedrawn) {
  StartAt(1, 1);
  profile->UpdateCurrentLevel();
  EXPECT_EQ(UserProfile::UserCurrentLevel(), 2);
  EXPECT_EQ(profile->ActualLevelToLoad, 1);
}

TEST_F(Levels, DecreasingStopsAtOne) {
  StartAt(1);
  EventLog events;
  events.SubscribeAll();
  std::string before = *Files().ReadAll("UserData.xml");
  profile->DecreaseCurrentLevel();
  EXPECT_EQ(UserProfile::UserCurrentLevel(), 1);
  EXPECT_EQ(*Files().ReadAll("UserData.xml"), before);
  EXPECT_TRUE(events.calls.empty());
}

TEST_F(Levels, DecreasingBeyondTheLastDrawsWithoutStoring) {
  Prefs().SetInt("ActualLevel", 6);
  StartAt(12);
  EXPECT_EQ(profile->ActualLevelToLoad, 6);
  EventLog events;
  events.SubscribeAll();
  profile->DecreaseCurrentLevel();
  EXPECT_EQ(UserProfile::UserCurrentLevel(), 11);
  EXPECT_EQ(StoredLevel(), 11);
  EXPECT_GE(profile->ActualLevelToLoad, 1);
  EXPECT_LE(profile->ActualLevelToLoad, 10);
  EXPECT_EQ(Prefs().GetInt("ActualLevel"), 6);
  EXPECT_EQ(events.calls, std::vector<std::string>{"level ''"});
}

}  // namespace
}  // namespace tp::test

namespace tp::test {
namespace {

class CompletedLevel : public ProfileTest {
 protected:
  void SetUp() override {
    Store("UserData.xml", UserXml(20, 3));
    Start();
  }
  int StoredLevel() { return std::stoi(StoredAttribute("UserLevel", "value")); }
};

TEST_F(CompletedLevel, AwardAndAdvanceAreSavedTogetherOnceAndShownAsTheCoinsLand) {
  EventLog events;
  events.SubscribeAll();
  profile->ActualLevelToLoad = 3;
  ASSERT_TRUE(profile->CompleteLevel(150));
  // In the file at once, both of them; memory follows; the counters and the level's
  // listeners hear nothing yet.
  EXPECT_EQ(StoredCoins(), 170);
  EXPECT_EQ(StoredLevel(), 4);
  EXPECT_EQ(UserProfile::CoinBalance(), 170);
  EXPECT_EQ(UserProfile::ShownCoinBalance(), 20);
  EXPECT_EQ(UserProfile::UserCurrentLevel(), 4);
  EXPECT_EQ(profile->ActualLevelToLoad, 4);
  ASSERT_NE(profile->Finished(), nullptr);
  EXPECT_EQ(profile->Finished()->level, 3);
  EXPECT_EQ(profile->Finished()->templateNumber, 3);
  EXPECT_EQ(profile->Finished()->award, 150);
  EXPECT_EQ(events.calls, std::vector<std::string>{});

  // Kept once: asked again (a replayed frame, a second screen), nothing more is paid.
  ASSERT_TRUE(profile->CompleteLevel(150));
  EXPECT_EQ(StoredCoins(), 170);
  EXPECT_EQ(StoredLevel(), 4);

  // Coins landing show on the counters, never more than the award.
  UserProfile::ShowHeldCoins(25);
  UserProfile::ShowHeldCoins(100);
  UserProfile::ShowHeldCoins(100);
  UserProfile::ShowHeldCoins(25);
  EXPECT_EQ(events.calls, (std::vector<std::string>{"coins 45", "coins 145", "coins 170"}));
  EXPECT_EQ(StoredCoins(), 170);

  // Leaving announces the next level once.
  profile->CloseFinishedLevel();
  profile->CloseFinishedLevel();
  EXPECT_EQ(events.calls, (std::vector<std::string>{"coins 45", "coins 145", "coins 170", "level ''"}));
  EXPECT_EQ(profile->Finished(), nullptr);

  // Memory and file agree once everything has shown.
  EXPECT_EQ(UserProfile::ShownCoinBalance(), UserProfile::CoinBalance());
}

TEST_F(CompletedLevel, LeavingBeforeAnyCoinLandedShowsTheWholeAward) {
  ASSERT_TRUE(profile->CompleteLevel(50));
  EXPECT_EQ(UserProfile::ShownCoinBalance(), 20);
  profile->CloseFinishedLevel();
  EXPECT_EQ(UserProfile::ShownCoinBalance(), 70);
  // A later completion pays again: it is another level.
  ASSERT_TRUE(profile->CompleteLevel(100));
  EXPECT_EQ(StoredCoins(), 170);
  EXPECT_EQ(StoredLevel(), 5);
}

// The best stars the user data file holds for `level`, as written there; "" when none.
std::string StoredBest(const pugi::xml_document& doc, int level) {
  for (pugi::xml_node n : doc.document_element().child("BestStars").children("Stars"))
    if (n.attribute("Level").as_int() == level) return n.attribute("Best").value();
  return "";
}

TEST_F(CompletedLevel, AFirstFinishKeepsItsStarsInTheSameWrite) {
  profile->ActualLevelToLoad = 3;
  ASSERT_TRUE(profile->CompleteLevel(150, 2));
  const pugi::xml_document doc = StoredDoc("UserData.xml");
  EXPECT_EQ(doc.document_element().child("CoinValue").attribute("value").as_int(), 170);
  EXPECT_EQ(doc.document_element().child("UserLevel").attribute("value").as_int(), 4);
  EXPECT_EQ(StoredBest(doc, 3), "2");
  EXPECT_EQ(profile->Finished()->stars, 2);
  EXPECT_EQ(profile->Finished()->replayLevel, 0);
}

TEST_F(CompletedLevel, AReplayKeepsItsCoinsAndNewBestOnceAndNeverAdvances) {
  ASSERT_TRUE(profile->RecordBestStars(1, 1));
  ASSERT_TRUE(profile->BeginReplay(1));
  ASSERT_TRUE(profile->CompleteLevel(50, 3, 1));
  EXPECT_EQ(StoredCoins(), 70);
  EXPECT_EQ(StoredLevel(), 3);
  EXPECT_EQ(StoredBest(StoredDoc("UserData.xml"), 1), "3");
  EXPECT_EQ(UserProfile::UserCurrentLevel(), 3);
  EXPECT_EQ(profile->ActualLevelToLoad, 1);
  ASSERT_NE(profile->Finished(), nullptr);
  EXPECT_EQ(profile->Finished()->replayLevel, 1);
  EXPECT_EQ(profile->Finished()->bestBefore, 1);
  // Asked again before the screen is left: nothing more.
  ASSERT_TRUE(profile->CompleteLevel(50, 3, 1));
  EXPECT_EQ(StoredCoins(), 70);
  EventLog events;
  events.SubscribeAll();
  profile->CloseFinishedLevel();
  // No advance to announce; the coins show.
  EXPECT_EQ(events.calls, std::vector<std::string>{"coins 70"});
  EXPECT_EQ(StoredLevel(), 3);
}

}  // namespace
}  // namespace tp::test
