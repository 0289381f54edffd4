#pragma once
#include "platform/core/Component.h"

namespace tp {

// Shows a world-space stage (a preview character with its own camera) exactly while the
// screen it sits on is shown. The interface draws above the 3D view, so characters of the
// store and result screens live on such a stage, seen through a gap in the screen's panel.
class ScreenStage : public Component {
 public:
  Handle<SceneObject> Stage;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tp
