/*
 * Turns text into enciphered Base64 and back, with plain Base64 as a second pair of operations.
 * Encrypting runs the cipher and then encodes; decrypting decodes, deciphers and finally repairs
 * invalid UTF-8. The two stages fail differently on the way back: text that is not Base64 is
 * logged and returned as it came, while a cipher failure becomes an error result. No state is kept
 * between calls, so they may come in any order.
 */
#include "profile/DataEncryptor.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "platform/core/Log.h"

namespace tp {

namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The key text as its 32 UTF-8 bytes. The build refuses keys that are not 32 digits; the
// fixed-size copy keeps OpenSSL from reading past a shorter string all the same.
std::array<unsigned char, 32> KeyBytes() {
  std::array<unsigned char, 32> key{};
  std::string_view text = DataEncryptor::SaveKey();
  std::memcpy(key.data(), text.data(), std::min(text.size(), key.size()));
  return key;
}

// Runs the whole text through AES-256-ECB in one final-block operation.
Result<std::string> RunCipher(std::string_view in, bool encrypt) {
  // The smart pointer frees the context on every early return below.
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) return Error{"the cipher could not be created"};
  auto key = KeyBytes();
  // ECB takes no initialisation vector, hence the null. Equal texts under the same key therefore
  // give equal output.
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
    return Error{"the cipher could not be set up"};
  // Padding adds 1 to 16 bytes, even to whole blocks: 20 bytes become 32, and 16 also become 32.
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);  // PKCS#7
  // One block more than the input is the most the cipher can write in either direction.
  std::string out(in.size() + 16, '\0');
  int written = 0;
  int total = 0;
  if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                       reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) != 1)
    return Error{"the cipher failed"};
  total = written;
  // The final call writes the last block behind what Update produced. When deciphering, it also
  // checks the padding, which is where a wrong key normally shows.
  if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &written) != 1) {
    // A cut-off file is told apart from a wrong key by its length: 20 bytes cannot be whole
    // blocks.
    if (!encrypt && in.size() % 16 != 0)
      return Error{"the enciphered data is " + std::to_string(in.size()) + " bytes long, not whole 16-byte blocks"};
    return Error{"the enciphered data does not decipher with this game's key (bad padding)"};
  }
  total += written;
  // Trims the spare room: 32 enciphered bytes holding 20 bytes of text start with a 48-byte buffer
  // and end at 20.
  out.resize(static_cast<size_t>(total));
  return out;
}

bool IsBase64Char(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The format-error rule: one error line with the stack, the argument handed back unchanged.
std::string FormatError(const char* operation, std::string_view argument, const std::string& reason) {
  Log::Error(std::string("DataEncryptor.") + operation + ": the text is not Base64 (" + reason +
             "); it is returned unchanged\n" + Log::StackTrace());
  return std::string(argument);
}

}  // namespace

// Fixed by the build (TIDEPATH_SAVE_KEY in the CMake cache), never a literal in game code.
std::string_view DataEncryptor::SaveKey() { return TIDEPATH_SAVE_KEY; }

std::string DataEncryptor::ToBase64(std::string_view bytes) {
  // Four characters for every started group of three bytes: 5 bytes give 4 * (7 / 3) = 8.
  // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(std::max(n, 0)));
  return out;
}

