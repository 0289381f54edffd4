/*
 * Draws one page of level tiles from the profile's progress and turns a tap on a tile into a level
 * start. page_ and the number of children under Tiles decide which level a place stands for, and
 * drawing and taps both ask LevelAt, so a tile starts the level it shows. OnEnable picks the page,
 * ShowPage clamps it and redraws everything, and the page buttons ask for a neighbour. Starting a
 * level hides this screen and hands over to ScreenContainer::OnStartButtonPressed.
 */
#include "ui/LevelMapScreen.h"

#include <algorithm>
#include <string>

#include "platform/assets/TypeBuilder.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"
#include "profile/UserProfile.h"
#include "session/GameEvents.h"
#include "ui/ButtonSound.h"
#include "ui/ScreenContainer.h"

namespace tp {

namespace {
void SetChildActive(SceneObject& parent, const char* name, bool active) {
  if (SceneObject* child = parent.Find(name)) child->SetActive(active);
}
}  // namespace

int LevelMapScreen::LevelCount() const {
  const UserProfile* profile = UserProfile::Instance();
  return profile ? std::max(profile->TotalLevels, 0) : 0;
}

int LevelMapScreen::TilesPerPage() const {
  const SceneObject* tiles = Tiles.Get();
  return tiles ? tiles->ChildCount() : 0;
}

// Rounds up, so a part-filled last page counts: 25 levels on 12 tiles give (25 + 11) / 12 = 3. The
// result is at least 1 even with no levels or no tiles, which keeps the clamp range in ShowPage
// valid.
int LevelMapScreen::PageCount() const {
  const int per = TilesPerPage();
  return per > 0 ? std::max(1, (LevelCount() + per - 1) / per) : 1;
}

// Places count from 1: with 12 tiles, place 3 on page_ 1 is level 15. The place is checked as well
// as the level, since place 13 on the first page would otherwise pass for level 13 of the next
// one.
int LevelMapScreen::LevelAt(int place) const {
  const int level = page_ * TilesPerPage() + place;
  return place >= 1 && place <= TilesPerPage() && level <= LevelCount() ? level : 0;
}

void LevelMapScreen::OnEnable() {
  // Opens on the page of the player's level (the last page once the whole sea is done).
  const int per = TilesPerPage();
  // The upper bound is raised to 1 because std::clamp needs it to be no lower than the lower
  // bound, and LevelCount can be 0.
  const int current = std::clamp(UserProfile::UserCurrentLevel(), 1, std::max(LevelCount(), 1));
  // Levels count from 1 and pages from 0, hence the minus one: with 12 tiles, level 12 opens page
  // 0 and level 13 page 1.
  ShowPage(per > 0 ? (current - 1) / per : 0);
  GameEvents::ScreenShown.Raise(ScreenKind::LevelMap);
}

void LevelMapScreen::ShowPage(int page) {
  // Set before the tiles are drawn, because LevelAt reads page_.
  page_ = std::clamp(page, 0, PageCount() - 1);
  const int pages = PageCount();
  if (SceneObject* tiles = Tiles.Get())
    for (int i = 0; i < tiles->ChildCount(); ++i) ShowTile(*tiles->GetChild(i), LevelAt(i + 1));
  if (Text* label = Text_Page.Get()) label->text = "Page " + std::to_string(page_ + 1) + " of " + std::to_string(pages);
  if (SceneObject* prev = Button_PrevPage.Get()) prev->SetActive(page_ > 0);
  if (SceneObject* next = Button_NextPage.Get()) next->SetActive(page_ + 1 < pages);
  if (Text* total = Text_Total.Get()) {
    const UserProfile* profile = UserProfile::Instance();
    const int stars = profile ? profile->TotalBestStars() : 0;
    total->text =
        std::to_string(stars) + " of " + std::to_string(UserProfile::kMaxStarsPerLevel * LevelCount()) + " stars";
  }
}

// Tiles are reused from page to page, so each mark is switched both on and off here. A tile
// without a level is only hidden; its old contents stay until it stands for a level again.
void LevelMapScreen::ShowTile(SceneObject& tile, int level) {
  tile.SetActive(level > 0);
  if (level <= 0) return;
  const UserProfile* profile = UserProfile::Instance();
  const bool finished = profile && profile->IsLevelFinished(level);
  const bool current = level == UserProfile::UserCurrentLevel();
  const int best = profile ? profile->GetBestStars(level) : 0;
  if (SceneObject* number = tile.Find("Number"))
    if (Text* text = number->GetComponent<Text>()) text->text = std::to_string(level);
  if (SceneObject* stars = tile.Find("Stars")) {
    stars->SetActive(finished || current);
    // With a best of 2, icons 0 and 1 are lit and icon 2 is not.
    for (int i = 0; i < stars->ChildCount(); ++i) SetChildActive(*stars->GetChild(i), "Image", i < best);
  }
  SetChildActive(tile, "Current", current);
  SetChildActive(tile, "Lock", !finished && !current);
  if (Image* back = tile.GetComponent<Image>()) {
    // The player's level takes precedence, so a level that is both finished and current gets the
    // current picture.
    const std::shared_ptr<Sprite>& sprite = current ? Sprite_Current : finished ? Sprite_Finished : Sprite_Locked;
    if (sprite) back->sprite = sprite;
  }
  if (Button* button = tile.GetComponent<Button>()) button->interactable = finished || current;
}

// Checks the level again instead of relying on the button's interactable flag. When BeginReplay
// refuses, the map stays open although the click has already sounded.
void LevelMapScreen::OnTileButtonPressed(int place) {
  const int level = LevelAt(place);
  UserProfile* profile = UserProfile::Instance();
  if (!profile || level == 0) return;
  const bool current = level == UserProfile::UserCurrentLevel();
  if (!current && !profile->IsLevelFinished(level)) return;
  PlayButtonSound();
  // The player's own level plays as Play plays it; a finished one comes back as a replay.
  if (!current && !profile->BeginReplay(level)) return;
  GetSceneObject().SetActive(false);
  if (ScreenContainer* screens = ScreenContainer::Instance()) screens->OnStartButtonPressed();
}

void LevelMapScreen::OnPrevPageButtonPressed() {
  PlayButtonSound();
  // May ask for page -1; ShowPage clamps it to the first page, as it does a page past the last.
  ShowPage(page_ - 1);
}

void LevelMapScreen::OnNextPageButtonPressed() {
  PlayButtonSound();
  ShowPage(page_ + 1);
}

void LevelMapScreen::Update() {
  if (UiEvents::BackPressed()) OnCloseButtonPressed();
}

void LevelMapScreen::OnCloseButtonPressed() {
  PlayButtonSound();
  GetSceneObject().SetActive(false);
}

void LevelMapScreen::Register() {
  TypeBuilder<LevelMapScreen>("LevelMapScreen")
      .Field("Tiles", &LevelMapScreen::Tiles)
      .Field("Text_Page", &LevelMapScreen::Text_Page)
      .Field("Text_Total", &LevelMapScreen::Text_Total)
      .Field("Button_PrevPage", &LevelMapScreen::Button_PrevPage)
      .Field("Button_NextPage", &LevelMapScreen::Button_NextPage)
      .Field("Sprite_Finished", &LevelMapScreen::Sprite_Finished)
      .Field("Sprite_Current", &LevelMapScreen::Sprite_Current)
      .Field("Sprite_Locked", &LevelMapScreen::Sprite_Locked)
      .Method("OnTileButtonPressed", &LevelMapScreen::OnTileButtonPressed)
      .Method("OnPrevPageButtonPressed", &LevelMapScreen::OnPrevPageButtonPressed)
      .Method("OnNextPageButtonPressed", &LevelMapScreen::OnNextPageButtonPressed)
      .Method("OnCloseButtonPressed", &LevelMapScreen::OnCloseButtonPressed)
      .Register();
}

}  // namespace tp
