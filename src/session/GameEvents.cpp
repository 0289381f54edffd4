#include "session/GameEvents.h"

namespace tp {

const char* NameOf(CreatureKind kind) {
  switch (kind) {
    case CreatureKind::Shark:
      return "shark";
    case CreatureKind::Kraken:
      return "kraken";
    case CreatureKind::PufferFish:
      return "puffer fish";
    case CreatureKind::Octopus:
      return "octopus";
  }
  return "creature";
}

const char* NameOf(FailCause cause) {
  switch (cause) {
    case FailCause::Breath:
      return "breath";
    case FailCause::Shark:
      return "shark";
    case FailCause::Octopus:
      return "octopus";
  }
  return "unknown";
}

const char* NameOf(ScreenKind screen) {
  switch (screen) {
    case ScreenKind::Start:
      return "start";
    case ScreenKind::Settings:
      return "settings";
    case ScreenKind::Store:
      return "store";
    case ScreenKind::Loading:
      return "loading";
    case ScreenKind::InLevel:
      return "in level";
    case ScreenKind::LevelComplete:
      return "level complete";
    case ScreenKind::LevelFailed:
      return "level failed";
    case ScreenKind::LevelMap:
      return "level map";
    case ScreenKind::SeaDone:
      return "sea done";
  }
  return "unknown";
}

const char* NameOf(ItemKind item) {
  switch (item) {
    case ItemKind::Dress:
      return "dress";
    case ItemKind::Animation:
      return "animation";
    case ItemKind::Character:
      return "character";
    case ItemKind::Power:
      return "power";
  }
  return "item";
}

}  // namespace tp