Result<std::string> DataEncryptor::FromBase64(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (unsigned char c : text) {
    if (IsSpace(c)) continue;
    // "=" is let through here because its position can only be judged once the white space is
    // gone.
    if (!IsBase64Char(c) && c != '=') {
      return Error{"character " + std::to_string(static_cast<int>(c)) + " is outside the Base64 alphabet"};
    }
    clean.push_back(static_cast<char>(c));
  }
  if (clean.size() % 4 != 0)
    return Error{"its length without white space, " + std::to_string(clean.size()) + ", is not a multiple of 4"};
  // Counts the "=" at the end, then refuses any that stands earlier. "QQ==" has 2 and passes;
  // "Q=Q=" has 1 at the end, but its first "=" is at index 1, before 4 - 1 = 3.
  size_t pad = 0;
  while (pad < clean.size() && clean[clean.size() - 1 - pad] == '=') ++pad;
  if (pad > 2 || clean.find('=') < clean.size() - pad) return Error{"\"=\" stands where it may not"};
  if (clean.empty()) return std::string();

  // "QUI=" decodes to 3 bytes, of which the last stands for the "=", so 2 remain: "AB".
  std::string out(clean.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  if (n < 0) return Error{"it does not decode"};
  // EVP_DecodeBlock writes three bytes for every four characters, padding included:
  // the bytes standing for "=" are not data.
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

// Copies each valid sequence whole and puts one U+FFFD in place of each broken one. The lead byte
// gives the length and narrows the second byte where the full range would admit forbidden code
// points. Output can outgrow the input, as one bad byte becomes three, so the reserve is only a
// starting size.
std::string DataEncryptor::SanitizeUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  auto cont = [&](size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c < 0x80)
      len = 1;
    else if (c >= 0xC2 && c <= 0xDF)
      len = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;  // overlong
      if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      // Below 0x90 the code point would fit in three bytes; after 0xF4, anything above 0x8F would
      // pass U+10FFFF.
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    }
    // Counts how many bytes from here form a valid beginning. For E2 82 41 it reaches 2, so those
    // two bytes become one U+FFFD and reading resumes at 41, which is kept as "A".
    size_t good = len == 0 ? 0 : 1;
    if (len > 1) {
      unsigned char c1 = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
      if (i + 1 < s.size() && c1 >= lo && c1 <= hi) {
        good = 2;
        while (good < len && cont(i + good)) ++good;
      }
    }
    if (len != 0 && good == len) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      // Moves on by at least one byte, since a byte that cannot start a sequence has a count of 0
      // and would loop forever.
      i += std::max<size_t>(good, 1);
    }
  }
  return out;
}

std::string DataEncryptor::Encrypt(std::string_view toEncrypt) {
  auto cipher = RunCipher(toEncrypt, true);
  if (!cipher) {
    // Only an OpenSSL failure gets here; nothing the caller's text could cause.
    Log::Error("DataEncryptor.Encrypt: " + cipher.ErrorMessage());
    // An empty result means failure only: even empty text enciphers to one padding block, which is
    // 24 Base64 characters.
    return std::string();
  }
  return ToBase64(cipher.Value());
}

Result<std::string> DataEncryptor::Decrypt(std::string_view toDecrypt) {
  auto bytes = FromBase64(toDecrypt);
  // This is a successful result, so a caller that reads an unenciphered file gets its content
  // without special handling.
  if (!bytes) return FormatError("Decrypt", toDecrypt, bytes.ErrorMessage());
  auto plain = RunCipher(bytes.Value(), false);
  if (!plain) return Error{plain.ErrorMessage()};
  return SanitizeUtf8(plain.Value());
}

std::string DataEncryptor::GetEncryptedString(std::string_view toEncrypt) {
  std::string s = Encrypt(toEncrypt);
  // "#" is not in the Base64 alphabet, so the swap loses nothing. It must be turned back into "/"
  // before Decrypt, which would otherwise treat the text as not Base64.
  std::replace(s.begin(), s.end(), '/', '#');
  return s;
}

std::string DataEncryptor::EncryptBase64(std::string_view toEncrypt) { return ToBase64(toEncrypt); }

std::string DataEncryptor::DecryptBase64(std::string_view toDecrypt) {
  auto bytes = FromBase64(toDecrypt);
  // Returns a plain string in both cases, so the log line is what marks a format error.
  if (!bytes) return FormatError("DecryptBase64", toDecrypt, bytes.ErrorMessage());
  return SanitizeUtf8(bytes.Value());
}

}  // namespace tp
