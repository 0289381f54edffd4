#pragma once
#include <string_view>

#include "platform/core/Component.h"

namespace tp {

class RectTransform;
class Text;

// The in-level hint that says what the player can do now, so a level never looks frozen:
// during the camera intro that a tap skips it; in path mode, once drawing opens, to draw a
// path (on level 1 a hand draws one from the swimmer toward the chest), and to draw again
// when the swimmer has no path left; in joystick mode, to tap to jump in and then to steer.
// It goes as soon as the player acts.
class PlayCue : public Component {
 public:
  Handle<Text> Text_Cue;
  Handle<RectTransform> Hand;
  float HandLoopSeconds = 1.6f;

  static constexpr const char* kSkipIntroText = "Tap to skip";
  static constexpr const char* kFirstPathText = "Draw a path to the chest";
  static constexpr const char* kNextPathText = "Draw a new path";
  static constexpr const char* kJumpInText = "Tap to jump in";
  static constexpr const char* kSteerText = "Steer to the chest";

  void OnEnable() override;
  void Update() override;

  // The text that fits the level's state now; empty when the player needs no cue.
  static std::string_view CurrentCue();

 private:
  void PlaceHand(bool shown);
  float handTime_ = 0;
  // The stick has been used since the in-level screen opened.
  static inline bool steered_ = false;
};

}  // namespace tp
