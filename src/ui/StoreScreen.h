#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tp {

class Button;
struct Sprite;

// The store: four tabs (dresses, dance animations, characters, powers), one list of rows per
// tab, one shared buy button, a not-enough-coins popup and a preview character.
// Tabs, selection and buying live in StoreScreen.cpp; the list building and the preview in
// StoreScreenPanels.cpp.
class StoreScreen : public Component {
 public:
  enum Category { Dress = 1, Animation = 2, Character = 3, Power = 4 };

  // Developer builds only (--developer-coins): the header's "+" that adds 1000 coins. A
  // player's game never shows it and its handler does nothing.
  static inline bool DeveloperCoins = false;

  std::vector<int> DressPriceList;
  std::vector<int> AnimationPriceList;
  std::vector<int> CharacterPriceList;
  Handle<SceneObject> DressPanel;
  Handle<SceneObject> AnimationPanel;
  Handle<SceneObject> CharacterPanel;
  Handle<SceneObject> PowerPanel;
  Handle<Button> Button_DressTab;
  Handle<Button> Button_AnimationTab;
  Handle<Button> Button_CharacterTab;
  Handle<Button> Button_PowerTab;
  Handle<SceneObject> Button_BuyItem;
  std::shared_ptr<Sprite> Image_TabEnable;
  std::shared_ptr<Sprite> Image_TabDisable;
  Handle<SceneObject> CharacterParent;
  Handle<SceneObject> NotEnoughCoinPopup;

  void OnEnable() override;
  // The level behind the start screen was dressed when it spawned: dress it anew.
  void OnDisable() override;
  void Update() override;  // Escape or the phone's back closes it, as its close button does

  void OnTabChangeButtonPressed(int tabID);
  void OnDressButtonPressed(int id);
  void OnAnimationButtonPressed(int id);
  void OnCharacterButtonPressed(int id);
  void OnPowerButtonPressed(int id);
  void OnItemBuyButtonPressed();
  void OnOkButtonPressedInNotEnoughCoin();
  void OnCoinPlusButtonPressed();
  void OnCloseButtonPressed();

  // Working state, readable for the screen's own checks.
  int GetDressID() const { return DressID; }
  int GetAnimationID() const { return AnimationID; }
  int GetCharacterID() const { return CharacterID; }
  int GetPowerID() const { return PowerID; }
  int PendingPrice() const { return coinValueToBuyAnyItem; }
  int PendingCategory() const { return ItemIDToBuy; }
  int PendingItem() const { return IDToBuy; }
  int GetLastSelectedDress() const { return LastSelectedDress; }
  int GetLastSelectedChar() const { return LastSelectedChar; }

  // The store's ownership test: the id's decimal text occurs anywhere in the list text.
  static bool IsOwned(const std::string& ownedIds, int id);

 private:
  void SetDressPanelUI(int id);
  void SetAnimationPanelUI(int id);
  void SetCharacterPanelUI(int id);
  void SetPowerPanelUI(int id);
  // The three item lists share one routine; they differ in their category's data.
  void SetItemPanelUI(Category category, int id);
  void SetMainCharacterInfo(int animID);
  void SetBuyButton(int price, Category category, int id);
  // Hides the buy button and forgets the pending purchase with it.
  void HideBuyButton();
  // The dress row's picture: the previewed character's dress `n`, seen through the shirt.
  void ShowDressPicture(SceneObject* row, int n) const;

  int DressID = 0;
  int AnimationID = 0;
  int CharacterID = 0;
  int PowerID = 0;
  std::string OwenedDressIDs;
  std::string OwenedAnimationIDs;
  std::string OwenedCharacterIDs;
  int coinValueToBuyAnyItem = 0;
  int ItemIDToBuy = 0;
  int IDToBuy = 0;
  int LastSelectedDress = 0;
  int LastSelectedChar = 0;
};

}  // namespace tp
