#include "session/GamePlayTypes.h"

#include "platform/assets/TypeBuilder.h"
#include "platform/physics/CharacterMover.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "session/CameraMovement.h"
#include "session/FollowMovingObject.h"
#include "session/GamePlay.h"
#include "session/HeadInWaterDetecter.h"
#include "session/InputMethodController.h"
#include "session/LevelManager.h"
#include "session/PlayerColliderHandler.h"
#include "session/PlayerMovement.h"
#include "session/WayPointManager.h"

namespace tp {

void RegisterSessionTypes() {
  using G = GamePlay;
  TypeBuilder<GamePlay>("GamePlay")
      .Field("MyPlayer", &G::MyPlayer)
      .Field("ListOfPlayers", &G::ListOfPlayers)
      .Field("ListOfBotProbability", &G::ListOfBotProbability)
      .Field("FlyerTextObject", &G::FlyerTextObject)
      .Field("FlyerEmojiObject", &G::FlyerEmojiObject)
      .Field("Image_Flyer", &G::Image_Flyer)
      .Field("ListOfPositiveText", &G::ListOfPositiveText)
      .Field("ListOfHappyImages", &G::ListOfHappyImages)
      .Field("ListOfSadImages", &G::ListOfSadImages)
      .Field("Image_FadeInout", &G::Image_FadeInout)
      .Field("Button_AddCoin", &G::Button_AddCoin)
      .Field("LevelParent", &G::LevelParent)
      .Field("eventsystem", &G::eventsystem)
      .Field("MainCamera", &G::MainCamera)
      .Field("MainCamera_GamePlay", &G::MainCamera_GamePlay)
      .Field("MainCamera_UI", &G::MainCamera_UI)
      .Field("IsUseJoyStick", &G::IsUseJoyStick)
      .Field("IsObjectOutSideWater", &G::IsObjectOutSideWater)
      .Field("Slider_Health", &G::Slider_Health)
      .Field("Slider_Star", &G::Slider_Star)
      .Field("TotalHealth", &G::TotalHealth)
      .Field("ListOfCameraAnimation", &G::ListOfCameraAnimation)
      // Runtime state: copied by clones, settable by tools and tests.
      .Field("currentLevelObject", &G::currentLevelObject)
      .Field("Particle_Bubble", &G::Particle_Bubble)
      .Field("Particle_Blood", &G::Particle_Blood)
      .Field("Object_Chest", &G::Object_Chest)
      .Field("MyLineRenderer", &G::MyLineRenderer)
      .Method("OnNextbuttonPressed", &G::OnNextbuttonPressed)
      .Method("RestartLevel", &G::RestartLevel)
      .Method("StartLevel", &G::StartLevel)
      .Method("StartCameraAnimation", &G::StartCameraAnimation)
      .Method("ResetPathClicked", &G::ResetPathClicked)
      .Method("ImageFadeInOut", &G::ImageFadeInOut)
      .Method("OnUserLevelUpdatedEventManually", &G::OnUserLevelUpdatedEventManually)
      .Method("StartLevelAfterReload", &G::StartLevelAfterReload)
      .Method("LevelComplete", &G::LevelComplete)
      .Method("LevelFail", &G::LevelFail)
      .Method("ActiveWall", &G::ActiveWall)
      .Method("GotTreasure", &G::GotTreasure)
      .Method("CollectStar", &G::CollectStar)
      .Method("ResetStarPanel", &G::ResetStarPanel)
      .Method("SetHealthOnStart", &G::SetHealthOnStart)
      .Method("OnTriggerExitOfPlayerFromSurface", &G::OnTriggerExitOfPlayerFromSurface)
      .Method("SetTextureToCatcherFromStore", &G::SetTextureToCatcherFromStore)
      .Method("ChangeBotDress", &G::ChangeBotDress)
      .Method("EnableFlyerText", &G::EnableFlyerText)
      .Method("EnableFlyingEmoji", &G::EnableFlyingEmoji)
      .Method("ChangeAnimationToSwim", &G::ChangeAnimationToSwim)
      .Method("ChangeAnimationToSwim_Octopus", &G::ChangeAnimationToSwim_Octopus)
      .Method("FalseCaughtByOctopus", &G::FalseCaughtByOctopus)
      .Register();

  TypeBuilder<LevelManager>("LevelManager")
      .Field("MyPlayer", &LevelManager::MyPlayer)
      .Field("MyLineRenderer", &LevelManager::MyLineRenderer)
      .Field("Particle_Bubble", &LevelManager::Particle_Bubble)
      .Field("Particle_Blood", &LevelManager::Particle_Blood)
      .Field("Object_Chest", &LevelManager::Object_Chest)
      .Register();

  TypeBuilder<WayPointManager>("WayPointManager")
      .Field("WayPaths", &WayPointManager::WayPaths)
      .Field("Pos_0", &WayPointManager::Pos_0)
      .Field("Pos_1", &WayPointManager::Pos_1)
      .Field("canMove", &WayPointManager::canMove)
      .Field("isJumpCompleted", &WayPointManager::isJumpCompleted)
      .Field("pathCounter", &WayPointManager::pathCounter)
      .Field("Speed", &WayPointManager::Speed)
      .Method("StartMove", &WayPointManager::StartMove)
      .Method("JumpCompleted", &WayPointManager::JumpCompleted)
      .Register();
  TypeBuilder<WayPointManager1>("WayPointManager1").Inherit<WayPointManager>().Register();

  TypeBuilder<PlayerMovement>("PlayerMovement")
      .Field("speed", &PlayerMovement::speed)
      .Field("mController", &PlayerMovement::mController)
      .Field("mCharacter", &PlayerMovement::mCharacter)
      .Field("mTapToMove", &PlayerMovement::mTapToMove)
      .Method("SetToTapAndMove", &PlayerMovement::SetToTapAndMove)
      .Register();

  TypeBuilder<CameraMovement>("CameraMovement")
      .Field("target", &CameraMovement::target)
      .Field("thisTransform", &CameraMovement::thisTransform)
      .Field("posX", &CameraMovement::posX)
      .Field("posY", &CameraMovement::posY)
      .Field("posZ", &CameraMovement::posZ)
      .Field("clampVector", &CameraMovement::clampVector)
      .Register();

  TypeBuilder<InputMethodController>("InputMethodController").Register();

  // The swimmer's own components: what its head touches and how it trails the marker.
  TypeBuilder<FollowMovingObject>("FollowMovingObject")
      .Field("playerMarker", &FollowMovingObject::playerMarker)
      .Field("movingSpeed", &FollowMovingObject::movingSpeed)
      .Field("RotationDamping", &FollowMovingObject::RotationDamping)
      .Field("distance", &FollowMovingObject::distance)
      .Field("stopDistanceBuffer", &FollowMovingObject::stopDistanceBuffer)
      .Register();
  TypeBuilder<HeadInWaterDetecter>("HeadInWaterDetecter").Register();
  TypeBuilder<PlayerColliderHandler>("PlayerColliderHandler").Register();
}

}  // namespace tp
