/*
 * Reads the current engine's input state on each call and returns touches by reference.
 */
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace tp {

int Input::TouchCount() { return static_cast<int>(Engine::Current().GetInput().touches.size()); }
// at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and throws
// too.
const Touch& Input::GetTouch(int index) { return Engine::Current().GetInput().touches.at(static_cast<size_t>(index)); }
const std::vector<Touch>& Input::Touches() { return Engine::Current().GetInput().touches; }
float Input::GetAxis(std::string_view name) {
  const InputState& s = Engine::Current().GetInput();
  if (name == "Horizontal") return s.horizontal;
  if (name == "Vertical") return s.vertical;
  return 0;
}

}  // namespace tp
