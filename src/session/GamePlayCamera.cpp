#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "profile/UserProfile.h"
#include "session/CameraMovement.h"
#include "session/GameEvents.h"
#include "session/GamePlay.h"
#include "session/SessionRender.h"

namespace tp {

namespace {
// Seconds per direction of the intro glide, longer for the deeper levels.
float IntroDuration(int level) {
  if (level <= 3) return 1;
  if (level <= 6) return 2;
  return 3;
}

// A new touch during the intro: the player wants to play now.
bool Tapped() {
  for (const Touch& t : Input::Touches())
    if (t.phase == TouchPhase::Began) return true;
  return false;
}
}  // namespace

void GamePlay::BeginPlay() {
  IsIntroPlaying = false;
  if (UserProfile* p = UserProfile::Instance()) p->IsGameStart = true;
  if (Camera* cam = MainCamera_GamePlay.Get())
    if (CameraMovement* follow = cam->GetComponent<CameraMovement>()) follow->SetEnabled(true);
  GameEvents::LevelStarted.Raise();
}

void GamePlay::StartCameraAnimation() {
  const int index = CurrentCameraEntryIndex();
  if (index < 0 || !currentLevelObject) {
    // Nothing to play: say which level, and go back to the start screen rather than
    // leave an empty in-level screen up.
    UserProfile* p = UserProfile::Instance();
    const int n = p ? p->ActualLevelToLoad : 0;
    Log::Error("GamePlay: cannot start " + LevelAssetPath(n) +
               (index < 0 ? ": no entry in ListOfCameraAnimation" : ": the level was not spawned"));
    GameEvents::LevelNotStarted.Raise();
    return;
  }
  if (ListOfCameraAnimation[static_cast<size_t>(index)].ShouldAnimate) {
    StartRoutine(StartCameraAnim(index));
    return;
  }
  BeginPlay();
}

Routine GamePlay::StartCameraAnim(int index) {
  const CameraStartClass entry = ListOfCameraAnimation[static_cast<size_t>(index)];
  UserProfile* profile = UserProfile::Instance();
  const float d = IntroDuration(profile ? profile->ActualLevelToLoad : entry.LevelNumber);
  Handle<Camera> cam = MainCamera_GamePlay;
  auto place = [&cam](const Vec3& p) {
    if (Camera* c = cam.Get()) c->GetTransform().SetPosition(p);
  };
  const Vec3 a = entry.StartPos;
  const Vec3 b = entry.EndPos;

  IsIntroPlaying = true;
  // A tap anywhere ends the intro at once: the camera is put where play starts. The tap
  // itself draws nothing (play was not open when the session saw it).
  float t = 0;
  place(math::Lerp(a, b, 0));
  co_await NextFrame{};
  for (t += Time::DeltaTime() / d; t < 1 && !Tapped(); t += Time::DeltaTime() / d) {
    place(math::Lerp(a, b, t));
    co_await NextFrame{};
  }
  if (Tapped()) {
    place(a);
    BeginPlay();
    co_return;
  }
  place(b);
  for (float held = 0; held < 0.5f; held += Time::DeltaTime()) {
    co_await NextFrame{};
    if (Tapped()) {
      place(a);
      BeginPlay();
      co_return;
    }
  }
  t = 0;
  place(math::Lerp(b, a, 0));
  co_await NextFrame{};
  for (t += Time::DeltaTime() / d; t < 1 && !Tapped(); t += Time::DeltaTime() / d) {
    place(math::Lerp(b, a, t));
    co_await NextFrame{};
  }
  place(a);
  if (!Tapped()) co_await NextFrame{};
  BeginPlay();
}

void GamePlay::ImageFadeInOut() { StartRoutine(CoRoutineFadeInOut()); }

Routine GamePlay::CoRoutineFadeInOut() {
  co_await NextFrame{};
  Handle<SceneObject> image = Image_FadeInout;
  if (!image) co_return;
  if (IsTreasureReached) co_return;
  image->SetActive(true);
  for (int pass = 0; pass < 2; ++pass) {
    if (!image) co_return;
    const float from = session_render::ImageAlpha(image.Get());
    const float to = from == 1.0f ? 0.0f : 1.0f;
    float t = 0;
    session_render::SetImageAlpha(image.Get(), from);
    co_await NextFrame{};
    for (t += 2 * Time::DeltaTime(); t < 1; t += 2 * Time::DeltaTime()) {
      if (!image) co_return;
      // A flash under way when the chest is reached goes at once.
      if (IsTreasureReached) break;
      session_render::SetImageAlpha(image.Get(), from + (to - from) * t);
      co_await NextFrame{};
    }
    if (!image) co_return;
    if (IsTreasureReached) {
      session_render::SetImageAlpha(image.Get(), 0);
      break;
    }
    session_render::SetImageAlpha(image.Get(), to);
  }
  image->SetActive(false);
}

}  // namespace tp
