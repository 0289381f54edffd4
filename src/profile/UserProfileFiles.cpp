#include <sstream>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "profile/DataEncryptor.h"
#include "profile/ProfileDocuments.h"
#include "profile/UserProfile.h"

namespace tp {

namespace {

Result<UserProfile::XmlDocument> ParseText(const std::string& text, const std::string& what) {
  auto doc = std::make_unique<pugi::xml_document>();
  // Comments are kept too, so that nothing in a file is lost by the next save.
  pugi::xml_parse_result r =
      doc->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_comments, pugi::encoding_utf8);
  if (!r) return Error{what + " is not XML: " + r.description() + " at byte " + std::to_string(r.offset)};
  if (!doc->document_element()) return Error{what + " has no root element"};
  return doc;
}

constexpr const char* kBackupSuffix = ".bak";
constexpr const char* kDamagedSuffix = ".bad";

}  // namespace

bool UserProfile::FileExists(const std::string& path) const {
  IDataFolder* files = Files();
  return files && files->Exists(path);
}

Result<UserProfile::XmlDocument> UserProfile::ParseXML(const std::string& fileName, bool isEncrypted,
                                                       bool isFromResource) {
  if (isFromResource) {
    if (!Engine::HasCurrent()) return Error{"no engine to load the template " + fileName + " from"};
    auto text = Engine::Current().Assets().LoadText(fileName);
    if (!text) return Error{"the built-in template " + fileName + " is missing"};
    return ParseText(*text, "the built-in template " + fileName);
  }
  IDataFolder* files = Files();
  if (!files) return Error{"there is no data folder to read " + fileName + " from"};
  auto bytes = files->ReadAll(fileName);
  if (!bytes) return Error{fileName + " cannot be read"};
  std::string text = DataEncryptor::SanitizeUtf8(*bytes);
  if (isEncrypted) {
    auto plain = DataEncryptor::Decrypt(text);
    if (!plain) return Error{fileName + " does not decipher: " + plain.ErrorMessage()};
    text = std::move(plain.Value());
  }
  return ParseText(text, fileName);
}

Status UserProfile::SaveXML(const pugi::xml_document& xDoc, const std::string& fileName, bool doEncrypt) {
  std::ostringstream out;
  xDoc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  std::string text = out.str();
  if (doEncrypt) {
    text = DataEncryptor::Encrypt(text);
    // A cipher text is never empty; writing nothing would destroy the file.
    if (text.empty()) return Error{"could not save " + fileName + ": the cipher failed; the previous file was kept"};
  }
  IDataFolder* files = Files();
  if (!files) return Error{"could not save " + fileName + ": there is no data folder"};
  return files->WriteAll(fileName, text);
}

UserProfile::XmlDocument UserProfile::CreateXMl(const pugi::xml_document*, const std::string& xmlName,
                                                const std::string& resourcePath) {
  auto templ = ParseXML(resourcePath, false, true);
  if (!templ) {
    Log::Error(templ.ErrorMessage());
    return nullptr;
  }
  if (Status s = SaveXML(*templ.Value(), xmlName, true); !s) {
    // The game goes on from the template in memory; the next change tries the file again.
    Log::Error(s.ErrorMessage());
    return std::move(templ.Value());
  }
  auto back = ParseXML(xmlName, true, false);
  if (!back) {
    Log::Error(back.ErrorMessage());
    return std::move(templ.Value());
  }
  return std::move(back.Value());
}

Result<UserProfile::XmlDocument> UserProfile::ReadStored(const std::string& fileName,
                                                         Status (*validate)(const pugi::xml_document&)) {
  auto doc = ParseXML(fileName, true, false);
  if (!doc) return doc;
  if (Status s = validate(*doc.Value()); !s) return Error{fileName + ": " + s.ErrorMessage()};
  return doc;
}

void UserProfile::KeepGoodCopy(const std::string& fileName) {
  IDataFolder* files = Files();
  auto bytes = files ? files->ReadAll(fileName) : std::nullopt;
  if (!bytes) return;
  // Most starts find the copy already up to date; a durable write costs a flush on a phone.
  if (files->ReadAll(fileName + kBackupSuffix) == bytes) return;
  if (Status s = files->WriteAll(fileName + kBackupSuffix, *bytes); !s) Log::Error(s.ErrorMessage());
}

UserProfile::XmlDocument UserProfile::LoadOrRecover(const std::string& fileName, const std::string& resourcePath,
                                                    Status (*validate)(const pugi::xml_document&)) {
  IDataFolder* files = Files();
  if (!files->Exists(fileName)) {
    XmlDocument doc = CreateXMl(nullptr, fileName, resourcePath);
    if (doc) KeepGoodCopy(fileName);
    return doc;
  }
  auto stored = ReadStored(fileName, validate);
  if (stored) {
    KeepGoodCopy(fileName);
    return std::move(stored.Value());
  }

  // Never destroy a damaged file: it goes aside for whoever wants to look at it.
  const std::string damaged = fileName + kDamagedSuffix;
  const std::string backup = fileName + kBackupSuffix;
  files->Delete(damaged);
  bool movedAside = files->Rename(fileName, damaged);
  Log::Warning(stored.ErrorMessage() + (movedAside ? "; moved aside to " + damaged : "; it could not be moved aside"));

  const bool isUserData = fileName == userDataXMLName;
  if (files->Exists(backup)) {
    auto good = ReadStored(backup, validate);
    if (good) {
      auto bytes = files->ReadAll(backup);
      if (Status s = bytes ? files->WriteAll(fileName, *bytes) : Status(Error{backup + " cannot be read"}); !s)
        Log::Error(s.ErrorMessage());
      startupNotice_ += isUserData ? "Your saved game was damaged. Your progress from the last good start has been "
                                     "restored. "
                                   : "The level data was damaged and has been restored. ";
      return std::move(good.Value());
    }
    Log::Warning(good.ErrorMessage());
  }
  XmlDocument doc = CreateXMl(nullptr, fileName, resourcePath);
  if (doc) KeepGoodCopy(fileName);
  startupNotice_ += isUserData ? "Your saved game was damaged and no good copy was left, so a new game has been "
                                 "started. "
                               : "The level data was damaged and has been restored. ";
  return doc;
}

bool UserProfile::EditAndSave(const std::function<void(pugi::xml_node root)>& edit) {
  auto copy = std::make_unique<pugi::xml_document>();
  copy->reset(*xdoc_userData);
  edit(copy->document_element());
  if (Status s = SaveXML(*copy, userDataXMLName, true); !s) {
    Log::Error(s.ErrorMessage() + "; the change was not kept");
    saveFailed_ = true;
    return false;
  }
  xdoc_userData = std::move(copy);
  return true;
}

}  // namespace tp
