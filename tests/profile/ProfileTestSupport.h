#pragma once
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/EngineTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/AtomicFile.h"
#include "platform/headless/HeadlessPlatform.h"
#include "profile/DataEncryptor.h"
#include "profile/ProfileTypes.h"
#include "profile/UserProfile.h"

namespace tp::test {

// Collects every log line while alive.
class LogCapture {
 public:
  LogCapture() {
    previous_ = Log::SetSink([this](LogLevel level, std::string_view m) { lines.push_back({level, std::string(m)}); });
  }
  ~LogCapture() { Log::SetSink(std::move(previous_)); }
  size_t Errors() const {
    size_t n = 0;
    for (auto& l : lines) n += l.first == LogLevel::Error;
    return n;
  }
  std::vector<std::pair<LogLevel, std::string>> lines;

 private:
  Log::Sink previous_;
};

// Deciphers with OpenSSL directly, as any standard AES tool would: Base64, then
// AES-256-ECB with PKCS#7 and the build's key. Empty optional when it does not decipher.
inline std::optional<std::string> StandardDecipher(const std::string& base64) {
  std::string bytes(base64.size(), '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                          reinterpret_cast<const unsigned char*>(base64.data()), static_cast<int>(base64.size()));
  if (n < 0 || base64.size() % 4 != 0) return std::nullopt;
  size_t pad = base64.ends_with("==") ? 2 : base64.ends_with("=") ? 1 : 0;
  bytes.resize(static_cast<size_t>(n) - pad);
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  std::string_view key = DataEncryptor::SaveKey();
  EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                     nullptr);
  std::string out(bytes.size() + 16, '\0');
  int a = 0, b = 0;
  if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &a,
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size())) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + a, &b) != 1)
    return std::nullopt;
  out.resize(static_cast<size_t>(a) + static_cast<size_t>(b));
  return out;
}

// Records what the profile's three events carried.
struct EventLog {
  std::vector<std::string> calls;
  void Coins(int balance, bool isDeduct) {
    calls.push_back("coins " + std::to_string(balance) + (isDeduct ? " deduct" : ""));
  }
  void Level(const std::string& tag) { calls.push_back("level '" + tag + "'"); }
  void Power(const std::string& tag) { calls.push_back("power '" + tag + "'"); }
  void SubscribeAll() {
    UserProfile::OnCoinsUpdated.Subscribe(this, &EventLog::Coins);
    UserProfile::OnUserLevelUpdated.Subscribe(this, &EventLog::Level);
    UserProfile::OnPowerCountUpdated.Subscribe(this, &EventLog::Power);
  }
};

// A user data file in the shape of the shipped template, with the given values.
inline std::string UserXml(int coins = 100, int level = 3, const std::string& extra = "") {
  return "<UserData>\n"
         "  <CoinValue value=\"" +
         std::to_string(coins) +
         "\" />\n"
         "  <UserLevel value=\"" +
         std::to_string(level) +
         "\" />\n"
         "  <PlayerDressID value=\"2\" OwenedDresses=\"1,2\" />\n"
         "  <DanceAnimationID value=\"1\" OwenedAnimations=\"1,12\" />\n"
         "  <PlayerCharacterID value=\"1\" OwenedCharacters=\"1\" />\n"
         "  <PlayerNetID value=\"1\" OwenedNets=\"1\" />\n"
         "  <Power id=\"1\" value=\"2\" Desc=\"First\" PowerValue=\"200\" Size=\"4\" />\n"
         "  <Power id=\"2\" value=\"0\" Desc=\"Second\" PowerValue=\"350\" Size=\"1\" />\n" +
         extra + "</UserData>\n";
}

// Durable writes without the wait for the disk, for tests that are not about durability.
class SkipFsync {
 public:
  SkipFsync() : saved_(CurrentFileOps()) {
    CurrentFileOps().fsync = [](int) { return 0; };
  }
  ~SkipFsync() { CurrentFileOps() = saved_; }

 private:
  FileOps saved_;
};

// A fresh engine, headless devices over a temporary data folder, the shipped templates,
// and a profile that starts when Start() is called (so a test can lay out files first).
class ProfileTest : public ::testing::Test {
 protected:
  ProfileTest() : platform(engine) {
    engine.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
    RegisterEngineTypes();
    RegisterProfileTypes();
    UserProfile::ResetClassMembers();
  }
  ~ProfileTest() override {
    UserProfile::OnCoinsUpdated.Clear();
    UserProfile::OnUserLevelUpdated.Clear();
    UserProfile::OnPowerCountUpdated.Clear();
    UserProfile::ResetClassMembers();
  }

  UserProfile& Start(int totalLevels = 10) {
    SceneObject* o = engine.CreateObject("UserProfile");
    o->SetActive(false);
    profile = o->AddComponent<UserProfile>();
    profile->TotalLevels = totalLevels;
    o->SetActive(true);  // Awake: the start-up sequence
    return *profile;
  }
  // Lays out a stored file, enciphered unless `plain`; marks the level data as refreshed.
  void Store(const std::string& name, const std::string& xml, bool plain = false) {
    ASSERT_TRUE(Files().WriteAll(name, plain ? xml : DataEncryptor::Encrypt(xml)));
    platform.Prefs().SetInt("LevelUpdate_1", 1);
  }
  // The plain text of a stored file, deciphered by standard AES (fails the test otherwise).
  std::string StoredText(const std::string& name) {
    auto bytes = Files().ReadAll(name);
    EXPECT_TRUE(bytes) << name << " is missing";
    if (!bytes) return {};
    auto plain = StandardDecipher(*bytes);
    EXPECT_TRUE(plain) << name << " is not standard AES-256-ECB Base64: " << bytes->substr(0, 60);
    return plain.value_or("");
  }
  // A stored file's document as standard AES reads it.
  pugi::xml_document StoredDoc(const std::string& name) {
    pugi::xml_document doc;
    std::string text = StoredText(name);
    EXPECT_TRUE(doc.load_string(text.c_str())) << text;
    return doc;
  }
  int StoredCoins() {
    return StoredDoc("UserData.xml").document_element().child("CoinValue").attribute("value").as_int(-9999);
  }
  std::string StoredAttribute(const char* element, const char* attribute) {
    return StoredDoc("UserData.xml").document_element().child(element).attribute(attribute).value();
  }

  IDataFolder& Files() { return platform.Files(); }
  IPreferences& Prefs() { return platform.Prefs(); }

  SkipFsync skipFsync;
  Engine engine{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform;
  UserProfile* profile = nullptr;
};

}  // namespace tp::test
