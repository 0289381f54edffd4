// Powers taken into a level: choosing, spending and their effects. Operations of GamePlay.
#include <glm/geometric.hpp>

#include <algorithm>

#include "hazards/HazardsRender.h"
#include "session/HeadInWaterDetecter.h"
#include "hazards/SharkMovement.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Slider.h"
#include "profile/UserProfile.h"
#include "services/GameAnalyticsManager.h"
#include "session/GamePlay.h"

namespace tp {

namespace {
constexpr float kMagnetSpeed = 8.0f;         // world units per second a pulled star flies
constexpr float kTrailTopY = -0.6f;          // no trail bubbles above this (they would be in the air)
constexpr size_t kMaxTrailBubbles = 24;      // one level's worth; a scribbled path cannot flood it
constexpr double kSharkEscapeSeconds = 2.5;  // the shield's shark swims away meanwhile

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void CollectStars(SceneObject* o, std::vector<SceneObject*>& out) {
  for (const auto& child : o->Children()) {
    if (!child->ActiveSelf()) continue;
    if (child->Name() == "StarParent") out.push_back(child.get());
    CollectStars(child.get(), out);
  }
}
}  // namespace

float GamePlay::PowerSize(int powerId) const {
  for (const PowerData& p : UserProfile::PowerDetails())
    if (p._powerId == powerId) return p._powerSize;
  return 0;
}

bool GamePlay::IsPowerChosen(int powerId) const { return Contains(ChosenPowers, powerId); }
bool GamePlay::IsPowerActive(int powerId) const { return Contains(ActivePowers, powerId); }

bool GamePlay::CanChoosePower(int powerId) const {
  const UserProfile* profile = UserProfile::Instance();
  return profile && profile->GetPowerUnlockStatus(powerId) && profile->GetPowerCount(powerId) > 0 &&
         PowerSize(powerId) > 0;
}

bool GamePlay::TogglePowerChoice(int powerId) {
  if (IsPowerChosen(powerId)) {
    std::erase(ChosenPowers, powerId);
    return true;
  }
  if (!CanChoosePower(powerId)) return false;
  ChosenPowers.push_back(powerId);
  std::sort(ChosenPowers.begin(), ChosenPowers.end());
  return true;
}

void GamePlay::SpendChosenPowers() {
  ActivePowers.clear();
  UserProfile* profile = UserProfile::Instance();
  if (!profile) return;
  for (int id : ChosenPowers) {
    if (!CanChoosePower(id)) continue;
    const int held = profile->GetPowerCount(id);
    profile->SetPowerCount(id, held - 1);
    // A spend that could not be saved did not happen: the power stays held and unused.
    if (profile->GetPowerCount(id) != held - 1) continue;
    ActivePowers.push_back(id);
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->SendPowerUsedEvent(id);
  }
  // A power whose last one went into this level is no longer picked for the next.
  std::erase_if(ChosenPowers, [this](int id) { return !CanChoosePower(id); });
}

void GamePlay::ClearActivePowers() {
  ActivePowers.clear();
  SharkEscapesLeft = 0;
  trailBubbles_.clear();
}

int GamePlay::ExtraBreathNow() const {
  return IsPowerActive(ExtraBreath) ? std::max(0, static_cast<int>(PowerSize(ExtraBreath))) : 0;
}

int GamePlay::BreathCap() const { return TotalHealth + ExtraBreathNow(); }

void GamePlay::ApplyActivePowers() {
  GainBreath(ExtraBreathNow());
  SharkEscapesLeft = IsPowerActive(SharkShield) ? std::max(1, static_cast<int>(PowerSize(SharkShield))) : 0;
  sharkEscapeUntil_ = -1;
  trailFrom_.reset();
  trailBubbles_.clear();  // the spawn before this start destroyed them with the old level
  if (Slider* bar = Slider_Health.Get()) {
    if (breathBarMax_ < 0) breathBarMax_ = bar->maxValue;
    bar->maxValue = breathBarMax_ + static_cast<float>(ExtraBreathNow());
    bar->SetValue(static_cast<float>(Health));
  }
}

bool GamePlay::EscapeSharkWithShield(SceneObject* shark) {
  // The escape lasts while the shark swims off: touching it again at once is the same meeting.
  if (Time::GameTime() < sharkEscapeUntil_) return true;
  if (SharkEscapesLeft <= 0 || !shark) return false;
  --SharkEscapesLeft;
  sharkEscapeUntil_ = Time::GameTime() + kSharkEscapeSeconds;
  Transform* player = MyPlayer.Get();
  SharkMovement* mover = shark->GetComponent<SharkMovement>();
  if (!mover && shark->Parent()) mover = shark->Parent()->GetComponent<SharkMovement>();
  if (mover && player) mover->TurnAwayFrom(player->Position());
  EnableFlyingEmoji("Happy");
  return true;
}

void GamePlay::DropBubbleTrail(const std::vector<Vec3>& path) {
  SceneObject* level = currentLevelObject.Get();
  const float spacing = PowerSize(BubbleTrail);
  if (!level || path.empty() || spacing <= 0 || !IsPowerActive(BubbleTrail)) return;
  std::vector<Vec3> spots;
  float walked = 0;
  for (size_t i = 1; i < path.size(); ++i) {
    walked += glm::distance(path[i - 1], path[i]);
    if (walked >= spacing) {
      spots.push_back(path[i]);
      walked = 0;
    }
  }
  // The end of the path too: where the swimmer stops and waits, it can breathe.
  if (spots.empty() || glm::distance(spots.back(), path.back()) > spacing * 0.5f) spots.push_back(path.back());
  for (const Vec3& at : spots) {
    if (at.y > kTrailTopY || trailBubbles_.size() >= kMaxTrailBubbles) continue;
    Result<SceneObject*> bubble = Prefabs::Instantiate("Prefabs/BubbleSphere", level);
    if (!bubble) {
      Log::Error("Bubble Trail: " + bubble.ErrorMessage());
      return;
    }
    bubble.Value()->SetName("BubbleSphere");
    bubble.Value()->GetTransform().SetPosition(Vec3(-5.0f, at.y, at.z));
    trailBubbles_.emplace_back(bubble.Value());
  }
}

void GamePlay::DropBubbleOnTheWay() {
  const UserProfile* profile = UserProfile::Instance();
  Transform* player = MyPlayer.Get();
  const float spacing = PowerSize(BubbleTrail);
  if (!profile || !profile->IsGameStart || !player || spacing <= 0 || !IsPlayerInWater) {
    trailFrom_.reset();
    return;
  }
  const Vec3 at = player->Position();
  if (!trailFrom_) trailFrom_ = at;
  // Steering leaves no drawn path: every `spacing` metres swum under water leave a bubble
  // where the swimmer is, to breathe in now and to come back to.
  if (glm::distance(*trailFrom_, at) < spacing) return;
  trailFrom_ = at;
  DropBubbleTrail({at});
}

void GamePlay::PullStarsToPlayer() {
  const UserProfile* profile = UserProfile::Instance();
  SceneObject* level = currentLevelObject.Get();
  Transform* player = MyPlayer.Get();
  const float radius = PowerSize(StarMagnet);
  if (!profile || !profile->IsGameStart || !level || !player || radius <= 0) return;
  // The stars are caught by the head, so they fly to the head.
  const HeadInWaterDetecter* head = player->GetSceneObject().GetComponentInChildren<HeadInWaterDetecter>();
  const Vec3 to = head ? head->GetTransform().Position() : player->Position();
  std::vector<SceneObject*> stars;
  CollectStars(level, stars);
  for (SceneObject* star : stars) {
    const Vec3 at = star->GetTransform().Position();
    if (glm::distance(at, to) > radius) continue;
    // The whole star (its picture and its trigger) flies: move the star's root.
    Transform& root = star->Parent() && star->Parent() != level ? star->Parent()->GetTransform() : star->GetTransform();
    const Vec3 step = math::MoveTowards(at, to, kMagnetSpeed * Time::DeltaTime()) - at;
    root.SetPosition(root.Position() + step);
  }
}

}  // namespace tp
