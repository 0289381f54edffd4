#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace tp {

class Text;
class Outline;

// A word of praise that pops up at its origin, holds for a second, then rises, fades and
// switches itself off. One object, reused for every showing.
class TextFlyerEffect : public Component {
 public:
  float moveSpeed = 50;
  float fadeSpeed = 1;
  bool canMove = false;
  bool canFade = false;
  Handle<Text> myTextComponent;
  Color initialOutlineColor{0, 0, 0, 1};
  Handle<Outline> myOutlineComponent;  // optional
  std::string msg;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Shows the flyer afresh with this text and lets it rise at once.
  void StartTextFlyer(std::string textToSet);
  void setCanFadeTrue();

 private:
  float CurrentAlpha() const;
  void SetAlpha(float alpha);
  Routine Fade(float targetAlpha, float duration);

  bool fadeStarted_ = false;
};

}  // namespace tp
