#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "ProfileTestSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Random.h"

namespace tp::test {
namespace {

// The item elements of a whole save (dresses to nets), which a save needs to count as whole.
std::string ItemElements() {
  const std::string user = UserXml(1, 1);
  const size_t from = user.find("  <PlayerDressID");
  return user.substr(from, user.find("  <Power") - from);
}

using Startup = ProfileTest;

TEST_F(Startup, FirstStartCreatesBothFilesEncipheredFromTheTemplates) {
  EventLog events;
  events.SubscribeAll();
  UserProfile& p = Start();
  EXPECT_EQ(Prefs().GetInt("LevelUpdate_1"), 1);
  // On disk: standard AES Base64 of the template, in the profile's memory: that file read back.
  pugi::xml_document user = StoredDoc("UserData.xml");
  EXPECT_EQ(std::string(user.document_element().child("UserLevel").attribute("value").value()), "1");
  EXPECT_EQ(StoredDoc("LevelData.xml").document_element().select_nodes("level").size(), 30u);
  ASSERT_TRUE(p.xdoc_userData && p.xdoc_LevelData);
  EXPECT_EQ(StoredText("UserData.xml").find("<?xml"), std::string::npos);           // no declaration
  EXPECT_NE(StoredText("UserData.xml").find("\n  <CoinValue"), std::string::npos);  // indented

  EXPECT_EQ(UserProfile::UserCurrentLevel(), 1);
  EXPECT_EQ(p.ActualLevelToLoad, 1);
  EXPECT_EQ(p.DressID, 1);
  EXPECT_EQ(p.AnimationID, 1);
  EXPECT_EQ(p.CharacterID, 1);
  EXPECT_EQ(p.NetID, 1);
  EXPECT_EQ(p.PlayerName, "Player");
  EXPECT_EQ(p.GetOwenedDressIDs(), "1");
  EXPECT_EQ(p.GetOwenedCharacterIDs(), "1");
  ASSERT_EQ(UserProfile::PowerDetails().size(), 4u);
  for (const PowerData& power : UserProfile::PowerDetails()) {
    EXPECT_FALSE(power._powerDesc.empty());
    EXPECT_GT(power._powerValue, 0);
  }
  ASSERT_EQ(UserProfile::LevelDetails().size(), 30u);
  EXPECT_EQ(UserProfile::LevelDetails().back().LevelNumber, 30);
  EXPECT_EQ(events.calls, (std::vector<std::string>{"coins 0", "level 'Level'", "power 'power'"}));
  EXPECT_EQ(p.TakeStartupNotice(), "");
}

// The browser writes a new player's files once its first frame shows: until then they are
// only in memory, and then they are the files a first start writes. A save before that
// writes the template's file (and its good copy) first, as a start would have.
TEST_F(Startup, ANewPlayersFilesWrittenAfterTheStartAreTheFilesOfAFirstStart) {
  struct Later {
    Later() { UserProfile::writeNewFilesLater = true; }
    ~Later() { UserProfile::writeNewFilesLater = false; }
  } later;
  struct Case {
    const char* what;
    int addedBeforeTheWrite;
    int storedCoins;
    int goodCopyCoins;
  };
  const Case cases[] = {{"nothing happens in between", 0, 0, 0}, {"coins are saved in between", 50, 50, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* f : {"UserData.xml", "UserData.xml.bak", "LevelData.xml", "LevelData.xml.bak"})
      (void)Files().Delete(f);
    Prefs().SetInt("LevelUpdate_1", 0);
    Start();
    EXPECT_EQ(UserProfile::UserCurrentLevel(), 1);
    EXPECT_EQ(UserProfile::LevelDetails().size(), 30u);
    EXPECT_EQ(Prefs().GetInt("LevelUpdate_1"), 1);
    for (const char* f : {"UserData.xml", "UserData.xml.bak", "LevelData.xml", "LevelData.xml.bak"})
      EXPECT_FALSE(Files().Exists(f)) << f;
    if (c.addedBeforeTheWrite) {
      UserProfile::AddCoins(c.addedBeforeTheWrite);
      EXPECT_TRUE(Files().Exists("UserData.xml.bak"));
      EXPECT_FALSE(Files().Exists("LevelData.xml"));
    }
    UserProfile::WriteNewFiles();
    EXPECT_EQ(StoredCoins(), c.storedCoins);
    EXPECT_EQ(StoredDoc("UserData.xml.bak").document_element().child("CoinValue").attribute("value").as_int(-1),
              c.goodCopyCoins);
    EXPECT_EQ(StoredDoc("LevelData.xml").document_element().select_nodes("level").size(), 30u);
    EXPECT_EQ(*Files().ReadAll("LevelData.xml.bak"), *Files().ReadAll("LevelData.xml"));
    EXPECT_EQ(profile->TakeStartupNotice(), "");
    EXPECT_EQ(profile->ProgressProblem(), "");
    const std::string written = *Files().ReadAll("UserData.xml");
    UserProfile::WriteNewFiles();
    EXPECT_EQ(*Files().ReadAll("UserData.xml"), written) << "each is written once";
    engine.DestroyAllImmediate();
    UserProfile::ResetClassMembers();
  }
}

std::vector<std::string> g_renamedTo;
int RecordingRename(const char* from, const char* to) {
  g_renamedTo.emplace_back(std::filesystem::path(to).filename().string());
  return SystemFileOps().rename(from, to);
}

TEST_F(Startup, AStartWithNothingChangedRewritesNoFile) {
  Start();
  const std::string backup = *Files().ReadAll("UserData.xml.bak");
  engine.DestroyAllImmediate();
  UserProfile::ResetClassMembers();

  FileOps saved = CurrentFileOps();
  g_renamedTo.clear();
  CurrentFileOps().rename = RecordingRename;
  Start();
  CurrentFileOps() = saved;
  EXPECT_EQ(g_renamedTo, std::vector<std::string>{});
  EXPECT_EQ(*Files().ReadAll("UserData.xml.bak"), backup);
  EXPECT_EQ(UserProfile::UserCurrentLevel(), 1);
}

TEST_F(Startup, AnOldVersionsLevelFileIsRefreshedWhileTheUserFileIsKept) {
  Store("UserData.xml", UserXml(777, 4));
  Store("LevelData.xml", "<Old><level LevelNo=\"1\" ObjectCount=\"1\" ObjectType=\"9\" /></Old>");
  Prefs().SetInt("LevelUpdate_1", 0);
  std::string userBefore = *Files().ReadAll("UserData.xml");
  Start();
  EXPECT_EQ(*Files().ReadAll("UserData.xml"), userBefore);
  EXPECT_EQ(UserProfile::CoinBalance(), 777);
  EXPECT_EQ(UserProfile::LevelDetails().size(), 30u);
  EXPECT_EQ(StoredDoc("LevelData.xml").document_element().select_nodes("level").size(), 30u);
  EXPECT_EQ(Prefs().GetInt("LevelUpdate_1"), 1);
}

TEST_F(Startup, ADeletedLevelFileIsRecreatedAndTheUserFileUntouched) {
  Store("UserData.xml", UserXml(55, 2));
  std::string userBefore = *Files().ReadAll("UserData.xml");
  Start();
  EXPECT_TRUE(Files().Exists("LevelData.xml"));
  EXPECT_EQ(UserProfile::LevelDetails().size(), 30u);
  EXPECT_EQ(*Files().ReadAll("UserData.xml"), userBefore);
  EXPECT_EQ(profile->TakeStartupNotice(), "");  // missing is not damaged
}

TEST_F(Startup, LevelToLoadAtStartUp) {
  struct Case {
    int userLevel;
    int actualLevelPref;  // -1: absent
    int expected;         // 0: a draw from 1 to 9
  };
  // A stored draw that names no level (0, beyond the last) would spawn nothing: drawn again.
  const std::vector<Case> cases = {{7, 5, 7}, {10, 5, 10}, {14, 3, 3}, {14, -1, 0}, {14, 0, 0}, {14, 11, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("UserLevel " + std::to_string(c.userLevel) + ", ActualLevel " + std::to_string(c.actualLevelPref));
    Engine e{std::make_shared<AssetDatabase>()};
    HeadlessPlatform hp(e);
    e.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
    UserProfile::ResetClassMembers();
    ASSERT_TRUE(hp.Files().WriteAll("UserData.xml", DataEncryptor::Encrypt(UserXml(0, c.userLevel))));
    hp.Prefs().SetInt("LevelUpdate_1", 1);
    if (c.actualLevelPref != -1) hp.Prefs().SetInt("ActualLevel", c.actualLevelPref);
    auto* p = e.CreateObject("UserProfile")->AddComponent<UserProfile>();
    EXPECT_EQ(UserProfile::UserCurrentLevel(), c.userLevel);
    if (c.expected) {
      EXPECT_EQ(p->ActualLevelToLoad, c.expected);
    } else {
      EXPECT_GE(p->ActualLevelToLoad, 1);
      EXPECT_LE(p->ActualLevelToLoad, 9);
      if (c.actualLevelPref == -1) {
        EXPECT_FALSE(hp.Prefs().HasKey("ActualLevel"));  // the start-up draw is not stored
      }
    }
  }
}

TEST_F(Startup, APlainXmlUserFileLoadsAndTheNextChangeSavesItEnciphered) {
  Store("UserData.xml", UserXml(40, 2), /*plain=*/true);
  LogCapture log;
  Start();
  EXPECT_EQ(UserProfile::CoinBalance(), 40);
  EXPECT_EQ(log.Errors(), 1u);
  EXPECT_EQ(Files().ReadAll("UserData.xml")->front(), '<');
  UserProfile::AddCoins(5);
  EXPECT_EQ(StoredCoins(), 45);
}

TEST_F(Startup, ADamagedFileIsMovedAsideAndTheLastGoodCopyOrTheTemplateTakesItsPlace) {
  const std::string notDeciphering = DataEncryptor::EncryptBase64(std::string(20, 'x'));
  const std::vector<std::pair<const char*, std::string>> damage = {
      {"Base64 that does not decipher", notDeciphering},
      {"neither Base64 nor XML", "this is not a save file"},
      {"enciphered text that is not XML", DataEncryptor::Encrypt("<UserData><CoinValue")},
      {"a value that is not a decimal integer",
       DataEncryptor::Encrypt(UserXml(0, 1, "").replace(UserXml(0, 1, "").find("value=\"0\""), 9, "value=\"12abc\""))},
      {"a power price that is not a number",
       DataEncryptor::Encrypt(UserXml(0, 1, "  <Power id=\"3\" value=\"1\" Desc=\"\" PowerValue=\"\" />\n"))},
  };
  for (bool withBackup : {true, false}) {
    for (const auto& [name, bytes] : damage) {
      SCOPED_TRACE(std::string(name) + (withBackup ? ", with a good copy" : ", without a good copy"));
      Engine e{std::make_shared<AssetDatabase>()};
      HeadlessPlatform hp(e);
      e.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
      UserProfile::ResetClassMembers();
      hp.Prefs().SetInt("LevelUpdate_1", 1);
      if (withBackup) {
        // A start with a good file leaves its copy behind.
        ASSERT_TRUE(hp.Files().WriteAll("UserData.xml", DataEncryptor::Encrypt(UserXml(321, 6))));
        e.CreateObject("First")->AddComponent<UserProfile>();
        e.DestroyAllImmediate();
        UserProfile::ResetClassMembers();
        ASSERT_TRUE(hp.Files().Exists("UserData.xml.bak"));
      }
      ASSERT_TRUE(hp.Files().WriteAll("UserData.xml", bytes));
      auto* p = e.CreateObject("UserProfile")->AddComponent<UserProfile>();

      EXPECT_EQ(*hp.Files().ReadAll("UserData.xml.bad"), bytes);  // nothing is destroyed
      ASSERT_TRUE(p->xdoc_userData);
      EXPECT_EQ(UserProfile::CoinBalance(), withBackup ? 321 : 0);
      EXPECT_EQ(UserProfile::UserCurrentLevel(), withBackup ? 6 : 1);
      EXPECT_TRUE(DataEncryptor::Decrypt(*hp.Files().ReadAll("UserData.xml")));
      std::string notice = p->TakeStartupNotice();
      EXPECT_NE(notice.find("damaged"), std::string::npos);
      EXPECT_NE(notice.find(withBackup ? "restored" : "new game"), std::string::npos) << notice;
      EXPECT_EQ(p->TakeStartupNotice(), "");  // told once
    }
  }
}

TEST_F(Startup, ADamagedLevelFileIsReplacedToo) {
  Store("UserData.xml", UserXml());
  Store("LevelData.xml", "<LevelData><level LevelNo=\"1\" ObjectCount=\"2\" ObjectType=\"4,,2\" /></LevelData>");
  Start();
  EXPECT_TRUE(Files().Exists("LevelData.xml.bad"));
  EXPECT_EQ(UserProfile::LevelDetails().size(), 30u);
}

// Each damaged save is kept under the next number, in order of damage; the nine newest stay
// and the oldest go first, so a later damage never takes an earlier one's name.
TEST_F(Startup, EveryDamagedSaveIsKeptUnderItsOwnNameAndTheOldestGoFirst) {
  for (int damage = 1; damage <= 12; ++damage) {
    SCOPED_TRACE(damage);
    Store("UserData.xml", "damaged save " + std::to_string(damage), /*plain=*/true);
    Start();
    engine.DestroyAllImmediate();
    UserProfile::ResetClassMembers();
  }
  for (const char* gone : {"UserData.xml.bad", "UserData.xml.bad2", "UserData.xml.bad3", "UserData.xml.bad13"})
    EXPECT_FALSE(Files().Exists(gone)) << gone;
  for (int i = 4; i <= 12; ++i)
    EXPECT_EQ(Files().ReadAll("UserData.xml.bad" + std::to_string(i)), "damaged save " + std::to_string(i));
}

// The copies take at most 16 MiB together, beyond the newest, which is kept whatever its
// size: older ones go, oldest first, to make room.
TEST_F(Startup, DamagedCopiesAreBoundInBytesAndTheNewestIsAlwaysKept) {
  const long long MiB = 1 << 20;
  struct Damage {
    long long bytes;
    std::vector<const char*> kept;  // the copies on disk afterwards
  };
  const std::vector<Damage> damages = {
      {10 * MiB, {"UserData.xml.bad"}},
      {5 * MiB, {"UserData.xml.bad", "UserData.xml.bad2"}},
      {2 * MiB, {"UserData.xml.bad2", "UserData.xml.bad3"}},
      {20 * MiB, {"UserData.xml.bad4"}},
      {1 * MiB, {"UserData.xml.bad5"}},
      {1 * MiB, {"UserData.xml.bad5", "UserData.xml.bad6"}},
  };
  const std::vector<std::string> names = {"UserData.xml.bad",  "UserData.xml.bad2", "UserData.xml.bad3",
                                          "UserData.xml.bad4", "UserData.xml.bad5", "UserData.xml.bad6"};
  int step = 0;
  for (const Damage& d : damages) {
    SCOPED_TRACE("damage " + std::to_string(++step));
    Store("UserData.xml", std::string(static_cast<size_t>(d.bytes), static_cast<char>('a' + step)), /*plain=*/true);
    Start();
    engine.DestroyAllImmediate();
    UserProfile::ResetClassMembers();
    std::vector<std::string> kept;
    for (const std::string& n : names)
      if (Files().Exists(n)) kept.push_back(n);
    EXPECT_EQ(kept, std::vector<std::string>(d.kept.begin(), d.kept.end()));
  }
}

// A damaged file too large to read (past the 64 MiB limit) is still kept aside, byte for
// byte, whether the good copy comes back or a new game starts.
TEST_F(Startup, ADamagedSaveTooLargeToReadIsStillKeptAside) {
  const std::string huge(static_cast<size_t>(65) << 20, 'z');
  for (bool withBackup : {true, false}) {
    SCOPED_TRACE(withBackup ? "with a good copy" : "without a good copy");
    for (const std::string& n : Files().List("UserData.xml*")) Files().Delete(n);
    if (withBackup) Store("UserData.xml.bak", UserXml(321, 6));
    Store("UserData.xml", huge, /*plain=*/true);
    Start();
    EXPECT_EQ(UserProfile::CoinBalance(), withBackup ? 321 : 0);
    EXPECT_NE(profile->TakeStartupNotice().find("damaged"), std::string::npos);
    const std::string kept = platform.DataDir() + "/UserData.xml.bad";
    ASSERT_TRUE(std::filesystem::exists(kept)) << "the damaged bytes were not kept";
    ASSERT_EQ(std::filesystem::file_size(kept), huge.size());
    std::ifstream in(kept, std::ios::binary);
    EXPECT_TRUE(std::equal(huge.begin(), huge.end(), std::istreambuf_iterator<char>(in)));
    engine.DestroyAllImmediate();
    UserProfile::ResetClassMembers();
  }
}

TEST_F(Startup, PowersInsideGroupingElementsAndObjectTypesInOrder) {
  const std::string items = ItemElements();
  Store("UserData.xml",
        "<Profile><CoinValue value=\"1\" /><UserLevel value=\"2\" />" + items +
            "<Power id=\"1\" value=\"3\" Desc=\"Top\" PowerValue=\"10\" Size=\"2\" />"
            "<Shop><Group><Power id=\"2\" value=\"4\" Desc=\"Deep\" PowerValue=\"20\" Size=\"1.5\" /></Group></Shop>"
            "</Profile>");
  Store("LevelData.xml",
        "<Levels><level LevelNo=\"1\" ObjectCount=\"3\" ObjectType=\"4,2,9\" />"
        "<World><level LevelNo=\"2\" ObjectCount=\"1\" ObjectType=\"7\" /></World></Levels>");
  UserProfile& p = Start();
  EXPECT_EQ(UserProfile::PowerDetails(), (std::vector<PowerData>{{1, 3, "Top", 10, 2}, {2, 4, "Deep", 20, 1.5f}}));
  ASSERT_EQ(UserProfile::LevelDetails().size(), 2u);
  EXPECT_EQ(UserProfile::LevelDetails()[0].List_LevelObjectID, (std::vector<int>{4, 2, 9}));
  EXPECT_EQ(UserProfile::LevelDetails()[1].LevelNumber, 2);
  EXPECT_EQ(p.ActualLevelToLoad, 2);
  EXPECT_EQ(p.DressID, 2);
}

TEST_F(Startup, ASaveFromBeforePowerSizesTakesSizesAndDescriptionsFromTheTemplate) {
  const std::string items = ItemElements();
  Store("UserData.xml", "<UserData><CoinValue value=\"5\" /><UserLevel value=\"1\" />" + items +
                            "<Power id=\"1\" value=\"3\" Desc=\"Extra Breath: start with a fuller breath bar\" "
                            "PowerValue=\"200\" /></UserData>");
  Start();
  ASSERT_EQ(UserProfile::PowerDetails().size(), 1u);
  const PowerData& p = UserProfile::PowerDetails()[0];
  EXPECT_EQ(p._powerCount, 3);  // the player's count is kept
  EXPECT_EQ(p._powerSize, 6);
  EXPECT_EQ(p._powerDesc, "Extra Breath: 6 more seconds of breath for one level");
}

TEST_F(Startup, APlayerNameFromThePreferences) {
  Prefs().SetString("PlayerName", "Marina");
  EXPECT_EQ(Start().PlayerName, "Marina");
}

TEST_F(Startup, ADuplicateProfileStaysUnregisteredAndDoesNothing) {
  UserProfile& first = Start();
  EventLog events;
  events.SubscribeAll();
  auto* second = engine.CreateObject("Second")->AddComponent<UserProfile>();
  EXPECT_EQ(UserProfile::Instance(), &first);
  EXPECT_FALSE(second->xdoc_userData);
  EXPECT_TRUE(events.calls.empty());
  EXPECT_EQ(UserProfile::PowerDetails().size(), 4u);
}

}  // namespace
}  // namespace tp::test
