#pragma once
#include "platform/core/Component.h"

namespace tp {

class Animator;
class Text;

// Ends a failed level: analytics, a sad character, what ended the swim, and the retry
// button after a second.
class LevelFailedScreen : public Component {
 public:
  Handle<SceneObject> Button_Retry;
  Handle<Animator> My_Animator;
  Handle<Text> Text_Hint;

  static constexpr const char* kOutOfBreathText = "Take a breath and try again";
  static constexpr const char* kSharkText = "The shark got you";
  static constexpr const char* kOctopusText = "The octopus held you too long";
  // The stage's characters in character order; the equipped one is shown and animated.
  Handle<SceneObject> Characters;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;  // Escape or the phone's back acts as Home once Retry is shown

  void OnRetryButtonPressed();
  void OnHomeButtonPressed();

 private:
  friend struct UiTypeTables;
  void EnableNextButton();

  int coinValue = 0;  // a failure awards nothing; kept so a reward can be set here later
};

}  // namespace tp
