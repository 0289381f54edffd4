/*
 * Checks how the profile keeps owned items and powers. The owned items are comma-separated lists
 * in the loaded document, which the tests set directly through SetOwned, while the power records
 * are read at the start into a list of their own. An item update has to reach the document, the
 * file and the field of the equipped id, so the tests look at all three. Power changes are
 * followed through the records, the file and the announced event.
 */
#include "ProfileTestSupport.h"

namespace tp::test {
namespace {

class Items : public ProfileTest {
 protected:
  void SetUp() override {
    // A second Power with id 2, behind the ones UserXml writes. It shows which of two equal ids a
    // lookup takes and which of them a change reaches.
    Store("UserData.xml", UserXml(0, 1, "  <Power id=\"2\" value=\"9\" Desc=\"Twin\" PowerValue=\"1\" />\n"));
    Start();
  }
  // Changes the document in memory and not the file, which catches up with the next save. The
  // getters and checks read the document when called, so they see the new list at once. Needs a
  // loaded document.
  void SetOwned(const char* element, const char* attribute, const char* list) {
    profile->xdoc_userData->document_element().child(element).attribute(attribute).set_value(list);
  }
};

TEST_F(Items, UpdatingAnItemRecordsItAsOwnedEquipsItAndSaves) {
  struct Case {
    const char* name;
    const char* element;
    const char* attribute;
    const char* before;
    int id;
    const char* after;
    std::function<void(UserProfile&, int)> update;
    std::function<std::string(UserProfile&)> owned;
    // A pointer to the member with the equipped id, so that one loop can check dresses,
    // animations, characters and nets.
    int UserProfile::*field;
  };
  auto dress = [](UserProfile& p, int id) { p.UpdateDressID(id); };
  auto anim = [](UserProfile& p, int id) { p.UpdateAnimationID(id); };
  auto chara = [](UserProfile& p, int id) { p.UpdateCharacterID(id); };
  auto net = [](UserProfile& p, int id) { p.UpdateNetID(id); };
  // A new id is added as a comma and the number, whatever the list held before: 1,2 and 3 give
  // 1,2,3. An id that counts as owned leaves the list alone but is still equipped.
  const std::vector<Case> cases = {
      {"a new dress is appended", "PlayerDressID", "OwenedDresses", "1,2", 3, "1,2,3", dress,
       [](UserProfile& p) { return p.GetOwenedDressIDs(); }, &UserProfile::DressID},
      {"an owned dress is only equipped", "PlayerDressID", "OwenedDresses", "1,2", 2, "1,2", dress,
       [](UserProfile& p) { return p.GetOwenedDressIDs(); }, &UserProfile::DressID},
      {"2 occurs in 12, so the list stays", "DanceAnimationID", "OwenedAnimations", "1,12", 2, "1,12", anim,
       [](UserProfile& p) { return p.GetOwenedAnimationIDs(); }, &UserProfile::AnimationID},
      {"an empty list becomes ,4", "PlayerCharacterID", "OwenedCharacters", "", 4, ",4", chara,
       [](UserProfile& p) { return p.GetOwenedCharacterIDs(); }, &UserProfile::CharacterID},
      {"nets too", "PlayerNetID", "OwenedNets", "1", 5, "1,5", net, [](UserProfile& p) { return p.GetOwenedNetIDs(); },
       &UserProfile::NetID},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetOwned(c.element, c.attribute, c.before);
    c.update(*profile, c.id);
    EXPECT_EQ(c.owned(*profile), c.after);
    // Read back from the file, whereas the line before asks the document in memory; an update that
    // skipped the save would fail here.
    EXPECT_EQ(StoredAttribute(c.element, c.attribute), c.after);
    EXPECT_EQ(StoredAttribute(c.element, "value"), std::to_string(c.id));
    EXPECT_EQ((*profile).*c.field, c.id);
  }
}

// The checks compare the number of pieces with a wanted total and do not look at the ids.
// Characters need 4. Animations need exactly 11, so 10 and 12 both fail. For dresses the total is
// the number of textures listed for the equipped character.
TEST_F(Items, AllPurchasedChecksCountEveryPieceOfTheList) {
  struct Case {
    const char* element;
    const char* attribute;
    const char* list;
    std::function<bool(UserProfile&)> check;
    bool expected;
  };
  auto chars = [](UserProfile& p) { return p.CheckForAllCharacterPurchased(); };
  auto anims = [](UserProfile& p) { return p.CheckForAllAnimationPurchased(); };
  auto dresses = [](UserProfile& p) { return p.CheckForAllDressPurchased(); };
  const std::vector<Case> cases = {
      {"PlayerCharacterID", "OwenedCharacters", "1,2,3,4", chars, true},
      {"PlayerCharacterID", "OwenedCharacters", "1,2,3", chars, false},
      {"PlayerCharacterID", "OwenedCharacters", ",2,3,4", chars, true},  // the empty piece counts
      {"DanceAnimationID", "OwenedAnimations", "1,2,3,4,5,6,7,8,9,10,11", anims, true},
      {"DanceAnimationID", "OwenedAnimations", "1,2,3,4,5,6,7,8,9,10", anims, false},
      {"DanceAnimationID", "OwenedAnimations", "1,2,3,4,5,6,7,8,9,10,11,12", anims, false},
      {"PlayerDressID", "OwenedDresses", "1,2,3", dresses, true},
      {"PlayerDressID", "OwenedDresses", "1,2", dresses, false},
  };
  // Character 1 has three dresses, character 2 two.
  profile->CharacterTexturesList = {{1, {"Textures/A1", "Textures/A2", "Textures/A3"}},
                                    {2, {"Textures/B1", "Textures/B2"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attribute) + "=" + c.list);
    SetOwned(c.element, c.attribute, c.list);
    EXPECT_EQ(c.check(*profile), c.expected);
  }
  // The list 1,2 failed above for character 1 with three textures; character 2 has two, so the
  // same list is now complete.
  profile->CharacterID = 2;
  SetOwned("PlayerDressID", "OwenedDresses", "1,2");
  EXPECT_TRUE(profile->CheckForAllDressPurchased());
  profile->CharacterID = 7;  // no such entry: nothing to own all of
  EXPECT_FALSE(profile->CheckForAllDressPurchased());
}

TEST_F(Items, WithoutADocumentGettersAreEmptyChecksFalseAndUpdatesDoNothing) {
  std::string before = *Files().ReadAll("UserData.xml");
  profile->xdoc_userData.reset();
  EXPECT_EQ(profile->GetOwenedDressIDs(), "");
  EXPECT_EQ(profile->GetOwenedNetIDs(), "");
  EXPECT_FALSE(profile->CheckForAllCharacterPurchased());
  profile->UpdateDressID(3);
  // The equipped id must not run ahead of a document that cannot record it, so it stays at the 2
  // from the start.
  EXPECT_EQ(profile->DressID, 2);
  EXPECT_EQ(*Files().ReadAll("UserData.xml"), before);
}

TEST_F(Items, PowerLookupsTakeTheFirstRecordAndUnknownIdsGiveNothing) {
  EXPECT_EQ(profile->GetPowerCount(1), 2);
  EXPECT_EQ(profile->GetPowerCoinValue(1), 200);
  EXPECT_EQ(profile->GetPowerDetails(2), (PowerData{2, 0, "Second", 350, 1}));  // not the later duplicate
  EXPECT_EQ(profile->GetPowerCount(9), 0);
  EXPECT_EQ(profile->GetPowerCoinValue(9), 0);
  // An unknown id gives an empty result here, where the count and the price give 0.
  EXPECT_FALSE(profile->GetPowerDetails(9));
  EXPECT_FALSE(profile->GetPowerUnlockStatus(1));
  // The unlocked state lives in the preferences under a key built from the id, not in the user
  // file. It is read at the call, so setting it after the start is enough.
  Prefs().SetInt("Power_3_Unlocked", 1);
  EXPECT_TRUE(profile->GetPowerUnlockStatus(3));
}

TEST_F(Items, SetPowerCountWritesEveryElementWithThatIdAndAnnounces) {
  EventLog events;
  events.SubscribeAll();
  profile->SetPowerCount(2, 5);
  EXPECT_EQ(profile->GetPowerCount(2), 5);
  // The records stand in the order of the file, so index 2 is the element added in SetUp. The
  // change updates the first match in memory, but every match in the document.
  EXPECT_EQ(UserProfile::PowerDetails()[2]._powerCount, 9);  // the duplicate record is not looked up
  pugi::xml_document doc = StoredDoc("UserData.xml");
  int twos = 0;
  for (auto p : doc.select_nodes("//Power[@id='2']")) {
    EXPECT_EQ(std::string(p.node().attribute("value").value()), "5");
    ++twos;
  }
  // Guards the loop above, which would pass without checking anything if no element matched.
  EXPECT_EQ(twos, 2);
  EXPECT_EQ(events.calls, std::vector<std::string>{"power 'power'"});

  // An unknown power changes nothing and announces nothing, but the file is still rewritten.
  events.calls.clear();
  // Puts foreign text in the file behind the profile's back, so that a rewrite shows even though
  // no value has changed.
  ASSERT_TRUE(Files().WriteAll("UserData.xml", "marker"));
  profile->SetPowerCount(9, 1);
  EXPECT_TRUE(events.calls.empty());
  EXPECT_NE(*Files().ReadAll("UserData.xml"), "marker");
  // Announces without a change of count, so the event alone is expected.
  profile->OnPowerCountUpdate();
  EXPECT_EQ(events.calls, std::vector<std::string>{"power 'power'"});
}

}  // namespace
}  // namespace tp::test
