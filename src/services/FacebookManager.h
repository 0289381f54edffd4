#pragma once
#include "platform/core/Component.h"

namespace tp {

// Initialises the social network client and reports each app activation to it.
class FacebookManager : public Component {
 public:
  void Awake() override;
  void OnApplicationPause(bool paused) override;

  static void Register();

 private:
  void FBInitCallback();
};

}  // namespace tp
