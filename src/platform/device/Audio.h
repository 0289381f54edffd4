#pragma once
#include <string_view>

namespace tp {

struct AudioClip;

// The audio device: a set of players (one per AudioSource). A player plays one main clip
// (music, looping or not) and any number of one-shots on top of it. A disabled player is
// silent: disabling stops everything it plays and it ignores plays until enabled again.
class IAudio {
 public:
  virtual ~IAudio() = default;
  // Returns a player id (never 0). `name` only labels the player in logs.
  virtual int CreatePlayer(std::string_view name) = 0;
  virtual void DestroyPlayer(int player) = 0;
  virtual void SetEnabled(int player, bool enabled) = 0;
  // Volume of the main clip, 0..1.
  virtual void SetVolume(int player, float volume) = 0;
  // Replaces the player's main clip and starts it from the beginning.
  virtual void Play(int player, const AudioClip& clip, bool loop, float volume) = 0;
  virtual void Stop(int player) = 0;
  // Plays `clip` once on top of whatever the player plays, at `volume` (0..1).
  virtual void PlayOneShot(int player, const AudioClip& clip, float volume) = 0;
};

}  // namespace tp
