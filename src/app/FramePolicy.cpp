#include "app/FramePolicy.h"

#include "platform/core/SceneObject.h"
#include "profile/UserProfile.h"
#include "ui/ScreenContainer.h"

namespace tp {

bool FramePolicy::MenuAtRest() {
  ScreenContainer* sc = ScreenContainer::Instance();
  if (!sc) return false;
  auto shown = [](const Handle<SceneObject>& screen) {
    SceneObject* s = screen.Get();
    return s && s->ActiveInHierarchy();
  };
  // The loading cover leads into the camera intro, which moves the whole view.
  if (shown(sc->LoadingScreen)) return false;
  if (UserProfile* p = UserProfile::Instance(); p && p->IsGameStart) return false;
  return shown(sc->StartScreen) || shown(sc->StoreScreen) || shown(sc->SettingScreen) ||
         shown(sc->LevelCompleteScreen) || shown(sc->LevelFailedScreen);
}

}  // namespace tp
