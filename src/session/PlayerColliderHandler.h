#pragma once
#include "platform/core/Component.h"

namespace tp {

// A trigger handler that reacts to nothing; some character templates carry it.
class PlayerColliderHandler : public Component {
 public:
  void OnTriggerEnter(Collider&) override {}
};

}  // namespace tp
