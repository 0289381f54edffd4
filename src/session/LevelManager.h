#pragma once
#include "platform/core/Component.h"

namespace tp {

class LineRenderer;

// Root component of every level template: the references the session takes at spawn.
class LevelManager : public Component {
 public:
  Handle<SceneObject> MyPlayer;
  Handle<LineRenderer> MyLineRenderer;
  Handle<SceneObject> Particle_Bubble;
  Handle<SceneObject> Particle_Blood;
  Handle<SceneObject> Object_Chest;

  void OnEnable() override;
};

}  // namespace tp
