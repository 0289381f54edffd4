#include "platform/ui/InputField.h"

#include "platform/ui/UiEvents.h"

namespace tp {
namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
size_t CountChars(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}
// Byte length of the first `chars` characters.
size_t PrefixBytes(const std::string& s, size_t chars) {
  size_t i = 0, n = 0;
  while (i < s.size()) {
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
      if (n == chars) break;
      ++n;
    }
    ++i;
  }
  return i;
}
}  // namespace

void InputField::SetText(std::string text) {
  if (characterLimit > 0 && CountChars(text) > static_cast<size_t>(characterLimit))
    text.resize(PrefixBytes(text, static_cast<size_t>(characterLimit)));
  text_ = std::move(text);
  UpdateLabels();
}

void InputField::Append(const std::string& utf8) {
  // Keep only typeable characters: a one-line field takes no line breaks or controls.
  std::string clean;
  for (unsigned char c : utf8)
    if (c >= 0x20 && c != 0x7F) clean.push_back(static_cast<char>(c));
  SetText(text_ + clean);
}

void InputField::Backspace(int count) {
  for (int i = 0; i < count && !text_.empty(); ++i) {
    size_t end = text_.size() - 1;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
    text_.resize(end);
  }
  UpdateLabels();
}

void InputField::OnSelect() {
  if (IsInteractable()) focused_ = true;
  UpdateLabels();
}

void InputField::EndEdit() {
  if (!focused_) return;
  focused_ = false;
  UiEvents::ClearFocus(this);
  UpdateLabels();
  std::vector<UiCall> calls = onEndEdit;
  for (const UiCall& c : calls) c.Invoke(static_cast<Object*>(this));
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  // A hidden field stops editing quietly; what was typed stays in it.
  if (focused_) {
    focused_ = false;
    UiEvents::ClearFocus(this);
    UpdateLabels();
  }
}

void InputField::UpdateLabels() {
  if (Text* t = textComponent.Get()) t->text = text_;
  // The caret of an edited field stands where the placeholder would be, so it goes then.
  if (Text* p = placeholder.Get()) p->GetSceneObject().SetActive(text_.empty() && !focused_);
}

}  // namespace tp
