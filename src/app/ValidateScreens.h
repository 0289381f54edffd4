#pragma once
#include <string>
#include <utility>
#include <vector>

namespace tp {

class SceneObject;
class ScreenContainer;

// What the screens' code reaches for in the main scene: the buttons bound to each screen's
// handlers (Play, the power counters, Share, Send feedback, the settings switches, ...), the
// in-level cue with its text and hand, and the notice that tells the player what a share did.
// Each problem names the object it was found at (or the screen that lacks something).
std::vector<std::pair<const SceneObject*, std::string>> ScreenProblems(const SceneObject& root,
                                                                       const ScreenContainer& screens);

}  // namespace tp
