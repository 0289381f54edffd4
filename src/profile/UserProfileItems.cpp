#include <algorithm>

#include "platform/core/Devices.h"
#include "profile/ProfileDocuments.h"
#include "profile/UserProfile.h"

namespace tp {

namespace {
// Pieces of an owned-id list when split at every comma, empty ones included.
size_t EntryCount(const std::string& list) {
  return static_cast<size_t>(std::count(list.begin(), list.end(), ',')) + 1;
}
}  // namespace

std::string UserProfile::OwnedIDs(const char* element, const char* ownedAttribute) const {
  if (!xdoc_userData) return std::string();
  return xdoc_userData->document_element().child(element).attribute(ownedAttribute).value();
}

std::string UserProfile::GetOwenedDressIDs() const { return OwnedIDs("PlayerDressID", "OwenedDresses"); }
std::string UserProfile::GetOwenedAnimationIDs() const { return OwnedIDs("DanceAnimationID", "OwenedAnimations"); }
std::string UserProfile::GetOwenedCharacterIDs() const { return OwnedIDs("PlayerCharacterID", "OwenedCharacters"); }
std::string UserProfile::GetOwenedNetIDs() const { return OwnedIDs("PlayerNetID", "OwenedNets"); }

void UserProfile::UpdateItemID(const char* element, const char* ownedAttribute, int id, int& field) {
  if (!xdoc_userData) return;
  bool saved = EditAndSave([&](pugi::xml_node root) {
    pugi::xml_node node = ChildOrAdd(root, element);
    pugi::xml_attribute owned = AttributeOrAdd(node, ownedAttribute);
    std::string list = owned.value();
    std::string text = std::to_string(id);
    // The store's own presence test: the id's text anywhere in the list.
    if (list.find(text) == std::string::npos) owned.set_value((list + "," + text).c_str());
    AttributeOrAdd(node, "value").set_value(id);
  });
  if (saved) field = id;
}

void UserProfile::UpdateDressID(int id) { UpdateItemID("PlayerDressID", "OwenedDresses", id, DressID); }
void UserProfile::UpdateAnimationID(int id) { UpdateItemID("DanceAnimationID", "OwenedAnimations", id, AnimationID); }
void UserProfile::UpdateCharacterID(int id) { UpdateItemID("PlayerCharacterID", "OwenedCharacters", id, CharacterID); }
void UserProfile::UpdateNetID(int id) { UpdateItemID("PlayerNetID", "OwenedNets", id, NetID); }

bool UserProfile::CheckForAllDressPurchased() const {
  if (!xdoc_userData) return false;
  // A character id with no texture entry has no dresses to own all of.
  if (CharacterID < 1 || static_cast<size_t>(CharacterID) > CharacterTexturesList.size()) return false;
  return EntryCount(GetOwenedDressIDs()) ==
         CharacterTexturesList[static_cast<size_t>(CharacterID) - 1].TextureList.size();
}

bool UserProfile::CheckForAllAnimationPurchased() const {
  return xdoc_userData && EntryCount(GetOwenedAnimationIDs()) == 11;
}

bool UserProfile::CheckForAllCharacterPurchased() const {
  return xdoc_userData && EntryCount(GetOwenedCharacterIDs()) == 4;
}

int UserProfile::GetPowerCount(int PowerId) const {
  auto p = GetPowerDetails(PowerId);
  return p ? p->_powerCount : 0;
}

std::optional<PowerData> UserProfile::GetPowerDetails(int PowerId) const {
  for (const PowerData& p : _PowerDetails)
    if (p._powerId == PowerId) return p;
  return std::nullopt;
}

int UserProfile::GetPowerCoinValue(int powerId) const {
  auto p = GetPowerDetails(powerId);
  return p ? p->_powerValue : 0;
}

bool UserProfile::GetPowerUnlockStatus(int PowerId) const {
  IPreferences* prefs = Prefs();
  return prefs && prefs->GetInt("Power_" + std::to_string(PowerId) + "_Unlocked", 0) != 0;
}

void UserProfile::SetPowerCount(int PowerId, int PowerCount) {
  auto it = std::find_if(_PowerDetails.begin(), _PowerDetails.end(),
                         [PowerId](const PowerData& p) { return p._powerId == PowerId; });
  if (xdoc_userData) {
    // Every element with that id, not only the first; an unknown id still rewrites the file.
    bool saved = EditAndSave([&](pugi::xml_node root) {
      if (it == _PowerDetails.end()) return;
      for (pugi::xml_node p : Descendants(root, "Power"))
        if (ParseDecimal(p.attribute("id").value()) == PowerId) AttributeOrAdd(p, "value").set_value(PowerCount);
    });
    if (!saved) return;
  }
  if (it == _PowerDetails.end()) return;
  it->_powerCount = PowerCount;
  if (OnPowerCountUpdated.HasListeners()) OnPowerCountUpdated.Raise("power");
}

void UserProfile::OnPowerCountUpdate() {
  if (OnPowerCountUpdated.HasListeners()) OnPowerCountUpdated.Raise("power");
}

}  // namespace tp
