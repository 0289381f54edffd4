#pragma once
#include <string>

#include "platform/core/Component.h"

namespace tp {

// Reserves the push-messaging state; no push service is contacted.
class FirebaseController : public Component, public OneInstance<FirebaseController> {
 public:
  static inline std::string myDeviceFCMToken;
  bool isFirebaseInitialized = false;

  void Awake() override { RegisterInstance(this); }

  static void Register();
};

}  // namespace tp
