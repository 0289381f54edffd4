#include "platform/sdl/SdlHaptics.h"

#include <SDL.h>

namespace tp {

SdlHaptics::~SdlHaptics() { Close(); }

void SdlHaptics::Open() {
  // The window's backend starts controllers once its first frame is shown (looking for them
  // is a good part of a start); each rumble looks for one from then on.
  FindController();
}

void SdlHaptics::Close() {
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  ownsSubsystem_ = false;
}

void SdlHaptics::FindController() {
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return;
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i) && (controller_ = SDL_GameControllerOpen(i))) return;
}

void SdlHaptics::Rumble(int milliseconds) {
  FindController();
  if (controller_ && milliseconds > 0)
    SDL_GameControllerRumble(controller_, 0x6000, 0x9000, static_cast<Uint32>(milliseconds));
}

void SdlHaptics::Vibrate(int milliseconds) {
  pattern_.clear();
  Rumble(milliseconds);
}

void SdlHaptics::VibratePattern(const std::vector<int>& pattern, int) {
  // Repeating patterns are not used by the game; every pattern plays once.
  pattern_ = pattern;
  step_ = 0;
  stepEnds_ = SDL_GetTicks();
  Advance();
}

void SdlHaptics::Advance() {
  uint32_t now = SDL_GetTicks();
  while (step_ < pattern_.size() && static_cast<int32_t>(now - stepEnds_) >= 0) {
    int ms = pattern_[step_];
    if (step_ % 2 == 1) Rumble(ms);  // odd steps vibrate, even steps wait
    stepEnds_ += static_cast<uint32_t>(ms > 0 ? ms : 0);
    ++step_;
  }
  if (step_ >= pattern_.size()) pattern_.clear();
}

void SdlHaptics::Poll() {
  if (!pattern_.empty()) Advance();
}

void SdlHaptics::Cancel() {
  pattern_.clear();
  if (controller_) SDL_GameControllerRumble(controller_, 0, 0, 0);
}

void SdlHaptics::DefaultVibration() { Vibrate(250); }

}  // namespace tp
