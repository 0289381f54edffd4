/*
 * Turns a WAV file's bytes into a shared clip and makes clips loadable through the asset database.
 * A clip field holds a path: its codec registers the loader if the database has none, the loader
 * resolves and reads the file, and ParseWav walks the chunks for the format and frame count.
 * Samples are not decoded; the clip keeps the whole file. Failures come back as error values,
 * which the codec hands to the load context.
 */
#include "platform/device/AudioClip.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tp {

namespace {
// Little-endian. The caller must have checked that four bytes exist at `at`. Going through uint8_t
// keeps a byte of 0x80 or more from sign-extending over the others.
uint32_t U32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
std::atomic<uint64_t> g_nextClipId{1};
}  // namespace

Result<std::shared_ptr<AudioClip>> ParseWav(std::string bytes, std::string_view file) {
  std::string where(file);
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return Error{where + ": not a WAV file (no RIFF/WAVE header); export the sound as PCM WAV"};
  auto clip = std::make_shared<AudioClip>();
  bool haveFormat = false, haveData = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    std::string id = bytes.substr(at, 4);
    // Held in 64 bits so that body + size cannot wrap, even where size_t is 32 bits and the file
    // claims a huge chunk.
    uint64_t size = U32(bytes, at + 4);
    size_t body = at + 8;
    if (body + size > bytes.size()) {
      if (id != "data")
        return Error{where + ": chunk \"" + id + "\" runs past the end of the file; the file is cut short"};
      size = bytes.size() - body;  // a data chunk cut short still plays what is there
    }
    if (id == "fmt ") {
      if (size < 16) return Error{where + ": format chunk too short"};
      uint16_t format = U16(bytes, body);
      clip->channels = U16(bytes, body + 2);
      clip->sampleRate = static_cast<int>(U32(bytes, body + 4));
      clip->bitsPerSample = U16(bytes, body + 14);
      if (format != 1 && format != 0xFFFE)
        return Error{where + ": only integer PCM WAV is supported (format " + std::to_string(format) + ")"};
      if (clip->channels < 1 || clip->channels > 8 || clip->sampleRate < 1000 || clip->sampleRate > 384000 ||
          (clip->bitsPerSample != 8 && clip->bitsPerSample != 16))
        return Error{where + ": unsupported WAV layout (use 8- or 16-bit PCM, 1-8 channels)"};
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return Error{where + ": data chunk before the format chunk"};
      int64_t frameBytes = static_cast<int64_t>(clip->channels) * (clip->bitsPerSample / 8);
      // A trailing partial frame is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2
      // frames. The divisor cannot be zero, because the format chunk was validated first.
      clip->frames = static_cast<int64_t>(size) / frameBytes;
      haveData = true;
      break;
    }
    // The pad byte is not counted in the size: a 5-byte chunk with its body at 20 puts the next
    // header at 26.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat || !haveData)
    return Error{where + ": WAV file has no " + std::string(haveFormat ? "data" : "format") + " chunk"};
  clip->bytes = std::move(bytes);
  // Taken only once parsing has succeeded. The counter starts at 1, so 0 marks a clip that did not
  // come from here, and being atomic it gives parallel loads different ids.
  clip->id = g_nextClipId++;
  return clip;
}

void RegisterAudioClipLoader(AssetDatabase& db) {
  db.RegisterLoader<AudioClip>(
      [](AssetDatabase& assets, const std::string& path) -> Result<std::shared_ptr<AudioClip>> {
        auto file = assets.Resolve(path, {".wav"});
        if (!file) return Error{assets.FileFor(path, ".wav") + ": no such sound; check the path (it has no extension)"};
        auto bytes = AssetDatabase::ReadFileBytes(*file);
        if (!bytes) return Error{*file + ": cannot be read"};
        return ParseWav(*bytes, *file);
      });
}

Status FieldCodec<std::shared_ptr<AudioClip>, void>::Load(std::shared_ptr<AudioClip>& out, const nlohmann::json& j,
                                                          LoadContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return {};
  }
  if (!j.is_string()) return ctx.Fail("expected a sound path string (\"Sounds/ButtonPress\") or null");
  if (!ctx.Assets().HasLoader(std::type_index(typeid(AudioClip)))) RegisterAudioClipLoader(ctx.Assets());
  auto r = ctx.Assets().Get<AudioClip>(j.get<std::string>());
  if (!r) return ctx.Fail(r.ErrorMessage());
  out = r.Value();
  return {};
}

}  // namespace tp
