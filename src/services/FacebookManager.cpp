#include "services/FacebookManager.h"

#include "platform/assets/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/device/Social.h"

namespace tp {

namespace {
ISocial* Client() { return Engine::Current().GetDevices().social; }
}  // namespace

void FacebookManager::Awake() {
  // The frame-rate cap is an iOS matter; no iOS build exists, so the engine default stays.
  ISocial* social = Client();
  if (!social) return;
  // The client may finish later; by then this component may be gone.
  social->Init([self = Handle<FacebookManager>(this)] {
    if (FacebookManager* f = self.Get()) f->FBInitCallback();
  });
}

void FacebookManager::FBInitCallback() {
  if (ISocial* social = Client(); social && social->IsInitialized()) social->ActivateApp();
}

void FacebookManager::OnApplicationPause(bool paused) {
  if (paused) return;
  if (ISocial* social = Client(); social && social->IsInitialized()) social->ActivateApp();
}

void FacebookManager::Register() { TypeBuilder<FacebookManager>("FacebookManager").Register(); }

}  // namespace tp
