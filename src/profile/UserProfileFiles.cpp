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
  if (Status s = CheckDepth(*doc); !s) return Error{what + ": " + s.ErrorMessage()};
  return doc;
}

constexpr const char* kBackupSuffix = ".bak";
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
    // A text that was not Base64 comes back as it was: a plain file, edited by hand, which
    // carries no check to hold it to. A deciphered one must pass its check.
    const bool deciphered = plain.Value() != text;
    text = std::move(plain.Value());
    DigestSplit split = SplitDigest(text);
    if (deciphered && split.kind == DigestSplit::Kind::Damaged)
      return Error{fileName + " is damaged: its contents do not match their check value"};
    if (split.kind != DigestSplit::Kind::Legacy) text.resize(split.body.size());
  }
  return ParseText(text, fileName);
}

Status UserProfile::SaveXML(const pugi::xml_document& xDoc, const std::string& fileName, bool doEncrypt) {
  if (UserProfile* self = Instance()) self->WriteNewFile(fileName);
  std::ostringstream out;
  xDoc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  std::string text = out.str();
  if (doEncrypt) {
    text = DataEncryptor::Encrypt(WithDigest(std::move(text)));
    // A cipher text is never empty; writing nothing would destroy the file.
    if (text.empty()) return Error{"could not save " + fileName + ": the cipher failed; the previous file was kept"};
  }
  IDataFolder* files = Files();
  if (!files) return Error{"could not save " + fileName + ": there is no data folder"};
  // The file being replaced is the previous good save: it becomes the copy that a damaged
  // file is restored from. Only a file known to be good is kept that way.
  UserProfile* self = Instance();
  if (fileName == userDataXMLName && self && self->userFileGood_) {
    return files->WriteAllKeepingPrevious(fileName, text, fileName + kBackupSuffix);
  }
  Status s = files->WriteAll(fileName, text);
  if (s && fileName == userDataXMLName && self) self->userFileGood_ = true;
  return s;
}

UserProfile::XmlDocument UserProfile::CreateXMl(const pugi::xml_document*, const std::string& xmlName,
                                                const std::string& resourcePath) {
  auto templ = ParseXML(resourcePath, false, true);
  if (!templ) {
    Log::Error(templ.ErrorMessage());
    return nullptr;
  }
  if (writeNewFilesLater && Instance() == this && !Files()->Exists(xmlName)) {
    auto copy = std::make_unique<pugi::xml_document>();
    copy->reset(*templ.Value());
    newFiles_.push_back(
        {xmlName, std::move(copy), xmlName == LevelDataXMLName ? &ValidateLevelDocument : &ValidateUserDocument});
    return std::move(templ.Value());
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

void UserProfile::WriteNewFile(const std::string& fileName) {
  for (auto it = newFiles_.begin(); it != newFiles_.end(); ++it) {
    if (it->name != fileName) continue;
    NewFile file = std::move(*it);
    newFiles_.erase(it);
    // As CreateXMl would have at start: the template's file, then its good copy.
    if (Status s = SaveXML(*file.doc, file.name, true); !s) {
      Log::Error(s.ErrorMessage());
      return;
    }
    KeepGoodCopy(file.name, file.validate);
    return;
  }
}

void UserProfile::WriteNewFiles() {
  UserProfile* self = Instance();
  while (self && !self->newFiles_.empty()) self->WriteNewFile(self->newFiles_.front().name);
}

Result<UserProfile::XmlDocument> UserProfile::ReadStored(const std::string& fileName,
                                                         Status (*validate)(const pugi::xml_document&)) {
  auto doc = ParseXML(fileName, true, false);
  if (!doc) return doc;
  if (Status s = validate(*doc.Value()); !s) return Error{fileName + ": " + s.ErrorMessage()};
  return doc;
}

void UserProfile::KeepGoodCopy(const std::string& fileName, Status (*validate)(const pugi::xml_document&)) {
  IDataFolder* files = Files();
  const std::string backup = fileName + kBackupSuffix;
  // A good copy is the previous good save and stays; most starts find one, and a durable
  // write costs a flush on a phone.
  if (files->Exists(backup) && ReadStored(backup, validate)) return;
  if (std::string kind = files->NotAFile(backup); !kind.empty())
    Log::Warning(backup + " is " + kind + ", not a file; a copy of " + fileName + " takes its place");
  auto bytes = files->ReadAll(fileName);
  if (!bytes) return;
  if (Status s = files->WriteAll(backup, *bytes); !s) Log::Error(s.ErrorMessage());
}

void UserProfile::SetAside(const std::string& fileName) {
  IDataFolder* files = Files();
  // A file keeps its place (a second name, no copy) until its replacement is written, so a
  // kill in between finds it again; a link or FIFO is moved aside as it is.
  const bool isFile = files->NotAFile(fileName).empty();
  const std::string damaged = files->SetAside(fileName, /*keepInPlace=*/true);
  if (damaged.empty()) return;
  Log::Warning(fileName + (isFile ? " was kept as " : " was moved aside to ") + damaged);
}

UserProfile::XmlDocument UserProfile::LoadOrRecover(const std::string& fileName, const std::string& resourcePath,
                                                    Status (*validate)(const pugi::xml_document&)) {
  IDataFolder* files = Files();
  const std::string backup = fileName + kBackupSuffix;
  const bool isUserData = fileName == userDataXMLName;

  std::string problem;  // empty: the file is missing
  if (std::string kind = files->NotAFile(fileName); !kind.empty()) {
    problem = fileName + " is " + kind + ", not a file";
  } else if (files->Exists(fileName)) {
    auto stored = ReadStored(fileName, validate);
    if (stored) {
      if (isUserData) userFileGood_ = true;
      KeepGoodCopy(fileName, validate);
      return std::move(stored.Value());
    }
    problem = stored.ErrorMessage();
  }
  if (!problem.empty()) Log::Warning(problem);

  // Missing or damaged: the last good save comes back when there is one. It is written
  // before the damaged file goes, so a kill at any moment leaves something to recover from.
  std::optional<Result<XmlDocument>> good;
  if (files->Exists(backup)) good = ReadStored(backup, validate);
  if (good && *good) {
    auto bytes = files->ReadAll(backup);
    if (!problem.empty()) SetAside(fileName);
    Status written = bytes ? files->WriteAll(fileName, *bytes) : Status(Error{backup + " cannot be read"});
    if (!written) Log::Error(written.ErrorMessage());
    if (isUserData) {
      userFileGood_ = bool(written);
      startupNotice_ += problem.empty() ? "Your saved game was missing. " : "Your saved game was damaged. ";
      startupNotice_ += "Your progress from the last good save has been restored";
      startupNotice_ += written ? ". " : ", but it could not be saved yet. ";
    } else {
      startupNotice_ += "The level data was damaged and has been restored. ";
    }
    return std::move(good->Value());
  }
  if (good) Log::Warning(good->ErrorMessage());
  if (!problem.empty()) SetAside(fileName);
  // Nothing good is left: a new file from the template. The damaged copy goes aside first so
  // that the template's copy never takes the place of anything that might still be read.
  if (good) files->SetAside(backup);
  XmlDocument doc = CreateXMl(nullptr, fileName, resourcePath);
  if (doc) KeepGoodCopy(fileName, validate);
  // A first start (nothing there at all) is no news.
  if (!problem.empty() || good) {
    startupNotice_ += isUserData ? "Your saved game was damaged and no good copy was left, so a new game has been "
                                   "started. "
                                 : "The level data was damaged and has been restored. ";
  }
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
