#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Result.h"
#include "profile/CharacterTextures.h"
#include "profile/LevelData.h"
#include "profile/PowerData.h"

namespace tp {

class IDataFolder;
class IPreferences;

// The player's profile: coins, level, equipped and owned items, powers. One instance in the
// main scene; the two data files live in the persistent data folder, enciphered, and every
// change rewrites the user data file whole. Listeners of the three class-wide events
// subscribe on activation and unsubscribe on deactivation; events are raised synchronously
// and only when someone listens.
class UserProfile : public Component, public OneInstance<UserProfile> {
 public:
  using XmlDocument = std::unique_ptr<pugi::xml_document>;  // null: no document

  // --- class-wide ---
  static inline Event<int, bool> OnCoinsUpdated;                // (currentBalance, isDeduct)
  static inline Event<const std::string&> OnUserLevelUpdated;   // "Level" at start-up, "" on a change
  static inline Event<const std::string&> OnPowerCountUpdated;  // "power"

  static int UserCurrentLevel() { return _UserCurrentLevel; }
  static int CoinBalance() { return _CoinBalance; }
  // What the coin counters show: the balance less the part of a level's award that has not
  // landed on the counter yet (it is already kept; see CompleteLevel).
  static int ShownCoinBalance() { return _CoinBalance - heldCoins_; }
  static const std::vector<PowerData>& PowerDetails() { return _PowerDetails; }
  static const std::vector<LevelData>& LevelDetails() { return _LevelDetails; }

  static inline const std::string userDataXMLName = "UserData.xml";
  static inline const std::string LevelDataXMLName = "LevelData.xml";

  // Reads a data file of the persistent folder (deciphered when `isEncrypted`), or with
  // `isFromResource` the built-in plain XML template at that asset path.
  static Result<XmlDocument> ParseXML(const std::string& fileName, bool isEncrypted, bool isFromResource);
  // Writes the document whole (indented, no declaration), atomically. On failure the old
  // file is left as it was and the error says so.
  static Status SaveXML(const pugi::xml_document& xDoc, const std::string& fileName, bool doEncrypt);

  static void AddCoins(int coinValue);
  static void DeductCoins(int coinValue);
  static void ResetCoins();
  static void SetDirectCoins(int coinValue);
  // Coins of a kept award landing on the counters: the shown balance moves up by at most
  // what is still held back. ShowAllCoins lets the whole rest show.
  static void ShowHeldCoins(int coinValue);
  static void ShowAllCoins();

  // Back to the state before any profile was created (a new session in tests and tools).
  // Listeners are left alone.
  static void ResetClassMembers();

  // When set (the browser), a file made from its template for a new player is written by
  // WriteNewFiles, which the program calls once its first frame is shown, instead of while
  // the start screen is made: its first cipher setup is the longest step of a first start
  // there. Any save of such a file writes it first, so the files go through the same steps.
  static inline bool writeNewFilesLater = false;
  static void WriteNewFiles();

  // --- instance ---
  bool FileExists(const std::string& path) const;
  // Creates the file `xmlName` from the template at `resourcePath`; returns the document
  // read back from it (or the template itself when it could not be written).
  XmlDocument CreateXMl(const pugi::xml_document* xdoc, const std::string& xmlName, const std::string& resourcePath);

  void FireCoinUpdateEvent(int coinValue);
  int GetCoinCount() const { return _CoinBalance; }
  void UpdateCurrentLevel();
  void DecreaseCurrentLevel();

  // Best stars per level, kept in an optional <BestStars> element of the user data file
  // (one <Stars Level="n" Best="s"/> per level played since it was added): saves without it
  // load as before, readers that do not know it skip it. A missing or unreadable entry is 0.
  static constexpr int kMaxStarsPerLevel = 3;
  int GetBestStars(int level) const;
  int TotalBestStars() const;  // over levels 1 to TotalLevels
  // Keeps `stars` (at most kMaxStarsPerLevel) as the level's best when it beats the one
  // kept; true when it did and was saved.
  bool RecordBestStars(int level, int stars);
  // True when the player has finished `level` before (the map offers it again).
  bool IsLevelFinished(int level) const;

  // A replay of a finished level from the map: ActualLevelToLoad names it until EndReplay
  // gives back the level the player's progress asks for. Never saved: a relaunch plays on
  // from the player's level.
  bool BeginReplay(int level);
  void EndReplay();
  int ReplayingLevel() const { return replayLevel_; }  // 0 when no replay runs

  // A level won: what it was, what it paid and what it kept.
  struct FinishedLevel {
    int level = 0;           // the player's level number when it was won
    int templateNumber = 0;  // the level template played (best stars are kept per template)
    int award = 0;           // coins paid
    int stars = 0;           // stars collected
    int bestBefore = 0;      // the template's best stars before this win
    int replayLevel = 0;     // the finished level played again from the map, else 0
  };
  // Keeps a won level in one save, so whenever the game is stopped from here on, all of it
  // is kept or none: the `award` paid, `stars` as the template's best when they beat it, and,
  // unless `replayLevel` names a finished level played again (ReplayingLevel), the level
  // moved on.
  // Memory follows the file, but the level's listeners hear of the advance only at
  // CloseFinishedLevel (the finished level stays on screen until then) and the counters show
  // the award as it lands (ShowHeldCoins). Once kept, a second call pays nothing until
  // CloseFinishedLevel. False when the save failed: nothing changed.
  bool CompleteLevel(int award, int stars = 0, int replayLevel = 0);
  // The level kept by CompleteLevel and not closed yet, or null.
  const FinishedLevel* Finished() const { return finished_ ? &*finished_ : nullptr; }
  // The finished level is left: the rest of the award shows and the advance is announced.
  void CloseFinishedLevel();

