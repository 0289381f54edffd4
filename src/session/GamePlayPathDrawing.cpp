#include <optional>

#include "hazards/HazardsRender.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvents.h"
#include "profile/UserProfile.h"
#include "session/GameEvents.h"
#include "session/GameLayers.h"
#include "session/GamePlay.h"
#include "session/PlayerMovement.h"
#include "session/SessionRender.h"
#include "session/WayPointManager.h"

namespace tp {

namespace {
constexpr float kDrawingRayLength = 10000.0f;
constexpr float kDrawingPlaneX = -5.0f;

SceneObject* Swimmer(const Handle<Transform>& player) { return player ? &player->GetSceneObject() : nullptr; }

bool GameStarted() {
  UserProfile* p = UserProfile::Instance();
  return p && p->IsGameStart;
}

// Whether the topmost interface graphic at a screen point belongs to a widget that acts on
// touches (an in-level button): such a touch is the widget's, never a path point.
bool OnInteractableWidget(Vec3 position) {
  Graphic* g = UiEvents::Raycast(Vec2(position.x, position.y));
  for (SceneObject* o = g ? &g->GetSceneObject() : nullptr; o; o = o->Parent()) {
    for (auto& c : o->Components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->Enabled()) return s->IsInteractable();
    if (o->GetComponent<Canvas>()) break;
  }
  return false;
}
}  // namespace

void GamePlay::Update() {
  if (Instance() != this) return;
  for (const Touch& t : Input::Touches()) {
    Vec3 p(t.position.x, t.position.y, 0);
    switch (t.phase) {
      case TouchPhase::Began:
        MouseDownMethod(p, t.fingerId);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        MouseDragMethod(p, t.fingerId);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        MouseUpMethod(p, t.fingerId);
        break;
    }
  }
  if (IsPowerActive(StarMagnet)) PullStarsToPlayer();
  if (IsUseJoyStick && IsPowerActive(BubbleTrail)) DropBubbleOnTheWay();
}

std::optional<Vec3> GamePlay::DrawingHit(Vec3 position) const {
  Camera* cam = MainCamera_GamePlay.Get();
  if (!cam) return std::nullopt;
  RaycastHit hit;
  if (!Physics::Raycast(cam->ScreenPointToRay(position), hit, kDrawingRayLength, 1u << GameLayers::ColliderCube))
    return std::nullopt;
  if (!hit.collider || hit.collider->Name() != "ColliderCube") return std::nullopt;
  return Vec3(kDrawingPlaneX, hit.point.y, hit.point.z);
}

void GamePlay::MouseDownMethod(Vec3 position, int touchId) {
  if (!GameStarted() || isPathSet || IsJumpInWaterCompleted || fingerID != -1 || MouseDown) return;
  if (OnInteractableWidget(position)) return;
  if (Camera* ui = MainCamera_UI.Get()) {
    RaycastHit hit;
    if (Physics::Raycast(ui->ScreenPointToRay(position), hit) && hit.collider &&
        hit.collider->Name() == "Button_Reload")
      return;
  }
  std::optional<Vec3> c = DrawingHit(position);
  if (!c) return;

  fingerID = touchId;
  MouseDown = true;
  if (WayPointManager* f = script_Ref.Get()) f->canMove = false;

  lineCount = 0;
  session_render::SetPositionCount(MyLineRenderer, static_cast<int>(ListOfLinePoints.size()));
  if (glm::distance(lastPos, *c) <= Threshold) return;

  if (SceneObject* line = session_render::LineObject(MyLineRenderer)) line->SetActive(true);
  lastPos = *c;
  ListOfLinePoints.push_back(*c);
  UpdateLine();

  if (IsUseJoyStick && !IsJumpInWaterCompleted) {
    MarkJumpInWaterStarted();
    hazards_render::SetAnimationIndex(Swimmer(MyPlayer), SwimmerAnimation::Jump);
    StartRoutine(MocejoyStickCube());
    StartRoutine(StartWaterParticles());
  }
}

void GamePlay::MouseDragMethod(Vec3 position, int touchId) {
  if (!GameStarted() || isPathSet || IsUseJoyStick || touchId != fingerID || !MouseDown) return;
  std::optional<Vec3> c = DrawingHit(position);
  if (!c) return;
  if (glm::distance(lastPos, *c) <= Threshold) return;
  lastPos = *c;
  ListOfLinePoints.push_back(*c);
  UpdateLine();
}

void GamePlay::MouseUpMethod(Vec3, int touchId) {
  if (!GameStarted() || isPathSet || IsUseJoyStick || !MouseDown || touchId != fingerID) return;
  MarkPathSet();
  SetPlayerWayPoints();
  MouseDown = false;
  fingerID = -1;
  if (SceneObject* line = session_render::LineObject(MyLineRenderer)) line->SetActive(false);
}

void GamePlay::SetPlayerWayPoints() {
  WayPointManager* f = script_Ref.Get();
  Transform* player = MyPlayer.Get();
  if (!f || !player) {
    // The level went away under the finger; drop the drawing rather than follow nothing.
    ClearPathSet();
    ListOfLinePoints.clear();
    return;
  }
  if (isFirstTime) hazards_render::SetAnimationIndex(&player->GetSceneObject(), SwimmerAnimation::Swim);
  if (!f->WayPaths.empty()) f->WayPaths.clear();
  f->WayPaths.push_back(player->Position());
  if (isFirstTime) {
    MarkFirstPathGiven();
    if (Transform* jump = f->Pos_0.Get()) f->WayPaths.push_back(jump->Position());
  }
  f->WayPaths.insert(f->WayPaths.end(), ListOfLinePoints.begin(), ListOfLinePoints.end());
  const int drawn = static_cast<int>(ListOfLinePoints.size());
  if (IsPowerActive(BubbleTrail)) DropBubbleTrail(ListOfLinePoints);
  ClearPathSet();
  if (!ListOfLinePoints.empty()) ListOfLinePoints.clear();
  f->pathCounter = 0;
  f->canMove = true;
  GameEvents::PathDrawn.Raise(drawn);
}

void GamePlay::UpdateLine() {
  if (IsUseJoyStick) return;
  const int count = static_cast<int>(ListOfLinePoints.size());
  session_render::SetPositionCount(MyLineRenderer, count);
  for (int i = lineCount; i < count; ++i)
    session_render::SetPosition(MyLineRenderer, i, ListOfLinePoints[static_cast<size_t>(i)]);
  lineCount = count;
}

void GamePlay::ResetPathClicked() {
  ClearPathSet();
  if (!ListOfLinePoints.empty()) ListOfLinePoints.clear();
  UpdateLine();
}

}  // namespace tp
