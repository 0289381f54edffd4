#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace tp {

class RectTransform;
class Text;

// The in-level hint that says what the player can do now, so a level never looks frozen:
// during the camera intro that a tap skips it; in path mode, once drawing opens, to draw a
// path (on level 1 a hand draws one from the swimmer toward the chest), and to draw again
// when the swimmer has no path left; in joystick mode, to tap to jump in and then to steer.
// It goes as soon as the player acts. Its line stays where the scene puts it unless that
// covers the swimmer, the boat or an element listed in `Avoid` (buttons, the top bar): then
// it moves to the nearest clear place down or up the screen.
class PlayCue : public Component {
 public:
  Handle<Text> Text_Cue;
  Handle<RectTransform> Hand;
  float HandLoopSeconds = 1.6f;
  std::vector<Handle<RectTransform>> Avoid;

  static constexpr const char* kSkipIntroText = "Tap to skip";
  static constexpr const char* kFirstPathText = "Draw a path to the chest";
  static constexpr const char* kNextPathText = "Draw a new path";
  static constexpr const char* kJumpInText = "Tap to jump in";
  static constexpr const char* kSteerText = "Steer to the chest";

  void OnEnable() override;
  void Update() override;
  // After the camera has moved for the frame, so the line is placed against what is drawn.
  void LateUpdate() override;

  // The text that fits the level's state now; empty when the player needs no cue.
  static std::string_view CurrentCue();

 private:
  void PlaceHand(bool shown);
  void PlaceText();
  float handTime_ = 0;
  bool homeKnown_ = false;
  Vec2 home_{0, 0};  // where the scene puts the line
  // The stick has been used since the in-level screen opened.
  static inline bool steered_ = false;
};

}  // namespace tp
