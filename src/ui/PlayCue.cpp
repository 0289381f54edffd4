/*
 * Keeps a line of text and a pointing hand in step with the level's state. Update asks CurrentCue
 * for the text, shows or hides the label and drives the hand; LateUpdate then moves the line off
 * whatever it would cover. CurrentCue is static, so the steered_ flag it reads is shared by all
 * instances, and OnEnable clears it. home_, read at the first enable, is where the search for a
 * clear place starts.
 */
#include "ui/PlayCue.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenBounds.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/UserProfile.h"
#include "session/GamePlay.h"
#include "session/WayPointManager.h"

namespace tp {

namespace {
// True while the swimmer may move and entries of WayPaths remain: with 5 entries, a pathCounter of
// 4 still swims and 5 does not. The cast keeps the comparison signed.
bool Swimming(const GamePlay& game) {
  const Transform* player = game.MyPlayer.Get();
  const WayPointManager* f = player ? player->GetSceneObject().GetComponent<WayPointManager>() : nullptr;
  return f && f->canMove && f->pathCounter < static_cast<int>(f->WayPaths.size());
}

// Starts at the component's own object and climbs, so the nearest canvas wins; null when no
// ancestor has one.
Canvas* CanvasOf(const Component& c) {
  for (const SceneObject* o = &c.GetSceneObject(); o; o = o->Parent())
    if (Canvas* canvas = o->GetComponent<Canvas>()) return canvas;
  return nullptr;
}
}  // namespace

void PlayCue::OnEnable() {
  handTime_ = 0;
  steered_ = false;
  if (RectTransform* r = Text_Cue ? Text_Cue->GetRectTransform() : nullptr) {
    // Read only once: at a later enable the line may still stand where PlaceText moved it, and
    // that place would be taken for the scene's.
    if (!homeKnown_) home_ = r->GetAnchoredPosition();
    homeKnown_ = true;
    r->SetAnchoredPosition(home_);
  }
  // Run at once, so the label does not keep the text and visibility of the last time it was open.
  Update();
}

void PlayCue::LateUpdate() { PlaceText(); }

void PlayCue::PlaceText() {
  Text* text = Text_Cue.Get();
  RectTransform* rect = text ? text->GetRectTransform() : nullptr;
  const Canvas* canvas = CanvasOf(*this);
  if (!rect || !homeKnown_ || !text->GetSceneObject().ActiveInHierarchy() || !canvas) return;
  const float scale = canvas->ScaleFactor();
  const ScreenInfo& screen = Engine::Current().GetDevices().screen;
  const Vec2 screenSize(static_cast<float>(screen.width), static_cast<float>(screen.height));
  // The scale is a divisor below, so zero has to stop here.
  if (scale <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return;

  // What the line must keep clear of, with a little room around each.
  constexpr float kRoom = 6;
  std::vector<ScreenBox> avoid;
  auto keepClearOf = [&](ScreenBox b) {
    if (!b.empty) avoid.push_back(b.Grown(kRoom));
  };
  for (const Handle<RectTransform>& h : Avoid) {
    RectTransform* r = h.Get();
    if (!r || !r->GetSceneObject().ActiveInHierarchy()) continue;
    const ScreenRect sr = r->GetScreenRect();
    ScreenBox b;
    b.Add(sr.min);
    b.Add(sr.max);
    keepClearOf(b);
  }
  const GamePlay* game = GamePlay::Instance();
  if (const Camera* cam = game ? game->MainCamera_GamePlay.Get() : nullptr) {
    if (const Transform* player = game->MyPlayer.Get()) keepClearOf(ProjectedBounds(*cam, player->GetSceneObject()));
    if (const SceneObject* level = game->currentLevelObject.Get())
      if (const SceneObject* boat = level->Find("Boat")) keepClearOf(ProjectedBounds(*cam, *boat));
  }

  // The line's box on the screen with its centre at `at` (anchored at the top middle).
  const Vec2 half = rect->Size() * scale * 0.5f;
  // The y offset is measured from the top edge, negative going down: on a 1080 by 1920 screen at
  // scale 2, (0, -100) puts the centre at (540, 1720).
  auto boxAt = [&](Vec2 at) {
    const Vec2 centre(screenSize.x * 0.5f + at.x * scale, screenSize.y + at.y * scale);
    ScreenBox b;
    b.Add(centre - half);
    b.Add(centre + half);
    return b;
  };
  // A place partly off the screen counts as blocked, even if it overlaps nothing.
  auto clear = [&](Vec2 at) {
    const ScreenBox b = boxAt(at);
    if (b.min.x < 0 || b.min.y < 0 || b.max.x > screenSize.x || b.max.y > screenSize.y) return false;
    return std::none_of(avoid.begin(), avoid.end(), [&](const ScreenBox& a) { return a.Overlaps(b); });
  };
  // Where it is now, while that stays clear, so it does not hop about.
  const Vec2 now = rect->GetAnchoredPosition();
  // This also means a displaced line does not return home when the obstacle leaves; it moves again
  // only once its present place is blocked, or at the next enable.
  if (clear(now)) return;
  // A quarter of the line's height, but at least 4 canvas units, so that a line of no height
  // cannot leave the loop below without progress.
  const float step = std::max(4.0f, rect->Size().y * 0.25f);
  const float reach = screenSize.y / scale;
  for (float d = 0; d <= reach; d += step)
    for (const float x : {home_.x, 0.0f})
      for (const float dy : {-d, d})
        if (clear({x, home_.y + dy})) {
          rect->SetAnchoredPosition({x, home_.y + dy});
          return;
        }
  // Nowhere is clear (a tiny screen): the scene's place.
  rect->SetAnchoredPosition(home_);
}

// The order of the tests is their priority: the intro comes before IsGameStart, and an animal's
// hold silences the steering and path cues. The views returned point at constants, so they stay
// valid after the call.
std::string_view PlayCue::CurrentCue() {
  const GamePlay* game = GamePlay::Instance();
  const UserProfile* profile = UserProfile::Instance();
  if (!game || !profile) return {};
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
  // Stick movement counts only after the jump, and the two axes are added: 0.15 and 0.1 together
  // pass the 0.2 threshold. This runs before CurrentCue, so the steering cue goes in the same
  // frame.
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
  // Everything used below is checked here, so a missing chest or camera hides the hand instead of
  // failing.
  shown = shown && cam && player && chest && canvas && canvas->ScaleFactor() > 0;
  SceneObject& o = hand->GetSceneObject();
  if (o.ActiveSelf() != shown) o.SetActive(shown);
  if (!shown) {
    // The next showing then starts again at the swimmer.
    handTime_ = 0;
    return;
  }
  // The hand draws from the swimmer two thirds of the way to the chest, then starts again.
  handTime_ += Time::DeltaTime();
  const float loop = HandLoopSeconds > 0 ? HandLoopSeconds : 1.0f;
  // For a 1.6 s loop, 0.64 s gives t = 0.4, and 0.4 × 1.25 × 0.67 puts the hand about a third of
  // the way. From t = 0.8 on it rests at 0.67 until the loop ends.
  const float t = std::fmod(handTime_, loop) / loop;
  const Vec3 from = cam->WorldToScreenPoint(player->Position());
  const Vec3 to = cam->WorldToScreenPoint(chest->GetTransform().Position());
  const Vec3 at = math::Lerp(from, to, std::min(t * 1.25f, 1.0f) * 0.67f);
  // With both anchors in the bottom-left corner, the anchored position is screen pixels divided by
  // the scale: 600 pixels at scale 2 become 300.
  hand->anchorMin = hand->anchorMax = Vec2(0, 0);
  hand->SetAnchoredPosition(Vec2(at.x, at.y) / canvas->ScaleFactor());
}

}  // namespace tp
