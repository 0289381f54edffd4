#pragma once
// What happened in the game, said once where it happens. The autoplay log, analytics-style
// listeners and the player-journey tests subscribe here instead of watching flags.
#include <string>

#include "platform/core/Event.h"
#include "platform/core/MathTypes.h"

namespace tp {

class SceneObject;

enum class CreatureKind { Shark, Kraken, PufferFish, Octopus };
// Why a level failed: out of breath, the shark's catch, or out of breath while an octopus held on.
enum class FailCause { Breath, Shark, Octopus };
enum class ScreenKind { Start, Settings, Store, Loading, InLevel, LevelComplete, LevelFailed, LevelMap, SeaDone };
enum class ItemKind { Dress, Animation, Character, Power };

// Lower-case words for logs and messages: "puffer fish", "octopus", "level complete", ...
const char* NameOf(CreatureKind kind);
const char* NameOf(FailCause cause);
const char* NameOf(ScreenKind screen);
const char* NameOf(ItemKind item);

struct GameEvents {
  // A level template was placed under the level parent ("Level_3_JoyStick"): its level number
  // and the spawned object's name.
  static inline Event<int, const std::string&> LevelSpawned;
  // The camera intro is over and play input is open.
  static inline Event<> LevelStarted;
  // A drawn stroke was handed to the swimmer: how many points the finger drew.
  static inline Event<int> PathDrawn;
  // A star was picked up; the level's count so far.
  static inline Event<int> StarCollected;
  // The head entered or left an air bubble: the bubble's world position.
  static inline Event<const Vec3&> BubbleEntered;
  static inline Event<const Vec3&> BubbleLeft;
  // The head crossed the water surface; true when it is now under water.
  static inline Event<bool> SurfaceCrossed;
  // Breath moved by one tick: the new value and the full value.
  static inline Event<int, int> BreathChanged;
  // A creature caught the swimmer (its kind and the creature object's name), and let go.
  static inline Event<CreatureKind, const std::string&> CaptureBegun;
  static inline Event<CreatureKind> CaptureEnded;
  // The swimmer touched the treasure; stars including the chest's.
  static inline Event<int> TreasureReached;
  static inline Event<int> LevelCompleted;
  static inline Event<FailCause> LevelFailed;
  static inline Event<ScreenKind> ScreenShown;
  // What the session asks of the screens, which listen (the session does not know them):
  // the player went on from a level's result, so the start screen comes back;
  static inline Event<> LevelClosed;
  // the level restarts behind the loading cover;
  static inline Event<> LevelReloading;
  // the level is ready behind the loading cover: it lifts and the in-level screen shows;
  static inline Event<> LoadingCoverDone;
  // the level cannot be played (no camera entry, not spawned): back to the start screen;
  static inline Event<> LevelNotStarted;
  // the level is over and its result shows (true: completed), after LevelCompleted or
  // LevelFailed reached their listeners;
  static inline Event<bool> LevelEnded;
  // a word of praise was picked for the flyer text object, which shows next.
  static inline Event<SceneObject&, const std::string&> FlyerTextPicked;
  // A store item was paid for, and an owned item was put on (buying one also puts it on,
  // powers excepted). The id is the store's own 1-based id.
  static inline Event<ItemKind, int> ItemBought;
  static inline Event<ItemKind, int> ItemEquipped;
};

}  // namespace tp
