/*
 * Checks the save cipher from both sides: its own round trip, and reading by standard tools that
 * know only the key. Text goes through AES-256-ECB with PKCS#7 padding and then Base64, and the
 * tests pin the lengths this gives, the text that comes back and the two kinds of failure. Input
 * that isn't Base64 is handed back unchanged with an error line in the log, while Base64 that
 * can't be deciphered is an error result and logs nothing. LogCapture is how a test tells these
 * apart.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ProfileTestSupport.h"

namespace tp::test {
namespace {

struct CipherCase {
  const char* name;
  std::string plain;
  // Length of the raw cipher, before Base64 makes it longer.
  size_t cipherBytes;
};

// Padding adds 1 to 16 bytes and is never left out, so 15 bytes fill one block while 16 need a
// second. Lengths are in bytes and not characters: the non-ASCII text is 31 bytes in UTF-8 and
// pads to 32.
TEST(DataEncryptor, CipherLengthsAndRoundTrips) {
  const std::vector<CipherCase> cases = {
      {"empty", "", 16},
      {"15 bytes", std::string(15, 'a'), 16},
      {"16 bytes gain a whole block", std::string(16, 'a'), 32},
      {"non-ASCII", "Käpt'n Ønskerød 🐙 – 海", 32},
      {"XML", "<UserData>\n  <CoinValue value=\"12\" />\n</UserData>\n", 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string enc = DataEncryptor::Encrypt(c.plain);
    // Base64 turns each started group of three bytes into four characters: 16 bytes make 6 groups
    // and 24 characters, 32 bytes make 11 and 44.
    EXPECT_EQ(enc.size(), 4 * ((c.cipherBytes + 2) / 3));
    EXPECT_EQ(enc.find('\n'), std::string::npos);
    auto raw = DataEncryptor::FromBase64(enc);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw.Value().size(), c.cipherBytes);
    auto dec = DataEncryptor::Decrypt(enc);
    ASSERT_TRUE(dec) << dec.ErrorMessage();
    EXPECT_EQ(dec.Value(), c.plain);
    // Any standard AES-256-ECB/PKCS#7 reader gets the same text back.
    EXPECT_EQ(StandardDecipher(enc), c.plain);
  }
  std::string empty = DataEncryptor::Encrypt("");
  EXPECT_EQ(empty.size(), 24u);
  // 16 bytes are five full groups and one byte over, which Base64 marks with two "=".
  EXPECT_TRUE(empty.ends_with("=="));
}

TEST(DataEncryptor, Base64OfEveryCipherLengthDecodesToExactlyItsBytes) {
  // 0 to 48 crosses three block boundaries and meets every remainder by 3 many times.
  for (size_t n = 0; n <= 48; ++n) {
    SCOPED_TRACE(n);
    std::string plain;
    for (size_t i = 0; i < n; ++i) plain.push_back(static_cast<char>('A' + i % 26));
    std::string enc = DataEncryptor::Encrypt(plain);
    // The division drops the remainder, so 47 gives 48 and 48 gives 64, the padding-only block
    // included.
    size_t cipher = 16 * (n / 16 + 1);
    auto raw = DataEncryptor::FromBase64(enc);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw.Value().size(), cipher);
    EXPECT_EQ(DataEncryptor::Decrypt(enc).Value(), plain);
    // The plain Base64 path, where "=" padding shows up at every length mod 3.
    std::string b64 = DataEncryptor::EncryptBase64(plain);
    EXPECT_EQ(DataEncryptor::FromBase64(b64).Value(), plain);
    EXPECT_EQ(DataEncryptor::DecryptBase64(b64), plain);
  }
}

TEST(DataEncryptor, TextThatIsNotBase64ComesBackUnchangedWithOneErrorLine) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"plain XML", "<UserData><CoinValue value=\"5\" /></UserData>"},
      {"length not a multiple of 4",
       "QUJD"
       "QQ"},
      {"misplaced =", "QU=D"},
      {"outside the alphabet", "QUJ-"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    // A new capture for each case, so the count of one line belongs to that case alone.
    LogCapture log;
    auto r = DataEncryptor::Decrypt(text);
    // The result counts as a success although nothing was deciphered, so callers can't tell from
    // it that the text came in plain.
    ASSERT_TRUE(r);
    EXPECT_EQ(r.Value(), text);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, LogLevel::Error);
    EXPECT_NE(log.lines[0].second.find("not Base64"), std::string::npos);
  }
  LogCapture log;
  // The plain Base64 reader falls back the same way, but returns a string without a result around
  // it.
  EXPECT_EQ(DataEncryptor::DecryptBase64("abc"), "abc");
  EXPECT_EQ(log.Errors(), 1u);
}

TEST(DataEncryptor, Base64ThatDoesNotDecipherIsAnErrorForTheCaller) {
  LogCapture log;
  // 20 bytes: not whole blocks.
  auto twenty = DataEncryptor::Decrypt(DataEncryptor::EncryptBase64(std::string(20, 'x')));
  // The Base64 is valid here, so the text isn't handed back: 20 is no multiple of 16, and the
  // caller gets an error.
  EXPECT_FALSE(twenty);
  // Whole blocks, but enciphered with another key: the padding check fails.
  std::string otherKey = "99999999999999999999999999999999";
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char*>(otherKey.data()),
                     nullptr);
  std::string plain = "<UserData><CoinValue value=\"5\" /></UserData>";
  // Padding can add up to one block, so the buffer has 16 bytes to spare: 44 bytes of text become
  // 48.
  std::string out(plain.size() + 16, '\0');
  int a = 0, b = 0;
  EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &a,
                    reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
  // The update wrote only the two whole blocks, so the padded last one goes after them, and both
  // counts together give the final size.
  EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + a, &b);
  out.resize(static_cast<size_t>(a) + static_cast<size_t>(b));
  auto wrongKey = DataEncryptor::Decrypt(DataEncryptor::ToBase64(out));
  if (wrongKey) {
    EXPECT_NE(wrongKey.Value(), plain);  // 1 in 256 garbage paddings pass the check
  }
  EXPECT_EQ(log.Errors(), 0u);  // these are not format errors: nothing is logged
}

TEST(DataEncryptor, WhiteSpaceIsIgnoredAndInvalidUtf8BecomesReplacementCharacters) {
  std::string enc = DataEncryptor::Encrypt("hello, sea");
  // A line break and a space in the middle, as a file wrapped by another tool might have.
  std::string spaced = enc.substr(0, 8) + "\r\n " + enc.substr(8);
  EXPECT_EQ(DataEncryptor::Decrypt(spaced).Value(), "hello, sea");
  EXPECT_EQ(DataEncryptor::DecryptBase64(DataEncryptor::EncryptBase64("a\xFF"
                                                                      "b")),
            "a\xEF\xBF\xBD"
            "b");
  // A three-byte character cut after its second byte becomes one replacement character and not one
  // for each byte. The next check has the same character whole, and it stays as it is.
  EXPECT_EQ(DataEncryptor::SanitizeUtf8("\xE2\x82"), "\xEF\xBF\xBD");
  EXPECT_EQ(DataEncryptor::SanitizeUtf8("ok \xE2\x82\xAC"), "ok \xE2\x82\xAC");
}

TEST(DataEncryptor, GetEncryptedStringOnlySwapsSlashes) {
  // Find a text whose cipher has a "/" so the swap is visible.
  for (int i = 0; i < 200; ++i) {
    std::string t = "text " + std::to_string(i);
    std::string enc = DataEncryptor::Encrypt(t);
    if (enc.find('/') == std::string::npos) continue;
    // ECB has no random part, so enciphering the same text again gives the same characters and the
    // two strings can be compared place by place.
    std::string swapped = DataEncryptor::GetEncryptedString(t);
    EXPECT_EQ(swapped.find('/'), std::string::npos);
    ASSERT_EQ(swapped.size(), enc.size());
    // "#" isn't in the Base64 alphabet, so a swapped string can be turned back without doubt.
    for (size_t k = 0; k < enc.size(); ++k) EXPECT_EQ(swapped[k], enc[k] == '/' ? '#' : enc[k]);
    // One text with a slash is enough; leaving the loop without any is the failure below.
    return;
  }
  FAIL() << "no cipher text with a slash in 200 tries";
}

// The openssl command line, when installed, reads the files with nothing but the key.
TEST(DataEncryptor, TheOpensslToolReadsTheCipherText) {
  if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl is not installed";
  // The process id keeps test runs at the same time out of each other's files.
  std::string dir = (std::filesystem::temp_directory_path() / ("tp-cipher-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(dir);
  std::string plain = "<UserData>\n  <CoinValue value=\"250\" />\n</UserData>\n";
  { std::ofstream(dir + "/in.b64") << DataEncryptor::Encrypt(plain); }
  std::string hexKey;
  for (unsigned char c : DataEncryptor::SaveKey()) {
    // Two hex digits and the closing zero.
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02x", c);
    hexKey += buf;
  }
  // The cipher text is one long line, which -A tells openssl to expect. ECB takes no starting
  // vector, so the key is all it is given.
  std::string cmd = "openssl enc -aes-256-ecb -d -K " + hexKey + " -base64 -A -in " + dir + "/in.b64 -out " + dir +
                    "/out.xml 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir + "/out.xml", std::ios::binary);
  std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(back, plain);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tp::test
