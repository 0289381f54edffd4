#include "platform/ui/Button.h"

namespace tp {

void Button::Press() {
  if (!IsInteractable()) return;
  // A handler may change or destroy this button; work on a copy of the list.
  std::vector<UiCall> calls = onClick;
  for (const UiCall& c : calls) c.Invoke();
}

}  // namespace tp
