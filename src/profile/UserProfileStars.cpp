// Best stars per level and replays of finished levels.
#include <algorithm>

#include "profile/ProfileDocuments.h"
#include "profile/UserProfile.h"

namespace tp {

namespace {
constexpr const char* kBestStars = "BestStars";
constexpr const char* kStars = "Stars";

// Finds the first entry whose Level parses to the number asked for. With no match it returns a
// null pugixml node, whose attributes read as empty text, so callers can parse Best without
// testing the node first.
pugi::xml_node StarsEntry(pugi::xml_node root, int level) {
  for (pugi::xml_node n : root.child(kBestStars).children(kStars))
    if (ParseDecimal(n.attribute("Level").value()) == level) return n;
  return {};
}
}  // namespace

int UserProfile::GetBestStars(int level) const {
  if (!xdoc_userData) return 0;
  pugi::xml_node entry = StarsEntry(xdoc_userData->document_element(), level);
  // Whatever an edited file holds, a level shows 0 to 3 stars.
  return std::clamp(ParseDecimal(entry.attribute("Best").value()).value_or(0), 0, kMaxStarsPerLevel);
}

int UserProfile::TotalBestStars() const {
  int total = 0;
  for (int level = 1; level <= TotalLevels; ++level) total += GetBestStars(level);
  return total;
}

// Edits the given tree without saving, so CompleteLevel can put the stars in the same write as
// coins and level. The best only rises: with 2 stored, 3 replaces it, while 2 or 1 returns false
// and changes nothing.
bool UserProfile::BestStarsIn(pugi::xml_node root, int level, int stars) {
  stars = std::min(stars, kMaxStarsPerLevel);
  pugi::xml_node entry = StarsEntry(root, level);
  const int best = std::clamp(ParseDecimal(entry.attribute("Best").value()).value_or(0), 0, kMaxStarsPerLevel);
  if (level < 1 || stars <= best) return false;
  if (!entry) {
    entry = ChildOrAdd(root, kBestStars).append_child(kStars);
    entry.append_attribute("Level").set_value(level);
  }
  AttributeOrAdd(entry, "Best").set_value(stars);
  return true;
}

// Makes the test of BestStarsIn beforehand, because EditAndSave writes the file even when the edit
// changes nothing.
bool UserProfile::RecordBestStars(int level, int stars) {
  if (!xdoc_userData || level < 1 || std::min(stars, kMaxStarsPerLevel) <= GetBestStars(level)) return false;
  return EditAndSave([&](pugi::xml_node root) { BestStarsIn(root, level, stars); });
}

bool UserProfile::IsLevelFinished(int level) const {
  return level >= 1 && level <= TotalLevels && level < _UserCurrentLevel;
}

bool UserProfile::BeginReplay(int level) {
  if (!IsLevelFinished(level)) return false;
  // Only the first replay records where to return: from level 7, replaying 2 and then 4 still
  // leads back to 7.
  if (replayLevel_ == 0) levelBeforeReplay_ = ActualLevelToLoad;
  replayLevel_ = level;
  ActualLevelToLoad = level;
  // The session spawns the level to load and the labels show it.
  if (OnUserLevelUpdated.HasListeners()) OnUserLevelUpdated.Raise("");
  return true;
}

void UserProfile::EndReplay() {
  if (replayLevel_ == 0) return;
  replayLevel_ = 0;
  ActualLevelToLoad = levelBeforeReplay_;
}

}  // namespace tp
