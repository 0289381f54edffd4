#pragma once
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Routine.h"
#include "session/BotParameters.h"
#include "session/BotProbabilityPerLevel.h"
#include "session/BreathSequence.h"
#include "session/CameraStartClass.h"
#include "session/CaptureSequence.h"
#include "session/FinishSequence.h"
#include "session/GameEvents.h"

namespace tp {

class Camera;
class LineRenderer;
class Image;
class Slider;
struct Sprite;
class Collider;
class WayPointManager;

// How a level is played. The scene sets it through IsUseJoyStick / IsObjectOutSideWater;
// the command line may override it for the whole run through GamePlay::ModeOverride.
enum class PlayMode { Path, JoyStick, JoyStickInWater };

// The level session: spawns the current level, keeps its per-level state and ends it.
// Its operations are split by concern over several sources, all in session/:
//   GamePlay.cpp (lifecycle, level start/end), GamePlaySpawn.cpp, GamePlayPathDrawing.cpp,
//   GamePlayJoyStick.cpp (jump-in, splash, walls), GamePlayCamera.cpp (intro, fade),
//   GamePlayStars.cpp (star bar), GamePlayAppearance.cpp (looks, flyers), GamePlayPowers.cpp;
//   the creatures' captures in CaptureSequence, breath in BreathSequence and the treasure and
//   the ride to the boat in FinishSequence: their .cpp files also hold the thin GamePlay entry
//   points that delegate to them. The per-level flags and the breath (`Health`) change
//   only in GamePlayFlags.cpp, through setters named for why. Screens are not known here:
//   the session raises GameEvents and ui/ScreenContainer answers. Animation states are named
//   in hazards/AnimationStates.h and set only through hazards_render::SetAnimationIndex.
class GamePlay : public Component, public OneInstance<GamePlay> {
 public:
  static constexpr float kNoPoint = std::numeric_limits<float>::max();  // 3.4028235e38
  static Vec3 NoPointVector() { return Vec3(kNoPoint, kNoPoint, kNoPoint); }

  // Applied at Awake over the scene's IsUseJoyStick / IsObjectOutSideWater when set
  // (command line --mode). Kept class-wide so it can be set before the scene loads.
  static inline std::optional<PlayMode> ModeOverride;

  // --- fields, in declaration order ---
  // The per-level flags among them (isPathSet, isFirstTime, IsPlayerDive, isJumpCompleted,
  // IsJumpInWaterCompleted, isCaughtByShark, IsCaughtbyAnyAnimal, CaptureAnimal,
  // CaughtByOctopus, IsPlayerInWater, CollectedStar) change only through the setters at the
  // end of this class.
  // "Main Player"
  Handle<Transform> MyPlayer;
  // "Players List"
  std::vector<BotParameters> ListOfPlayers;
  std::vector<BotProbabilityPerLevel> ListOfBotProbability;
  // "Flying text And Emojis"
  Handle<SceneObject> FlyerTextObject;
  Handle<SceneObject> FlyerEmojiObject;
  Handle<Image> Image_Flyer;
  std::vector<std::string> ListOfPositiveText;
  std::vector<std::shared_ptr<Sprite>> ListOfHappyImages;
  std::vector<std::shared_ptr<Sprite>> ListOfSadImages;
  // "Debug Build Specific"
  Handle<SceneObject> Image_FadeInout;
  Handle<SceneObject> Button_AddCoin;
  Handle<SceneObject> LevelParent;
  Handle<SceneObject> currentLevelObject;
  Handle<SceneObject> Particle_Bubble;
  Handle<SceneObject> Particle_Blood;
  Handle<SceneObject> eventsystem;
  Handle<Camera> MainCamera;
  Handle<Camera> MainCamera_GamePlay;
  Handle<Camera> MainCamera_UI;
  int fingerID = -1;
  bool MouseDown = false;

 private:
  Handle<SceneObject> ClickedObject;
  Handle<SceneObject> ClickedObjectClone;

 public:
  bool isPathSet = false;
  bool isFirstTime = true;
  int lineCount = 0;

 private:
  Handle<WayPointManager> script_Ref;

 public:
  std::vector<Vec3> ListOfLinePoints;

 private:
  float Threshold = 0.1f;

 public:
  Vec3 lastPos = NoPointVector();
  Handle<LineRenderer> MyLineRenderer;
  bool IsPlayerDive = false;
  bool isJumpCompleted = false;
  int CollectedStar = 0;
  Handle<SceneObject> Object_Chest;
  bool IsUseJoyStick = false;
  bool IsObjectOutSideWater = false;
  bool IsJumpInWaterCompleted = false;
  bool isCaughtByShark = false;
  bool IsCaughtbyAnyAnimal = false;

