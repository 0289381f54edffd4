#pragma once
#include <memory>

#include "platform/core/Component.h"

namespace tp {

class Text;
struct Sprite;

// The map of the sea: every level as a tile with the best stars earned there, the player's
// level marked, a page at a time. A finished level's tile plays it again (a replay: see
// UserProfile::BeginReplay), the player's level's tile plays it as Play does; the levels
// beyond it are locked. How many levels there are is the profile's TotalLevels; how many
// tiles a page shows is how many children Tiles has.
class LevelMapScreen : public Component {
 public:
  // One child per tile of a page, each with the children "Number" (Text), "Stars" (three
  // icons, each lit by its child "Image"), "Current" (the mark of the player's level) and
  // "Lock"; its Button calls OnTileButtonPressed with the tile's place on the page, from 1.
  Handle<SceneObject> Tiles;
  Handle<Text> Text_Page;   // "Page 1 of 3"
  Handle<Text> Text_Total;  // the stars earned over the whole sea
  Handle<SceneObject> Button_PrevPage;
  Handle<SceneObject> Button_NextPage;
  std::shared_ptr<Sprite> Sprite_Finished;
  std::shared_ptr<Sprite> Sprite_Current;
  std::shared_ptr<Sprite> Sprite_Locked;

  void OnEnable() override;
  void Update() override;  // Escape or the phone's back closes it

  void OnTileButtonPressed(int place);
  void OnPrevPageButtonPressed();
  void OnNextPageButtonPressed();
  void OnCloseButtonPressed();

  int LevelCount() const;
  int TilesPerPage() const;
  int PageCount() const;
  int Page() const { return page_; }  // from 0
  // The level a tile of the shown page stands for, 0 when it stands for none.
  int LevelAt(int place) const;
  void ShowPage(int page);

  static void Register();  // the type table (called from RegisterGameUiTypes)

 private:
  void ShowTile(SceneObject& tile, int level);
  int page_ = 0;
};

}  // namespace tp
