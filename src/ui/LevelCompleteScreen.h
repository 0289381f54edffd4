#pragma once
#include "platform/core/Component.h"

namespace tp {

class Animator;
class Text;

// Ends a completed level: analytics, the stars replayed, the coin award as flying coins, a
// happy character, and after 3 s the next and home buttons. The award, the best stars and
// (but on a replay) the advance are saved before it shows (at the treasure); the coins only
// bring the award onto the counter, and leaving announces the next level.
class LevelCompleteScreen : public Component {
 public:
  static constexpr int kStarSlots = 3;

  Handle<SceneObject> Button_Next;
  Handle<SceneObject> Button_Home;
  Handle<Animator> My_Animator;
  Handle<Text> Text_CoinCount;
  Handle<Transform> CoinStartAnimation;
  Handle<Transform> CoinEndAnimation;
  Handle<SceneObject> StarParent;
  // The stage's characters in character order; the equipped one is shown and animated.
  Handle<SceneObject> Characters;
  // Shown on a replay only: what it paid for, or why it paid nothing.
  Handle<Text> Text_ReplayNote;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;  // Escape or the phone's back acts as Home once Home is shown

  void OnNextButtonPressed();
  void OnHomeButtonPressed();
  // A screenshot of this screen shared with a line about the level.
  void OnShareButtonPressed();

  int CoinValue() const { return coinValue; }
  // Coins of the award per template number: 50 per template up to 250.
  static int AwardForTemplate(int templateNumber);
  // A replay from the map pays only for stars beyond the best the level had, one flying
  // coin each, so playing a finished level over and over earns nothing more.
  static int ReplayAward(int stars, int bestBefore);

 private:
  friend struct UiTypeTables;
  void EnableNextButton();
  Routine CoinAward();
  Routine StarRoutine();

  int coinValue = 0;
  int finishedLevel_ = 0;  // the player's level number this screen is about
  int replayLevel_ = 0;    // the level played again from the map, else 0
  int stars_ = 0;          // the stars this screen shows and the win kept
  bool seaDone_ = false;   // this reward ends the last level: the sea-done moment follows
};

}  // namespace tp
