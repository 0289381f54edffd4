#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/device/Audio.h"

struct Mix_Chunk;

namespace tp {

// Audio players on SDL2_mixer: each play takes a free mixer channel, so one-shots play on
// top of the music. Without an audio device every call is a silent no-op.
class SdlAudio : public IAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the default device; false (after one clear line) when there is none.
  bool Open(int frequency = 44100);
  void Close();
  bool IsOpen() const { return open_; }

  int CreatePlayer(std::string_view name) override;
  void DestroyPlayer(int player) override;
  void SetEnabled(int player, bool enabled) override;
  void SetVolume(int player, float volume) override;
  void Play(int player, const AudioClip& clip, bool loop, float volume) override;
  void Stop(int player) override;
  void PlayOneShot(int player, const AudioClip& clip, float volume) override;

 private:
  struct Player {
    std::string name;
    bool enabled = true;
    int mainChannel = -1;
  };
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  int StartOn(int player, const AudioClip& clip, int loops, float volume);
  void HaltPlayer(int player);

  bool open_ = false;
  bool ownsSubsystem_ = false;
  std::map<int, Player> players_;
  int next_ = 1;
  std::vector<int> channelOwner_;  // player that last started each channel
  std::map<uint64_t, Mix_Chunk*> chunks_;
};

}  // namespace tp
