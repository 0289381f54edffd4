#pragma once
#include <string>

#include "platform/core/MathTypes.h"
#include "ui/FlyerEffect.h"

namespace tp {

class Text;
class Outline;

// A word of praise that pops up at its origin, holds for a second, then rises, fades and
// switches itself off.
class TextFlyerEffect : public FlyerEffect {
 public:
  Handle<Text> myTextComponent;
  Color initialOutlineColor{0, 0, 0, 1};
  Handle<Outline> myOutlineComponent;  // optional
  std::string msg;

 protected:
  void ResetLook() override;
  void KeepText(std::string textToSet) override;
  float CurrentAlpha() const override;
  void SetAlpha(float alpha) override;
};

}  // namespace tp
