// The coin, level and power counters.
#include "MainSceneFixture.h"

#include "ui/CoinTextUpdater.h"
#include "ui/PowerCountUpdater.h"

namespace tp {
namespace {

constexpr const char* kCoins = "Canvas/Screens/StartScreen/CoinCounter/Text_Coins";
constexpr const char* kLevel = "Canvas/Screens/StartScreen/LevelLabel";

class Counters : public MainSceneFixture {
 protected:
  void SetUp() override { Load(); }
  // stoi throws on a label that does not start with a number, which fails the test.
  int Shown() const { return std::stoi(TextOf(kCoins)); }
  std::string Power(int id) const {
    return TextOf("Canvas/Screens/StartScreen/Powers/Power_" + std::to_string(id) + "/Count");
  }
};

// Additions show without a frame being stepped, while a deduction is spread over frames. The label
// still reads 1000 right after the deduction, then must fall without rising again or passing below
// 700.
TEST_F(Counters, SpendingRollsTheCoinsDownInAboutASecondAdditionsJump) {
  UserProfile::AddCoins(1000);
  EXPECT_EQ(TextOf(kCoins), "1000");  // at once
  UserProfile::DeductCoins(300);
  const double t0 = engine.GameTime();
  int last = Shown();
  EXPECT_EQ(last, 1000);
  double reached = -1;
  while (engine.GameTime() - t0 < 1.5) {
    platform.Step();
    const int now = Shown();
    EXPECT_LE(now, last);
    EXPECT_GE(now, 700);
    // True only within half a frame of the middle, at 60 frames a second. Halfway through the roll
    // the label should read 1000 - 300 * 0.5 = 850; a frame is worth 300 / 60 = 5 coins, so the
    // tolerance of 10 allows two frames.
    if (std::abs(engine.GameTime() - t0 - 0.5) < 0.5 / 60) {
      EXPECT_NEAR(now, 850, 10);
    }
    // Keeps the first time the total is reached. If it never is, reached stays -1 and the check
    // after the loop fails.
    if (now == 700 && reached < 0) reached = engine.GameTime() - t0;
    last = now;
  }
  EXPECT_NEAR(reached, 1.0, 2.5 / 60);
  UserProfile::AddCoins(25);
  EXPECT_EQ(TextOf(kCoins), "725");
}

TEST_F(Counters, LevelLabelPadsBelowTen) {
  struct Case {
    int level;
    const char* text;
  };
  // The levels must be listed in rising order, since the inner loop can only raise the current
  // level: from 1 to 9 takes 8 updates, from 9 to 10 one.
  for (Case c : {Case{1, "Level 01"}, Case{9, "Level 09"}, Case{10, "Level 10"}, Case{12, "Level 12"}}) {
    while (UserProfile::UserCurrentLevel() < c.level) profile->UpdateCurrentLevel();
    EXPECT_EQ(TextOf(kLevel), c.text);
  }
}

// An empty power reads 0 when its counter is first shown. A change to another power's count
// refreshes it too, and from then it reads + until the counter is shown afresh.
TEST_F(Counters, PowerCountReadsZeroFirstThenPlusAfterAnyPowerChange) {
  for (int id = 1; id <= 4; ++id) EXPECT_EQ(Power(id), "0") << id;
  profile->SetPowerCount(2, 1);
  EXPECT_EQ(Power(1), "+");
  EXPECT_EQ(Power(2), "1");
  profile->SetPowerCount(3, 3);
  EXPECT_EQ(Power(3), "3");
  // Shown afresh (the start screen hidden and back), an empty power reads 0 again.
  Screen("StartScreen")->SetActive(false);
  Screen("StartScreen")->SetActive(true);
  EXPECT_EQ(Power(1), "0");
}

TEST_F(Counters, PowerCounterWithoutAnIdLeavesItsLabelAndAbsentLabelsAreIgnored) {
  SceneObject* holder = engine.CreateObject("Counters");
  // Inactive while it is put together, so the power counter's label is already assigned when the
  // components first become active.
  holder->SetActive(false);
  Text* label = holder->AddComponent<Text>();
  label->text = "x";
  auto* power = holder->AddComponent<PowerCountUpdater>();
  power->txtCount = label;
  auto* coins = holder->AddComponent<CoinTextUpdater>();  // no label
  holder->SetActive(true);
  EXPECT_EQ(label->text, "x");
  platform.RunSeconds(0.2);
  // Sends a coin change, and the frames after it, through the counter that has no label; the test
  // passes if nothing breaks and the other label keeps its x.
  UserProfile::DeductCoins(5);
  platform.RunSeconds(0.2);
  EXPECT_EQ(label->text, "x");
  (void)coins;
}

}  // namespace
}  // namespace tp
