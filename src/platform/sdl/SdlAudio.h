#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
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
  // Opens it on a worker thread instead, off the path to the first frame (SDL's device probe
  // can wait on its hot-plug thread, a tenth of a second on a machine without sound). Until
  // it is open every call is silent, but each player's latest looping play (the music) is
  // kept and starts once it opens. Poll() takes the result.
  void OpenInBackground(int frequency = 44100);
  // Once a frame: finishes a background open when the worker is done.
  void Poll();
  bool IsOpening() const { return opener_.joinable(); }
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

  struct PendingLoop {
    std::shared_ptr<AudioClip> clip;  // a copy: the caller's clip need not outlive the open
    float volume;
  };
  // The device open itself, on any thread; an empty string when it opened.
  std::string OpenDevice(int frequency);
  bool Finish(const std::string& error);
  void FinishBackgroundOpen();

  bool open_ = false;
  bool ownsSubsystem_ = false;
  std::thread opener_;
  std::atomic<bool> openerDone_{false};
  std::string openerError_;
  std::map<int, PendingLoop> pending_;
  std::map<int, Player> players_;
  int next_ = 1;
  std::vector<int> channelOwner_;  // player that last started each channel
  std::map<uint64_t, Mix_Chunk*> chunks_;
};

}  // namespace tp
