#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/FieldCodec.h"

namespace tp {

// A sound asset: a PCM WAV file under the asset folder ("Sounds/CoinCollect" reads
// "Sounds/CoinCollect.wav"). The header is read so every backend knows the true length.
struct AudioClip : Asset {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  int64_t frames = 0;
  std::string bytes;  // the whole file, for players that decode it themselves
  uint64_t id = 0;    // unique per loaded clip, for players that cache decoded data

  float Length() const { return sampleRate > 0 ? static_cast<float>(static_cast<double>(frames) / sampleRate) : 0.0f; }
};

// Reads a RIFF/WAVE file with 8- or 16-bit integer PCM; an error says what is wrong.
Result<std::shared_ptr<AudioClip>> ParseWav(std::string bytes, std::string_view fileForMessages);

// Makes `db` able to load AudioClip assets.
void RegisterAudioClipLoader(AssetDatabase& db);

// Clip fields register the loader on first use, so any asset folder can hold sounds.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>, void> {
  static Status Load(std::shared_ptr<AudioClip>& out, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(std::shared_ptr<AudioClip>&, const RemapTable&) {}
};

}  // namespace tp
