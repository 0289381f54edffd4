#pragma once
#include <string>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCall.h"

namespace tp {

// A one-line text entry. A tap focuses it; while focused it receives the backend's typed
// text, backspaces and Enter (through UiEvents). Enter, Escape / back, or a tap elsewhere
// ends the editing: the onEndEdit bindings are called with this field (unless a binding
// gives its own argument). The shown text goes to textComponent; the placeholder label is
// shown only while the text is empty and the field is not being edited.
class InputField : public Selectable {
 public:
  Handle<Text> textComponent;
  Handle<Text> placeholder;
  int characterLimit = 0;  // characters (not bytes); 0: no limit
  std::vector<UiCall> onEndEdit;

  const std::string& GetText() const { return text_; }
  std::string TextValue() const { return text_; }  // for the field table
  // Cut to characterLimit; updates the labels. Does not end the editing.
  void SetText(std::string text);
  bool IsFocused() const { return focused_; }

  // Typed text (UTF-8), appended up to the limit.
  void Append(const std::string& utf8);
  // Removes the last `count` characters.
  void Backspace(int count = 1);
  // Ends the editing now, calling the onEndEdit bindings once.
  void EndEdit();

  void OnEnable() override { UpdateLabels(); }
  void OnDisable() override;
  void OnSelect() override;
  void OnDeselect() override { EndEdit(); }

 private:
  void UpdateLabels();
  std::string text_;
  bool focused_ = false;
};

}  // namespace tp
