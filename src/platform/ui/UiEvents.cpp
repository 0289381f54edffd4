#include "platform/ui/UiEvents.h"

#include "platform/ui/UiWorld.h"

namespace tp {

void UiEvents::TextInput(const std::string& utf8) { UiWorld::Shared()->Queue({UiWorld::TextOp::Kind::Text, utf8, 0}); }
void UiEvents::Backspace(int count) { UiWorld::Shared()->Queue({UiWorld::TextOp::Kind::Backspace, {}, count}); }
void UiEvents::Submit() { UiWorld::Shared()->Queue({UiWorld::TextOp::Kind::Submit, {}, 0}); }
void UiEvents::Back() { UiWorld::Shared()->Queue({UiWorld::TextOp::Kind::Back, {}, 0}); }
bool UiEvents::BackPressed() { return UiWorld::Shared()->BackPressed(); }

bool UiEvents::IsPointerOverUi(int fingerId) { return UiWorld::Shared()->OverUi(fingerId, false); }
bool UiEvents::TouchBeganOverUi(int fingerId) { return UiWorld::Shared()->OverUi(fingerId, true); }

Graphic* UiEvents::Raycast(Vec2 screenPoint) {
  auto hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front();
}

std::vector<Graphic*> UiEvents::RaycastAll(Vec2 screenPoint) {
  auto w = UiWorld::Shared();
  w->Layout();
  return w->RaycastAll(screenPoint);
}

std::vector<Graphic*> UiEvents::DrawList() {
  auto w = UiWorld::Shared();
  w->Layout();
  return w->DrawList();
}

std::vector<Canvas*> UiEvents::Canvases() { return UiWorld::Shared()->SortedCanvases(); }

InputField* UiEvents::Focused() { return UiWorld::Shared()->Focused(); }
void UiEvents::Focus(InputField* field) { UiWorld::Shared()->Focus(field); }
void UiEvents::ClearFocus(InputField* field) { UiWorld::Shared()->ClearFocus(field); }
void UiEvents::Process() { UiWorld::Shared()->Process(); }

}  // namespace tp
