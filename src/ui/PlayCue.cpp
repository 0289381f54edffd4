/*
 * Works out each frame which hint fits the session and shows it, touching the label and its object
 * just when something changes. CurrentCue makes the choice from the session, the profile and the
 * steered_ flag; Update feeds that flag from the axes and passes the result on to PlaceHand, which
 * animates the drawing hand on level 1.
 */
#include "ui/PlayCue.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/UserProfile.h"
#include "session/GamePlay.h"
#include "session/WayPointManager.h"

namespace tp {

namespace {
// True while waypoints remain: with 10 of them, a pathCounter of 9 still swims and 10 does not. A
// missing player or WayPointManager counts as not swimming, which leads to the cue for a new path.
bool Swimming(const GamePlay& game) {
  const Transform* player = game.MyPlayer.Get();
  const WayPointManager* f = player ? player->GetSceneObject().GetComponent<WayPointManager>() : nullptr;
  return f && f->canMove && f->pathCounter < static_cast<int>(f->WayPaths.size());
}

// Climbs from the component's own object to the root and returns the nearest canvas, or null if
// there is none.
Canvas* CanvasOf(const Component& c) {
  for (const SceneObject* o = &c.GetSceneObject(); o; o = o->Parent())
    if (Canvas* canvas = o->GetComponent<Canvas>()) return canvas;
  return nullptr;
}
}  // namespace

void PlayCue::OnEnable() {
  handTime_ = 0;
  // The flag is static because the static CurrentCue reads it, so it outlives this object and has
  // to be cleared at each showing.
  steered_ = false;
  // Run at once so the label does not open with the text of its last showing.
  Update();
}

std::string_view PlayCue::CurrentCue() {
  const GamePlay* game = GamePlay::Instance();
  const UserProfile* profile = UserProfile::Instance();
  if (!game || !profile) return {};
  // The intro is tested before IsGameStart, so its cue shows even while that flag is still false.
  if (game->IsIntroPlaying) return kSkipIntroText;
  if (!profile->IsGameStart) return {};
  if (game->IsUseJoyStick) {
    if (!game->IsJumpInWaterCompleted) return kJumpInText;
    return steered_ || game->IsCaughtbyAnyAnimal ? std::string_view() : kSteerText;
  }
  if (game->MouseDown || game->IsCaughtbyAnyAnimal) return {};
  if (game->isFirstTime) return kFirstPathText;
  return Swimming(*game) ? std::string_view() : kNextPathText;
}

void PlayCue::Update() {
  const GamePlay* game = GamePlay::Instance();
  // Axis input before the jump is complete does not count as steering. The two axes are added, so
  // 0.15 and 0.1 together pass the threshold although neither does alone.
  if (game && game->IsJumpInWaterCompleted &&
      std::abs(Input::GetAxis("Horizontal")) + std::abs(Input::GetAxis("Vertical")) > 0.2f)
    steered_ = true;
  // A literal, so asking every frame allocates nothing; the label changes only with the cue.
  const std::string_view cue = CurrentCue();
  if (Text* text = Text_Cue.Get()) {
    SceneObject& o = text->GetSceneObject();
    if (o.ActiveSelf() != !cue.empty()) o.SetActive(!cue.empty());
    if (!cue.empty() && text->text != cue) text->text = cue;
  }
  const UserProfile* profile = UserProfile::Instance();
  PlaceHand(cue == kFirstPathText && profile && profile->ActualLevelToLoad == 1);
}

void PlayCue::PlaceHand(bool shown) {
  RectTransform* hand = Hand.Get();
  if (!hand) return;
  const GamePlay* game = GamePlay::Instance();
  Camera* cam = game ? game->MainCamera_GamePlay.Get() : nullptr;
  const Transform* player = game ? game->MyPlayer.Get() : nullptr;
  const SceneObject* level = game ? game->currentLevelObject.Get() : nullptr;
  const SceneObject* chest = level ? level->Find("Chest") : nullptr;
  const Canvas* canvas = CanvasOf(*this);
  // Each of these is used below, and the scale factor is a divisor, so one missing piece hides the
  // hand.
  shown = shown && cam && player && chest && canvas && canvas->ScaleFactor() > 0;
  SceneObject& o = hand->GetSceneObject();
  if (o.ActiveSelf() != shown) o.SetActive(shown);
  if (!shown) {
    handTime_ = 0;
    return;
  }
  // The hand draws from the swimmer two thirds of the way to the chest, then starts again.
  handTime_ += Time::DeltaTime();
  const float loop = HandLoopSeconds > 0 ? HandLoopSeconds : 1.0f;
  const float t = std::fmod(handTime_, loop) / loop;
  const Vec3 from = cam->WorldToScreenPoint(player->Position());
  const Vec3 to = cam->WorldToScreenPoint(chest->GetTransform().Position());
  // The factor 1.25 brings the hand to its end point at t = 0.8. With a 1.6 s loop it moves for
  // 1.28 s, then rests there for 0.32 s before jumping back.
  const Vec3 at = math::Lerp(from, to, std::min(t * 1.25f, 1.0f) * 0.67f);
  // Bottom-left anchors make the position count from that corner, as screen points do. Dividing by
  // the scale turns pixels into canvas units: 600 pixels at scale 2 become 300.
  hand->anchorMin = hand->anchorMax = Vec2(0, 0);
  hand->SetAnchoredPosition(Vec2(at.x, at.y) / canvas->ScaleFactor());
}

}  // namespace tp
