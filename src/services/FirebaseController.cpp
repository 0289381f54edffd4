#include "services/FirebaseController.h"

#include "platform/assets/TypeBuilder.h"

namespace tp {

void FirebaseController::Register() {
  TypeBuilder<FirebaseController>("FirebaseController")
      .Field("isFirebaseInitialized", &FirebaseController::isFirebaseInitialized)
      .Register();
}

}  // namespace tp
