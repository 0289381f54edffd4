#include "services/ServicesTypes.h"

#include "services/AudioManager.h"
#include "services/FacebookManager.h"
#include "services/FirebaseController.h"
#include "services/GameAnalyticsManager.h"
#include "services/LocalNotificationController.h"
#include "services/ShareController.h"
#include "services/VibrationController.h"

namespace tp {

void RegisterServicesTypes() {
  AudioManager::Register();
  VibrationController::Register();
  LocalNotificationController::Register();
  ShareController::Register();
  GameAnalyticsManager::Register();
  FacebookManager::Register();
  FirebaseController::Register();
}

}  // namespace tp
