/*
 * Checks that the main scene is wired for the handlers its screens carry, and collects a problem
 * for each thing it finds lacking. ScreenProblems takes the screens from the ScreenContainer,
 * compares their buttons with tables of required bindings, then checks the references held by the
 * settings screen, the in-level cue and the share notice. The button tables and the cue and
 * settings checks look inside one screen, while the share check searches the whole tree under
 * root. Nothing in the scene is changed, and the checks share only the growing problem list, so
 * their order decides just the order of the reports.
 */
#include "app/ValidateScreens.h"

#include <variant>

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/ShareController.h"
#include "ui/GamePlayScreen.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/LevelFailedScreen.h"
#include "ui/PlayCue.h"
#include "ui/ScreenContainer.h"
#include "ui/SettingScreen.h"
#include "ui/ShareNotice.h"
#include "ui/StartScreen.h"

namespace tp {

namespace {

using Problems = std::vector<std::pair<const SceneObject*, std::string>>;

// A button the screen needs: one bound to `component.method` (with the int argument, if any).
struct Needed {
  // Component and method are plain text compared with the scene's bindings, so renaming a handler
  // means changing its row here too; the compiler won't notice.
  const char* component;
  const char* method;
  // Zero means the binding's argument is not looked at, so a handler that must receive a real 0
  // can't be asked for.
  int argument;  // 0: none
  const char* what;
};

// One matching call is enough, even when the button has other calls in onClick.
bool HasButtonFor(const SceneObject& screen, const Needed& n) {
  std::vector<Button*> buttons;
  screen.GetComponentsInChildren(buttons, true);
  for (const Button* b : buttons)
    for (const UiCall& call : b->onClick) {
      if (call.component != n.component || call.method != n.method) continue;
      // get_if gives null when the argument holds another type, so such a call can't meet a row
      // that asks for a number. With 2 wanted, a call passing 1 is passed over and the search goes
      // on.
      const int* arg = std::get_if<int>(&call.argument);
      if (n.argument == 0 || (arg && *arg == n.argument)) return true;
    }
  return false;
}

template <class ScreenType>
void NeedButtons(Problems& out, const SceneObject* screen, std::initializer_list<Needed> needed) {
  // Only a screen that carries its handlers needs the buttons for them.
  if (!screen || !screen->GetComponent<ScreenType>()) return;
  // Each unmet row is its own problem. A missing third counter reads "needs the Bubble Trail
  // counter: a button bound to StartScreen.OnPowerButtonPressed 3"; rows with 0 end after the
  // method name.
  for (const Needed& n : needed)
    if (!HasButtonFor(*screen, n))
      out.emplace_back(screen, std::string("needs ") + n.what + ": a button bound to " + n.component + "." + n.method +
                                   (n.argument ? " " + std::to_string(n.argument) : std::string()));
}

// The walk starts at the object itself, so root counts as under root. Null gives false, which lets
// callers test "unset" and "outside this tree" in one call.
bool Under(const SceneObject* o, const SceneObject& root) {
  for (const SceneObject* p = o; p; p = p->Parent())
    if (p == &root) return true;
  return false;
}

}  // namespace

// An empty result means no problem was found. The pairs hold plain pointers into the scene, so use
// them while its objects still exist.
Problems ScreenProblems(const SceneObject& root, const ScreenContainer& screens) {
  Problems out;
  // The four counters share one handler and differ only in the argument, so a button for 1 doesn't
  // satisfy the row for 2.
  NeedButtons<StartScreen>(out, screens.StartScreen.Get(),
                           {{"StartScreen", "OnStartButtonPressed", 0, "the Play button"},
                            {"StartScreen", "OnSettingButtonPressed", 0, "the settings button"},
                            {"StartScreen", "OnStoreButtonPressed", 0, "the store button"},
                            {"StartScreen", "OnPowerButtonPressed", 1, "the Extra Breath counter"},
                            {"StartScreen", "OnPowerButtonPressed", 2, "the Shark Shield counter"},
                            {"StartScreen", "OnPowerButtonPressed", 3, "the Bubble Trail counter"},
                            {"StartScreen", "OnPowerButtonPressed", 4, "the Star Magnet counter"}});
  NeedButtons<SettingScreen>(out, screens.SettingScreen.Get(),
                             {{"SettingScreen", "OnMusicButtonPressed", 0, "the music switch"},
                              {"SettingScreen", "OnSoundButtonPressed", 0, "the sound-effects switch"},
                              {"SettingScreen", "OnVibrateButtonPressed", 0, "the vibration switch"},
                              {"SettingScreen", "OnFeedbackButtonPressed", 0, "the Send feedback button"},
                              {"SettingScreen", "OnCloseButtonPressed", 0, "the close button"}});
  NeedButtons<LevelCompleteScreen>(out, screens.LevelCompleteScreen.Get(),
                                   {{"LevelCompleteScreen", "OnNextButtonPressed", 0, "the Next button"},
                                    {"LevelCompleteScreen", "OnHomeButtonPressed", 0, "the Home button"},
                                    {"LevelCompleteScreen", "OnShareButtonPressed", 0, "the Share button"}});
  NeedButtons<LevelFailedScreen>(out, screens.LevelFailedScreen.Get(),
                                 {{"LevelFailedScreen", "OnRetryButtonPressed", 0, "the Retry button"},
                                  {"LevelFailedScreen", "OnHomeButtonPressed", 0, "the Home button"}});
  NeedButtons<GamePlayScreen>(out, screens.GamePlayScreen.Get(),
                              {{"GamePlayScreen", "OnRestartButtonPressed", 0, "the restart button"},
                               {"GamePlayScreen", "ResetPath", 0, "the reset-path button"}});

  if (const SceneObject* settings = screens.SettingScreen.Get())
    if (const auto* s = settings->GetComponent<SettingScreen>()) {
      if (!s->Image_Music.Get()) out.emplace_back(settings, "SettingScreen.Image_Music is not set");
      if (!s->Image_Sound.Get()) out.emplace_back(settings, "SettingScreen.Image_Sound is not set");
      if (!s->Image_Vibrate.Get()) out.emplace_back(settings, "SettingScreen.Image_Vibrate is not set");
    }

  // What to do next, and on level 1 the hand that draws the first path.
  if (const SceneObject* level = screens.GamePlayScreen.Get()) {
    std::vector<PlayCue*> cues;
    level->GetComponentsInChildren(cues, true);
    if (cues.empty())
      out.emplace_back(level, "the in-level screen needs a PlayCue (the line that says what to do, the level-1 hand)");
    for (const PlayCue* cue : cues) {
      // The handle is tested before it is followed to its object; an unset one becomes null and
      // fails in Under.
      if (!Under(cue->Text_Cue.Get() ? &cue->Text_Cue->GetSceneObject() : nullptr, root))
        out.emplace_back(&cue->GetSceneObject(), "PlayCue.Text_Cue must point at the cue's text");
      if (!Under(cue->Hand.Get() ? &cue->Hand->GetSceneObject() : nullptr, root))
        out.emplace_back(&cue->GetSceneObject(), "PlayCue.Hand must point at the level-1 hand");
    }
  }

  // A share or Send feedback tells the player what it did through the notice.
  std::vector<ShareController*> sharers;
  root.GetComponentsInChildren(sharers, true);
  // A scene with no ShareController needs no notice, and any notices in it go unchecked.
  if (!sharers.empty()) {
    std::vector<ShareNotice*> notices;
    root.GetComponentsInChildren(notices, true);
    // With no notice to point at, the problem is attached to the first sharer found.
    if (notices.empty())
      out.emplace_back(&sharers.front()->GetSceneObject(),
                       "a ShareController needs a ShareNotice in the scene, to tell the player what a share did");
    // A notice lacking both its panel and its text is still reported once.
    for (const ShareNotice* n : notices)
      if (!Under(n->Panel.Get(), root) ||
          !Under(n->Text_Message.Get() ? &n->Text_Message->GetSceneObject() : nullptr, root))
        out.emplace_back(&n->GetSceneObject(), "ShareNotice.Panel and ShareNotice.Text_Message must be set");
  }
  return out;
}

}  // namespace tp