  std::string GetOwenedDressIDs() const;
  std::string GetOwenedAnimationIDs() const;
  std::string GetOwenedCharacterIDs() const;
  std::string GetOwenedNetIDs() const;
  void UpdateDressID(int id);
  void UpdateAnimationID(int id);
  void UpdateCharacterID(int id);
  void UpdateNetID(int id);
  bool CheckForAllDressPurchased() const;
  bool CheckForAllAnimationPurchased() const;
  bool CheckForAllCharacterPurchased() const;

  int GetPowerCount(int PowerId) const;
  std::optional<PowerData> GetPowerDetails(int PowerId) const;
  int GetPowerCoinValue(int powerId) const;
  bool GetPowerUnlockStatus(int PowerId) const;
  void SetPowerCount(int PowerId, int PowerCount);
  void OnPowerCountUpdate();

  // What start-up had to tell the player about damaged or missing save files (a restore
  // from the good copy, a new game, a restore that could not be written yet); empty when
  // nothing happened. Handed out once: the next call returns the empty text.
  std::string TakeStartupNotice();
  // True once after a save has failed (the game tells the player a single time).
  bool TakeSaveFailureNotice();
  // Why this run's progress is not all kept (empty while it is): a data file that could not
  // be made from its template, or a save that failed. A run with such a problem must not
  // end as a success.
  std::string ProgressProblem() const;

  void Awake() override;

  int ActualLevelToLoad = 1;
  int TotalLevels = 10;
  XmlDocument xdoc_userData;
  XmlDocument xdoc_LevelData;
  std::vector<CharacterTextures> CharacterTexturesList;
  std::string PlayerName;
  int NetID = 0;
  int DressID = 0;
  int AnimationID = 0;
  int CharacterID = 0;
  bool IsGameStart = false;

 private:
  void ParseDataFiles();
  void LoadUserData();
  void LoadLevelData();
  void TakePowerSizesFromTemplate();

  // Reads a stored data file; a damaged one is moved aside and the last good copy (or the
  // template) takes its place.
  XmlDocument LoadOrRecover(const std::string& fileName, const std::string& resourcePath,
                            Status (*validate)(const pugi::xml_document&));
  // Reads a stored file and checks its numbers.
  static Result<XmlDocument> ReadStored(const std::string& fileName, Status (*validate)(const pugi::xml_document&));
  // Makes sure a file that just loaded has a good copy beside it: one that passes is left
  // alone (it is the previous good save), anything else is replaced by this file's bytes.
  static void KeepGoodCopy(const std::string& fileName, Status (*validate)(const pugi::xml_document&));
  // Keeps a damaged file (or whatever stands at its name) as its next damaged copy, <name>.bad
  // (.bad2 ... when kept before), leaving a file in place until its replacement is written.
  static void SetAside(const std::string& fileName);
  // Edits a copy of the user document and saves it; the copy replaces the document only
  // when the save worked, so a failed write leaves memory and file as they were.
  bool EditAndSave(const std::function<void(pugi::xml_node root)>& edit);
  void UpdateItemID(const char* element, const char* ownedAttribute, int id, int& field);
  std::string OwnedIDs(const char* element, const char* ownedAttribute) const;

  // Coin changes shared by the class-wide operations: `stored` maps the file's value to the
  // new one; without a document only memory changes.
  static void ChangeCoins(int newBalance, bool isDeduct, const std::function<int(int stored)>& stored);
  static IPreferences* Prefs();
  static IDataFolder* Files();

  static inline int _UserCurrentLevel = 0;
  static inline int _CoinBalance = 0;
  static inline int heldCoins_ = 0;  // of the kept award, not on the counters yet
  static inline std::vector<PowerData> _PowerDetails;
  static inline std::vector<LevelData> _LevelDetails;

  // The next level number and the template it loads, as written into a user document.
  struct Advance {
    int level = 0;
    int toLoad = 0;
    bool beyondLast = false;
  };
  Advance AdvanceIn(pugi::xml_node root);
  void TakeAdvance(const Advance& a);
  // Writes `stars` as the level's best into a user document when they beat the kept best.
  static bool BestStarsIn(pugi::xml_node root, int level, int stars);

  std::optional<FinishedLevel> finished_;
  bool advanceUnannounced_ = false;
  int replayLevel_ = 0;
  int levelBeforeReplay_ = 0;
  std::string startupNotice_;
  bool saveFailed_ = false;
  bool saveFailureTold_ = false;
  // The user data file on disk is one that loaded or that this profile wrote: only such a
  // file becomes the good copy when the next save replaces it.
  bool userFileGood_ = false;
  // New players' files from their templates, not written yet (writeNewFilesLater).
  struct NewFile {
    std::string name;
    XmlDocument doc;
    Status (*validate)(const pugi::xml_document&);
  };
  std::vector<NewFile> newFiles_;
  void WriteNewFile(const std::string& fileName);
};

}  // namespace tp
