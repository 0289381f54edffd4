#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#ifdef __linux__
#include <dlfcn.h>
#endif

#include "platform/core/Log.h"
#include "platform/device/AudioClip.h"

namespace tp {

namespace {
constexpr int kChannels = 32;
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

#ifdef __linux__
void NoAlsaErrors(const char*, int, const char*, int, const char*, ...) {}
#endif

// On a machine without sound libasound prints its own error lines on stderr before our one
// clear line. SDL loads the same library later, so its handler is set here first; the
// library stays loaded so the handler stays valid.
void QuietAlsa() {
#ifdef __linux__
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&NoAlsaErrors);
#endif
}
}  // namespace

SdlAudio::~SdlAudio() { Close(); }

std::string SdlAudio::OpenDevice(int frequency) {
  QuietAlsa();
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("audio: no audio device (") + SDL_GetError() + ")";
    ownsSubsystem_ = true;
  }
  if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::string error = std::string("audio: no audio device (") + Mix_GetError() + ")";
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    return error;
  }
  return {};
}

bool SdlAudio::Finish(const std::string& error) {
  if (!error.empty()) {
    Log::Warning(error + "; the game runs silently");
    pending_.clear();
    return false;
  }
  Mix_AllocateChannels(kChannels);
  channelOwner_.assign(kChannels, 0);
  open_ = true;
  return true;
}

bool SdlAudio::Open(int frequency) {
  if (open_) return true;
  if (IsOpening()) {
    FinishBackgroundOpen();
    return open_;
  }
  return Finish(OpenDevice(frequency));
}

void SdlAudio::OpenInBackground(int frequency) {
  if (open_ || IsOpening()) return;
  openerDone_ = false;
  opener_ = std::thread([this, frequency] {
    openerError_ = OpenDevice(frequency);
    openerDone_ = true;
  });
}

void SdlAudio::FinishBackgroundOpen() {
  opener_.join();
  if (!Finish(openerError_)) return;
  std::map<int, PendingLoop> loops;
  loops.swap(pending_);
  for (auto& [player, loop] : loops) Play(player, *loop.clip, true, loop.volume);
}

void SdlAudio::Poll() {
  if (IsOpening() && openerDone_) FinishBackgroundOpen();
}

void SdlAudio::Close() {
  if (IsOpening()) FinishBackgroundOpen();
  pending_.clear();
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
  chunks_.clear();
  Mix_CloseAudio();
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ownsSubsystem_ = false;
  open_ = false;
}

int SdlAudio::CreatePlayer(std::string_view name) {
  int id = next_++;
  players_[id] = Player{std::string(name)};
  return id;
}

void SdlAudio::DestroyPlayer(int player) {
  HaltPlayer(player);
  pending_.erase(player);
  players_.erase(player);
}

void SdlAudio::HaltPlayer(int player) {
  pending_.erase(player);
  if (!open_) return;
  for (int ch = 0; ch < static_cast<int>(channelOwner_.size()); ++ch)
    if (channelOwner_[static_cast<size_t>(ch)] == player) {
      Mix_HaltChannel(ch);
      channelOwner_[static_cast<size_t>(ch)] = 0;
    }
  if (auto it = players_.find(player); it != players_.end()) it->second.mainChannel = -1;
}

void SdlAudio::SetEnabled(int player, bool enabled) {
  auto it = players_.find(player);
  if (it == players_.end()) return;
  it->second.enabled = enabled;
  if (!enabled) HaltPlayer(player);
}

void SdlAudio::SetVolume(int player, float volume) {
  if (auto p = pending_.find(player); p != pending_.end()) p->second.volume = volume;
  auto it = players_.find(player);
  if (!open_ || it == players_.end()) return;
  int ch = it->second.mainChannel;
  if (ch >= 0 && channelOwner_[static_cast<size_t>(ch)] == player) Mix_Volume(ch, MixVolume(volume));
}

Mix_Chunk* SdlAudio::ChunkFor(const AudioClip& clip) {
  if (auto it = chunks_.find(clip.id); it != chunks_.end()) return it->second;
  // SDL converts the clip to the device's format once; later plays reuse it.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size())), 1);
  if (!chunk) Log::Warning("audio: cannot decode \"" + clip.path + "\": " + Mix_GetError());
  chunks_[clip.id] = chunk;
  return chunk;
}

int SdlAudio::StartOn(int player, const AudioClip& clip, int loops, float volume) {
  auto it = players_.find(player);
  if (!open_ || it == players_.end() || !it->second.enabled) return -1;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return -1;
  // Pick the channel ourselves so its volume is set before the first sample plays.
  int ch = -1;
  for (int c = 0; c < static_cast<int>(channelOwner_.size()); ++c)
    if (!Mix_Playing(c)) {
      ch = c;
      break;
    }
  if (ch < 0) return -1;  // every channel busy: drop this sound
  Mix_Volume(ch, MixVolume(volume));
  if (Mix_PlayChannel(ch, chunk, loops) < 0) return -1;
  channelOwner_[static_cast<size_t>(ch)] = player;
  return ch;
}

void SdlAudio::Play(int player, const AudioClip& clip, bool loop, float volume) {
  auto it = players_.find(player);
  if (it == players_.end()) return;
  if (IsOpening()) {
    // A later play on the same player replaces the remembered one, as it would a playing one.
    pending_.erase(player);
    if (loop && it->second.enabled) pending_[player] = {std::make_shared<AudioClip>(clip), volume};
    return;
  }
  if (int ch = it->second.mainChannel; open_ && ch >= 0 && channelOwner_[static_cast<size_t>(ch)] == player)
    Mix_HaltChannel(ch);
  it->second.mainChannel = StartOn(player, clip, loop ? -1 : 0, volume);
}

void SdlAudio::Stop(int player) {
  pending_.erase(player);
  auto it = players_.find(player);
  if (it == players_.end()) return;
  if (int ch = it->second.mainChannel; open_ && ch >= 0 && channelOwner_[static_cast<size_t>(ch)] == player)
    Mix_HaltChannel(ch);
  it->second.mainChannel = -1;
}

void SdlAudio::PlayOneShot(int player, const AudioClip& clip, float volume) { StartOn(player, clip, 0, volume); }

}  // namespace tp