 private:
  Handle<Transform> Octopus;

 public:
  // The kraken, puffer fish or octopus of the running capture (set with IsCaughtbyAnyAnimal).
  Handle<Transform> CaptureAnimal;
  bool CaughtByOctopus = false;
  bool BoolPlayerCaughtByOctopus = false;
  Handle<Slider> Slider_Health;
  Handle<Slider> Slider_Star;
  int TotalHealth = 0;
  int Health = 0;  // breath; changes only through the breath setters at the end of this class
  bool IsPlayerInWater = false;
  bool IsIntroPlaying = false;     // the camera intro runs; a tap ends it
  bool IsTreasureReached = false;  // the level is won: no danger cue from here to the result

 private:
  RoutineHandle Coroutine_Health;  // zero while no breath routine runs

 public:
  std::vector<CameraStartClass> ListOfCameraAnimation;

  // --- hooks ---
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;  // the per-frame touch pass

  // --- level session ---
  void OnNextbuttonPressed();
  void RestartLevel();
  // The level-start reset (also used by ScreenContainer::CloseLoadingScreen).
  void ApplyLevelStartReset();
  // The first entry of ListOfCameraAnimation for the level being played, or null.
  const CameraStartClass* CurrentCameraEntry() const;
  int CurrentCameraEntryIndex() const;  // -1 when none

  // --- camera ---
  void StartCameraAnimation();
  void ImageFadeInOut();

  // --- path drawing ---
  void MouseDownMethod(Vec3 position, int touchId);
  void ResetPathClicked();

  // --- breath ---
  void SetHealthOnStart();
  void OnTriggerExitOfPlayerFromSurface();
  void OnTriggerStayBubbleSphere(Transform* bubble);
  void OnTriggerExitBubbleSphere(Transform* bubble);

  // --- stars and finish ---
  void CollectStar();
  void ResetStarPanel();
  // The treasure reached: the level is won there, its award paid, its best stars and (but
  // on a replay) the level moved on kept in the saved profile at once, before the ride to
  // the boat and the result screen.
  void GotTreasure();
  // Coins of the award per template number: 50 per template up to 250.
  static int AwardForTemplate(int templateNumber) { return templateNumber <= 5 ? 50 * templateNumber : 250; }
  // A replay from the map pays only for stars beyond the best the level had, one flying
  // coin each, so playing a finished level over and over earns nothing more.
  static constexpr int kReplayCoinsPerNewStar = 25;
  static int ReplayAward(int stars, int bestBefore);
  // Keeps the level just won with `stars` in the profile, in one save: a first finish pays
  // its template's award and moves the level on, a replay pays for new stars only.
  static bool KeepWin(int stars);

  // --- appearance and flyers ---
  void SetTextureToCatcherFromStore(bool isFromStore);
  // The equipped character's looks (skin, hair, face, shoes) on the level's swimmer.
  void SetCharacterLookFromStore();
  void ChangeBotDress();
  void EnableFlyerText(std::string text);
  void EnableFlyingEmoji(std::string emojiType);

  // --- powers ---
  // The store's powers by id (rows of the store, "Power" elements of the user data).
  enum PowerId { ExtraBreath = 1, SharkShield = 2, BubbleTrail = 3, StarMagnet = 4 };
  std::vector<int> ChosenPowers;  // picked on the start screen for the next level start
  std::vector<int> ActivePowers;  // spent at this level's start; kept through its restarts
  int SharkEscapesLeft = 0;
  // Picks or unpicks a power; false (and nothing changes) when it cannot be picked: locked,
  // none held, or without a size.
  bool TogglePowerChoice(int powerId);
  bool IsPowerChosen(int powerId) const;
  bool IsPowerActive(int powerId) const;
  bool CanChoosePower(int powerId) const;
  float PowerSize(int powerId) const;  // "Size" of the power's data, 0 when unknown
  // Level start from the start screen: one of each picked power is spent (saved at once).
  void SpendChosenPowers();
  // Every level start and restart: breath and shield as the active powers give them.
  void ApplyActivePowers();
  // The level is left: its powers are used up.
  void ClearActivePowers();
  // Breath refills up to this: TotalHealth, plus Extra Breath's size while it is active.
  int BreathCap() const;
  int ExtraBreathNow() const;  // Extra Breath's size while it is active, else 0

  // --- captures ---
  void CaughtByShark(SceneObject* shark);
  void PlayerCaughtByKrake(std::string objectName);
  void PlayerCaughtByPuffe(std::string objectName, std::string leftRight);
  void PlayerCaughtByOctopus(std::string objectName, Transform* octopus);
  void ChangeAnimationToSwim_Octopus();

