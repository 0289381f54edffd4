/*
 * Shows messages raised through ShareController::Told on a panel for a limited time. The component
 * listens while it is enabled, and Update counts the time down and hides the panel when it runs
 * out.
 */
#include "ui/ShareNotice.h"

#include "platform/assets/TypeBuilder.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "services/ShareController.h"

namespace tp {

void ShareNotice::OnEnable() { ShareController::Told.Subscribe(this, &ShareNotice::Show); }

void ShareNotice::OnDisable() { ShareController::Told.Unsubscribe(this, &ShareNotice::Show); }

void ShareNotice::Show(const std::string& message) {
  if (Text* label = Text_Message.Get()) label->text = message;
  if (SceneObject* panel = Panel.Get()) panel->SetActive(true);
  // A message that arrives while the panel is up replaces the text and restarts the full time.
  left_ = Seconds;
}

void ShareNotice::Update() {
  if (left_ <= 0) return;
  left_ -= Time::DeltaTime();
  if (left_ > 0) return;
  if (SceneObject* panel = Panel.Get()) panel->SetActive(false);
}

void ShareNotice::Register() {
  TypeBuilder<ShareNotice>("ShareNotice")
      .Field("Panel", &ShareNotice::Panel)
      .Field("Text_Message", &ShareNotice::Text_Message)
      .Field("Seconds", &ShareNotice::Seconds)
      .Method("Show", &ShareNotice::Show)
      .Register();
}

}  // namespace tp
