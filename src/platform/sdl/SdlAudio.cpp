#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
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

namespace {
// SDL_mixer is opened when the device is (on the audio worker), not linked: it brings some
// thirty codec libraries whose loading was a good part of the game's start before its first frame.
struct MixerApi {
  bool ok = false;
  int (*openAudio)(int, Uint16, int, int) = nullptr;
  int (*allocateChannels)(int) = nullptr;
  int (*haltChannel)(int) = nullptr;
  void (*freeChunk)(Mix_Chunk*) = nullptr;
  void (*closeAudio)() = nullptr;
  int (*volume)(int, int) = nullptr;
  Mix_Chunk* (*loadWavRw)(SDL_RWops*, int) = nullptr;
  int (*playing)(int) = nullptr;
  int (*playChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;
};

const MixerApi& Mixer() {
  static const MixerApi api = [] {
    MixerApi a;
    void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return a;
    auto get = [lib](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
    };
    get(a.openAudio, "Mix_OpenAudio");
    get(a.allocateChannels, "Mix_AllocateChannels");
    get(a.haltChannel, "Mix_HaltChannel");
    get(a.freeChunk, "Mix_FreeChunk");
    get(a.closeAudio, "Mix_CloseAudio");
    get(a.volume, "Mix_Volume");
    get(a.loadWavRw, "Mix_LoadWAV_RW");
    get(a.playing, "Mix_Playing");
    get(a.playChannelTimed, "Mix_PlayChannelTimed");
    a.ok = a.openAudio && a.allocateChannels && a.haltChannel && a.freeChunk && a.closeAudio && a.volume &&
           a.loadWavRw && a.playing && a.playChannelTimed;
    return a;
  }();
  return api;
}
}  // namespace

SdlAudio::~SdlAudio() { Close(); }

std::string SdlAudio::OpenDevice(int frequency) {
  QuietAlsa();
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("audio: no audio device (") + SDL_GetError() + ")";
    ownsSubsystem_ = true;
  }
  const MixerApi& mix = Mixer();
  if (!mix.ok || mix.openAudio(frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::string error = std::string("audio: no audio device (") +
                        (mix.ok ? SDL_GetError() : "SDL_mixer (libSDL2_mixer-2.0.so.0) cannot be loaded") + ")";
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
  Mixer().allocateChannels(kChannels);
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
  Mixer().haltChannel(-1);
  for (auto& [id, chunk] : chunks_) Mixer().freeChunk(chunk);
  chunks_.clear();
  Mixer().closeAudio();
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
      Mixer().haltChannel(ch);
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
  if (ch >= 0 && channelOwner_[static_cast<size_t>(ch)] == player) Mixer().volume(ch, MixVolume(volume));
}

Mix_Chunk* SdlAudio::ChunkFor(const AudioClip& clip) {
  if (auto it = chunks_.find(clip.id); it != chunks_.end()) return it->second;
  // SDL converts the clip to the device's format once; later plays reuse it.
  Mix_Chunk* chunk = Mixer().loadWavRw(SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size())), 1);
  if (!chunk) Log::Warning("audio: cannot decode \"" + clip.path + "\": " + SDL_GetError());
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
    if (!Mixer().playing(c)) {
      ch = c;
      break;
    }
  if (ch < 0) return -1;  // every channel busy: drop this sound
  Mixer().volume(ch, MixVolume(volume));
  if (Mixer().playChannelTimed(ch, chunk, loops, -1) < 0) return -1;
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
    Mixer().haltChannel(ch);
  it->second.mainChannel = StartOn(player, clip, loop ? -1 : 0, volume);
}

void SdlAudio::Stop(int player) {
  pending_.erase(player);
  auto it = players_.find(player);
  if (it == players_.end()) return;
  if (int ch = it->second.mainChannel; open_ && ch >= 0 && channelOwner_[static_cast<size_t>(ch)] == player)
    Mixer().haltChannel(ch);
  it->second.mainChannel = -1;
}

void SdlAudio::PlayOneShot(int player, const AudioClip& clip, float volume) { StartOn(player, clip, 0, volume); }

}  // namespace tp
