// Best stars per level in the user data file, and replays of finished levels.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ProfileTestSupport.h"
#include "profile/ProfileDocuments.h"

namespace tp::test {
namespace {

// Checks that the profile keeps the best star count of each level and lets only finished levels be
// replayed. A test lays out an enciphered save with Store, then calls Start, which activates the
// profile and runs its start-up on that file, so the save has to be in place first. Results are
// read twice where it matters: from the running profile, and from disk through StoredStars, which
// shows what was really written.
class BestStars : public ProfileTest {
 protected:
  std::string StoredStars(int level) {
    pugi::xml_document doc = StoredDoc("UserData.xml");
    // Without a BestStars element pugixml hands back a null node with no children, so the loop is
    // skipped and the answer is "none". With duplicate entries the first one wins.
    for (pugi::xml_node n : doc.document_element().child("BestStars").children("Stars"))
      if (n.attribute("Level").as_int() == level) return n.attribute("Best").value();
    return "none";
  }
};

TEST_F(BestStars, ASaveFromBeforeBestStarsLoadsAsItWasAndShowsNone) {
  const std::string xml = UserXml(120, 4);
  Store("UserData.xml", xml);
  // Store writes the save without the check value that the profile's own saves carry, so even
  // rewriting the same values would change these bytes.
  const std::string before = *Files().ReadAll("UserData.xml");
  LogCapture log;
  Start();
  EXPECT_EQ(log.Errors(), 0u);
  EXPECT_EQ(UserProfile::CoinBalance(), 120);
  EXPECT_EQ(UserProfile::UserCurrentLevel(), 4);
  for (int level = 1; level <= 10; ++level) EXPECT_EQ(profile->GetBestStars(level), 0) << level;
  EXPECT_EQ(profile->TotalBestStars(), 0);
  // Nothing is written just for loading it.
  EXPECT_EQ(*Files().ReadAll("UserData.xml"), before);
  EXPECT_TRUE(profile->IsLevelFinished(3));
  EXPECT_FALSE(profile->IsLevelFinished(4));
}

// The rows share one profile and run in order: level 2 goes to 2, stays there for 1 and 2 stars,
// then rises to 3.
TEST_F(BestStars, OnlyABetterResultIsKeptAndSaved) {
  Store("UserData.xml", UserXml(0, 6));
  Start();
  struct Case {
    const char* name;
    int level, stars;
    bool kept;
    int best;
    // Attribute text on disk after the call, or "none" when the level must have no entry.
    const char* stored;
  };
  const Case cases[] = {
      {"a first result", 2, 2, true, 2, "2"},
      {"fewer stars leave the best", 2, 1, false, 2, "2"},
      {"as many stars leave it too", 2, 2, false, 2, "2"},
      {"more stars raise it", 2, 3, true, 3, "3"},
      {"another level has its own", 5, 1, true, 1, "1"},
      {"more than a level can hold count as three", 4, 7, true, 3, "3"},
      {"no stars is nothing to keep", 3, 0, false, 0, "none"},
      {"level 0 is no level", 0, 3, false, 0, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(profile->RecordBestStars(c.level, c.stars), c.kept);
    EXPECT_EQ(profile->GetBestStars(c.level), c.best);
    // Read straight after the call with no separate save step, so recording itself has to reach
    // the disk.
    EXPECT_EQ(StoredStars(c.level), c.stored);
  }
  // Levels 2, 4 and 5 hold 3, 3 and 1; the 7 given for level 4 counts as 3.
  EXPECT_EQ(profile->TotalBestStars(), 3 + 3 + 1);
  // The rest of the save is as the profile reads it: coins, level and items untouched.
  pugi::xml_document doc = StoredDoc("UserData.xml");
  EXPECT_TRUE(ValidateUserDocument(doc)) << ValidateUserDocument(doc).ErrorMessage();
  EXPECT_STREQ(doc.document_element().child("UserLevel").attribute("value").value(), "6");
  EXPECT_STREQ(doc.document_element().child("PlayerDressID").attribute("OwenedDresses").value(), "1,2");
}

// The openssl command line, when installed, still reads a save that holds best stars.
TEST_F(BestStars, ASaveWithBestStarsStillDeciphersWithTheOpensslTool) {
  if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl is not installed";
  Store("UserData.xml", UserXml(40, 3));
  Start();
  ASSERT_TRUE(profile->RecordBestStars(2, 3));
  std::string hexKey;
  // The byte is taken as unsigned because a negative char would widen, 0x9c printing as ffffff9c,
  // and the buffer holds only two digits and the terminator.
  for (unsigned char c : DataEncryptor::SaveKey()) {
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02x", c);
    hexKey += buf;
  }
  const std::string dir = platform.DataDir();
  // -K takes the raw key in hex, so no password or salt is involved, and -A reads the Base64 as
  // one unbroken line.
  const std::string cmd = "openssl enc -aes-256-ecb -d -K " + hexKey + " -base64 -A -in " + dir +
                          "/UserData.xml -out " + dir + "/plain.xml 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir + "/plain.xml", std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(plain.c_str())) << plain;
  pugi::xml_node stars = doc.document_element().child("BestStars").child("Stars");
  EXPECT_STREQ(stars.attribute("Level").value(), "2");
  EXPECT_STREQ(stars.attribute("Best").value(), "3");
  EXPECT_STREQ(doc.document_element().child("CoinValue").attribute("value").value(), "40");
  EXPECT_EQ(SplitDigest(plain).kind, DigestSplit::Kind::Intact);
}

TEST_F(BestStars, KeptAcrossALaunch) {
  Store("UserData.xml", UserXml(0, 6));
  Start();
  profile->RecordBestStars(1, 3);
  profile->RecordBestStars(5, 2);
  // Static state and the old objects both go before the second Start, so the stars can only come
  // from the file.
  UserProfile::ResetClassMembers();
  engine.DestroyAllImmediate();
  Start();
  EXPECT_EQ(profile->GetBestStars(1), 3);
  EXPECT_EQ(profile->GetBestStars(5), 2);
  EXPECT_EQ(profile->GetBestStars(2), 0);
}

TEST_F(BestStars, OddEntriesReadAsNoStarsAndNeverDamageTheSave) {
  // Text and a negative count read as 0, 9 is cut to 3, and the entry without a level is ignored.
  // Level 12 lies beyond the ten levels Start sets, so the total is 3 + 2 = 5.
  Store("UserData.xml", UserXml(300, 8,
                                "  <BestStars>\n"
                                "    <Stars Level=\"1\" Best=\"abc\" />\n"
                                "    <Stars Level=\"2\" Best=\"9\" />\n"
                                "    <Stars Level=\"3\" Best=\"-2\" />\n"
                                "    <Stars Best=\"3\" />\n"
                                "    <Stars Level=\"4\" Best=\"2\" />\n"
                                "    <Stars Level=\"12\" Best=\"3\" />\n"
                                "  </BestStars>\n"));
  LogCapture log;
  Start();
  EXPECT_EQ(log.Errors(), 0u);
  EXPECT_EQ(UserProfile::CoinBalance(), 300);
  EXPECT_TRUE(profile->TakeStartupNotice().empty());
  EXPECT_EQ(profile->GetBestStars(1), 0);
  EXPECT_EQ(profile->GetBestStars(2), 3);
  EXPECT_EQ(profile->GetBestStars(3), 0);
  EXPECT_EQ(profile->GetBestStars(4), 2);
  // Levels the scene does not have are not counted in the sea's total.
  EXPECT_EQ(profile->TotalBestStars(), 5);
  // A result mends an odd entry in place.
  EXPECT_TRUE(profile->RecordBestStars(1, 1));
  // StoredStars returns the first match, so a second entry added after the odd one would still
  // show "abc" here.
  EXPECT_EQ(StoredStars(1), "1");
}

TEST_F(BestStars, AReplayIsOnlyForAFinishedLevelAndGivesBackThePlayersLevel) {
  Store("UserData.xml", UserXml(0, 4));
  Start();
  struct Case {
    int level;
    bool begins;
  };
  // The player is on level 4, so only 1 to 3 are finished; 0, -1 and 11 are outside the ten
  // levels.
  const Case cases[] = {{1, true}, {3, true}, {4, false}, {5, false}, {0, false}, {11, false}, {-1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(profile->BeginReplay(c.level), c.begins);
    EXPECT_EQ(profile->ReplayingLevel(), c.begins ? c.level : 0);
    EXPECT_EQ(profile->ActualLevelToLoad, c.begins ? c.level : 4);
    // Also called after a refused BeginReplay, where it must leave the level at 4.
    profile->EndReplay();
    EXPECT_EQ(profile->ReplayingLevel(), 0);
    EXPECT_EQ(profile->ActualLevelToLoad, 4);
  }
  // A second replay from within the first still gives back the player's level.
  profile->BeginReplay(2);
  // The level to load is 2 at this point; remembering that as the one to restore would end at 2
  // instead of 4.
  profile->BeginReplay(1);
  profile->EndReplay();
  EXPECT_EQ(profile->ActualLevelToLoad, 4);
  // Nothing of a replay is saved.
  profile->BeginReplay(2);
  EXPECT_STREQ(StoredDoc("UserData.xml").document_element().child("UserLevel").attribute("value").value(), "4");
}

TEST_F(BestStars, AReplayTellsTheSessionAndTheLabels) {
  Store("UserData.xml", UserXml(0, 4));
  Start();
  EventLog events;
  // Subscribed after Start so that start-up events stay out of the log; the replay must then raise
  // one level event and no coin or power event.
  events.SubscribeAll();
  profile->BeginReplay(2);
  EXPECT_EQ(events.calls, std::vector<std::string>{"level ''"});
}

TEST_F(BestStars, BeyondTheLastLevelEveryLevelIsFinished) {
  Store("UserData.xml", UserXml(0, 11));
  Start();
  for (int level = 1; level <= 10; ++level) EXPECT_TRUE(profile->IsLevelFinished(level)) << level;
  EXPECT_FALSE(profile->IsLevelFinished(11));
  // The level offered past the end is captured, not assumed: ending the replay must restore this
  // same value.
  const int draw = profile->ActualLevelToLoad;
  ASSERT_TRUE(profile->BeginReplay(10));
  profile->EndReplay();
  EXPECT_EQ(profile->ActualLevelToLoad, draw);
}

TEST_F(BestStars, ProgressMovingOnEndsAReplay) {
  Store("UserData.xml", UserXml(0, 4));
  Start();
  profile->BeginReplay(2);
  profile->UpdateCurrentLevel();
  EXPECT_EQ(profile->ReplayingLevel(), 0);
  EXPECT_EQ(profile->ActualLevelToLoad, 5);
  // The replay is already over, so this must change nothing; restoring the level from before it
  // would put 4 back over 5.
  profile->EndReplay();
  EXPECT_EQ(profile->ActualLevelToLoad, 5);
}

}  // namespace
}  // namespace tp::test
