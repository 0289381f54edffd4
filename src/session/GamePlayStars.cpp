// The star bar: operations of GamePlay.
#include <algorithm>

#include "hazards/HazardsRender.h"
#include "platform/core/Time.h"
#include "profile/UserProfile.h"
#include "session/GamePlay.h"

namespace tp {

namespace {
SceneObject* StarParent(const Handle<Slider>& bar) {
  SceneObject* o = hazards_render::SliderObject(bar);
  return o ? o->Find("StarParent") : nullptr;
}

// Fill fraction of the bar for a star count: 2 gives 0.67, and 3 or more gives a full bar.
float StarMark(int starCount) {
  if (starCount <= 0) return 0.0f;
  if (starCount == 1) return 0.28f;
  if (starCount == 2) return 0.67f;
  return 1.0f;
}
}  // namespace

void GamePlay::ResetStarPanel() {
  hazards_render::SetSliderValue(Slider_Star, 0.0f);
  // Both the lit picture and its glow: either left on shows the last level's star.
  if (SceneObject* stars = StarParent(Slider_Star))
    for (int i = 0; i < stars->ChildCount(); ++i) {
      SceneObject* icon = stars->GetChild(i);
      if (icon->ChildCount() > 0) icon->GetChild(0)->SetActive(false);
      if (SceneObject* glow = icon->Find("Particle")) glow->SetActive(false);
    }
}

// The count is copied as the routine starts, so CountStar must already have run for this star; a
// later star does not change this fill's target.
void GamePlay::CollectStar() { StartRoutine(StartFillStarBar(CollectedStar)); }

Routine GamePlay::StartFillStarBar(int starCount) {
  co_await NextFrame{};
  const float from = hazards_render::SliderValue(Slider_Star);
  const float to = StarMark(starCount);
  hazards_render::SetSliderValue(Slider_Star, from);
  co_await NextFrame{};
  // t gains 1/0.95 per second and stops at 0.95, so the glide takes about 0.9 s. Going from 0.28
  // to 0.67, t = 0.5 shows 0.475; the set after the loop closes the last gap.
  for (float t = Time::DeltaTime() / 0.95f; t < 0.95f; t += Time::DeltaTime() / 0.95f) {
    hazards_render::SetSliderValue(Slider_Star, from + (to - from) * t);
    co_await NextFrame{};
  }
  hazards_render::SetSliderValue(Slider_Star, to);
  SceneObject* stars = StarParent(Slider_Star);
  if (!stars || stars->ChildCount() == 0 || starCount < 1) co_return;
  // More stars than icons lights the last icon rather than reading past the list.
  Handle<SceneObject> icon = stars->GetChild(std::min(starCount, stars->ChildCount()) - 1);
  if (SceneObject* burst = icon->Find("Particle")) burst->SetActive(true);
  co_await Seconds{0.2f};
  // The icon may have been destroyed during the wait, so the handle is checked again before use.
  if (!icon) co_return;
  if (SceneObject* lit = icon->Find("Image")) lit->SetActive(true);
}

// Pays only for stars beyond the earlier best: 3 stars after a best of 1 pay twice
// kReplayCoinsPerNewStar, while an equal or lower result pays 0. A negative best counts as 0.
int GamePlay::ReplayAward(int stars, int bestBefore) {
  const int gained = std::min(stars, UserProfile::kMaxStarsPerLevel) - std::max(bestBefore, 0);
  return gained > 0 ? gained * kReplayCoinsPerNewStar : 0;
}

bool GamePlay::KeepWin(int stars) {
  UserProfile* profile = UserProfile::Instance();
  if (!profile) return false;
  const int played = profile->ActualLevelToLoad;
  const int replay = profile->ReplayingLevel();
  // The earlier best is read before CompleteLevel receives this win. A replay value of 0 means a
  // normal win, paid by the level's own award.
  const int award = replay != 0 ? ReplayAward(stars, profile->GetBestStars(played)) : AwardForTemplate(played);
  return profile->CompleteLevel(award, stars, replay);
}

}  // namespace tp