  // Level failed: breath out and the end of a shark's catch.
  void LevelFail();

 private:
  friend void RegisterSessionTypes();
  friend struct GamePlayTestAccess;

  // --- level session ---
  void SpawnLevel();
  void OnUserLevelUpdatedEvent(const std::string& temp);
  void OnUserLevelUpdatedEventManually();
  void StartLevelAfterReload();
  void StartLevel();
  void LevelComplete();
  // Asset path of the level template for level n in the current mode.
  std::string LevelAssetPath(int n) const;

  // --- camera ---
  Routine StartCameraAnim(int index);
  Routine CoRoutineFadeInOut();
  void BeginPlay();  // IsGameStart on, follow camera on

  // --- path drawing ---
  void MouseDragMethod(Vec3 position, int touchId);
  void MouseUpMethod(Vec3 position, int touchId);
  void UpdateLine();
  void SetPlayerWayPoints();
  // The drawing surface point under a screen position, if any.
  std::optional<Vec3> DrawingHit(Vec3 position) const;

  // --- joystick jump-in ---
  Routine MocejoyStickCube();
  Routine StartWaterParticles();
  void ActiveWall();

  // --- stars ---
  Routine StartFillStarBar(int starCount);

  // --- powers ---
  bool EscapeSharkWithShield(SceneObject* shark);
  void DropBubbleTrail(const std::vector<Vec3>& path);
  void DropBubbleOnTheWay();  // joystick modes
  std::optional<Vec3> trailFrom_;
  void PullStarsToPlayer();
  std::vector<Handle<SceneObject>> trailBubbles_;
  float breathBarMax_ = -1;       // the scene's breath bar length, read at the first level start
  double sharkEscapeUntil_ = -1;  // game time until which the escaped shark is harmless

  // --- captures (delayed calls by name) ---
  void ChangeAnimationToSwim();
  void FalseCaughtByOctopus();

  // Subscription to UserProfile::OnUserLevelUpdated while enabled.
  bool subscribed_ = false;

  // The sequences that run on this session and work on its fields.
  friend class CaptureSequence;
  friend class BreathSequence;
  friend class FinishSequence;
  CaptureSequence capture_{*this};
  BreathSequence breath_{*this};
  FinishSequence finish_{*this};

 public:
  // In path mode a kraken or puffer fish that has just pushed the swimmer away does not take
  // it again at once: its patrol would otherwise sweep back over the landing spot before the
  // player can act. The octopus has no grace: holding on is its danger.
  static constexpr float kReleaseGraceSeconds = 3.0f;
  // A puffer fish's push lets go with at least this much breath (seconds) left: enough to see
  // where the swimmer landed and draw on. Its landing stays this far (world units) inside the
  // level camera's view, so the whole swimmer is seen there.
  static constexpr int kBreathAfterPush = 4;
  static constexpr float kLandingInsideView = 1.0f;
  bool JustLetGoBy(const Transform& creature) const;

  // --- per-level flags: their only writers (GamePlayFlags.cpp) ---
  // A creature took hold of the swimmer. The shark's bite marks isCaughtByShark; the others
  // mark IsCaughtbyAnyAnimal and CaptureAnimal, the octopus CaughtByOctopus as well.
  void BeginCapture(CreatureKind kind, Transform* animal);
  // It let go: IsCaughtbyAnyAnimal off, and CaughtByOctopus too when it was the octopus.
  void EndCapture(CreatureKind kind);
  // The head took a star (or the chest's): the level's count now.
  int CountStar();

 private:
  void MarkJumpCompleted();           // isJumpCompleted: the joystick jump-in has landed
  void MarkJumpInWaterStarted();      // IsJumpInWaterCompleted: the first touch sent the swimmer in
  void SetHeadInWater(bool inWater);  // IsPlayerInWater: the surface or a bubble decided
  void MarkPathSet();                 // isPathSet: a stroke ended and is being handed over
  void MarkTreasureReached();         // IsTreasureReached: the chest is reached, the level won
  void ClearPathSet();                // no stroke waiting to be handed over
  void MarkFirstPathGiven();          // isFirstTime: the jump-in went with the first path
  void ExpectFirstPath();             // isFirstTime: the next path starts with the jump-in
  // Level start: every flag above back to its start value, and no stars.
  void ResetLevelFlags();

  // --- breath: the only writers of Health (GamePlayFlags.cpp) ---
 public:
  static constexpr int kStartBreath = 10;  // every level starts with this, before Extra Breath

 private:
  void FillBreathForLevelStart();  // kStartBreath: the level (re)starts
  void GainBreath(int amount);     // air: a tick above the surface or in a bubble, or a power
  void LoseBreath(int amount);     // a tick with the head under water
};

}  // namespace tp
