#pragma once
#include "platform/core/Component.h"

namespace tp {

// The in-level screen: resets the breath and star bars when shown; restart and reset-path.
class GamePlayScreen : public Component {
 public:
  void OnEnable() override;

  void OnRestartButtonPressed();
  void ResetPath();
};

}  // namespace tp
