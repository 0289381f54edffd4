#pragma once
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace tp {

// The save-file cipher: AES-256-ECB with PKCS#7 padding, cipher bytes in standard Base64
// (no line breaks), so any standard AES tool with the same key reads the files. The key is
// the build setting TIDEPATH_SAVE_KEY. Stateless: every call builds its own cipher.
class DataEncryptor {
 public:
  static std::string_view SaveKey();  // 32 decimal digits
  // Base64 of the cipher of the UTF-8 text.
  static std::string Encrypt(std::string_view toEncrypt);
  // The plain text. Text that is not Base64 (a plain XML file starts with "<") is logged
  // once and returned unchanged; Base64 that does not decipher with the key is an error.
  static Result<std::string> Decrypt(std::string_view toDecrypt);
  // Encrypt with every "/" replaced by "#".
  static std::string GetEncryptedString(std::string_view toEncrypt);
  // Base64 without the cipher.
  static std::string EncryptBase64(std::string_view toEncrypt);
  static std::string DecryptBase64(std::string_view toDecrypt);

  // Standard Base64 (exactly the encoded bytes back, never the zero bytes of "=" padding).
  // Decoding ignores white space; anything else outside the alphabet, a length that is not
  // a multiple of 4, or a misplaced "=" is a format error naming what was wrong.
  static std::string ToBase64(std::string_view bytes);
  static Result<std::string> FromBase64(std::string_view text);
  // Invalid UTF-8 sequences become U+FFFD, as a UTF-8 decoder with replacement does.
  static std::string SanitizeUtf8(std::string_view bytes);
};

}  // namespace tp
