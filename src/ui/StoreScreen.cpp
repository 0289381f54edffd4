#include "ui/StoreScreen.h"

#include "platform/ui/UiEvents.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "profile/UserProfile.h"
#include "session/GameEvents.h"
#include "session/GamePlay.h"
#include "ui/ButtonSound.h"
#include "ui/PowerUnlockRule.h"

namespace tp {

namespace {
void SetActive(const Handle<SceneObject>& o, bool active) {
  if (SceneObject* s = o.Get()) s->SetActive(active);
}
void SetTabImage(const Handle<Button>& tab, const std::shared_ptr<Sprite>& sprite) {
  if (Button* b = tab.Get())
    if (Image* image = b->GetComponent<Image>()) image->sprite = sprite;
}
}  // namespace

bool StoreScreen::IsOwned(const std::string& ownedIds, int id) {
  return ownedIds.find(std::to_string(id)) != std::string::npos;
}

void StoreScreen::OnEnable() {
  // The store is opaque and its preview camera draws over it, so the screens beneath stay
  // active (their counters keep listening) without showing through.
  if (SceneObject* plus = GetSceneObject().Find("Header/CoinCounter/Button_CoinPlus")) plus->SetActive(DeveloperCoins);
  // Powers the player's level has reached are opened before the lists are built.
  PowerUnlockRule::Apply();
  SetActive(NotEnoughCoinPopup, false);
  if (UserProfile* profile = UserProfile::Instance()) {
    DressID = LastSelectedDress = profile->DressID;
    OwenedDressIDs = profile->GetOwenedDressIDs();
    AnimationID = profile->AnimationID;
    OwenedAnimationIDs = profile->GetOwenedAnimationIDs();
    CharacterID = LastSelectedChar = profile->CharacterID;
    OwenedCharacterIDs = profile->GetOwenedCharacterIDs();
  }
  PowerID = 1;
  HideBuyButton();
  SetMainCharacterInfo(-1);
  OnTabChangeButtonPressed(Dress);
  GameEvents::ScreenShown.Raise(ScreenKind::Store);
}

void StoreScreen::OnDisable() {
  if (GamePlay* game = GamePlay::Instance()) {
    game->SetCharacterLookFromStore();
    game->SetTextureToCatcherFromStore(true);
  }
}

void StoreScreen::OnTabChangeButtonPressed(int tabID) {
  PlayButtonSound();
  for (auto* tab : {&Button_DressTab, &Button_AnimationTab, &Button_CharacterTab, &Button_PowerTab})
    SetTabImage(*tab, Image_TabDisable);
  for (auto* panel : {&DressPanel, &AnimationPanel, &CharacterPanel, &PowerPanel}) SetActive(*panel, false);
  HideBuyButton();
  switch (tabID) {
    case Dress:
      SetTabImage(Button_DressTab, Image_TabEnable);
      SetDressPanelUI(DressID);
      SetActive(DressPanel, true);
      break;
    case Animation:
      SetTabImage(Button_AnimationTab, Image_TabEnable);
      SetAnimationPanelUI(AnimationID);
      SetMainCharacterInfo(AnimationID);
      SetActive(AnimationPanel, true);
      break;
    case Character:
      SetTabImage(Button_CharacterTab, Image_TabEnable);
      SetCharacterPanelUI(CharacterID);
      SetActive(CharacterPanel, true);
      break;
    case Power:
      SetTabImage(Button_PowerTab, Image_TabEnable);
      SetPowerPanelUI(PowerID);
      SetActive(PowerPanel, true);
      break;
    default:
      break;  // no tab selected, no panel shown
  }
}

void StoreScreen::OnDressButtonPressed(int id) {
  PlayButtonSound();
  if (IsOwned(OwenedDressIDs, id)) {
    DressID = id;
    if (UserProfile* profile = UserProfile::Instance()) profile->UpdateDressID(id);
    GameEvents::ItemEquipped.Raise(ItemKind::Dress, id);
  }
  SetDressPanelUI(id);
  LastSelectedDress = id;  // owned or not: a try-on before buying
  SetMainCharacterInfo(-1);
}

void StoreScreen::OnAnimationButtonPressed(int id) {
  PlayButtonSound();
  if (IsOwned(OwenedAnimationIDs, id)) {
    AnimationID = id;
    if (UserProfile* profile = UserProfile::Instance()) profile->UpdateAnimationID(id);
    GameEvents::ItemEquipped.Raise(ItemKind::Animation, id);
  }
  SetAnimationPanelUI(id);
  SetMainCharacterInfo(id);
}

void StoreScreen::OnCharacterButtonPressed(int id) {
  PlayButtonSound();
  if (IsOwned(OwenedCharacterIDs, id)) {
    CharacterID = id;
    if (UserProfile* profile = UserProfile::Instance()) profile->UpdateCharacterID(id);
    GameEvents::ItemEquipped.Raise(ItemKind::Character, id);
  }
  SetCharacterPanelUI(id);
  LastSelectedChar = id;
  SetMainCharacterInfo(-1);
}

void StoreScreen::OnPowerButtonPressed(int id) {
  PlayButtonSound();
  PowerID = id;
  SetPowerPanelUI(id);
  SetMainCharacterInfo(-1);
}

void StoreScreen::OnItemBuyButtonPressed() {
  PlayButtonSound();
  if (UserProfile::CoinBalance() < coinValueToBuyAnyItem) {
    SetActive(NotEnoughCoinPopup, true);
    return;
  }
  UserProfile* profile = UserProfile::Instance();
  // Nothing pending (the buy button is hidden): never take coins for nothing.
  if (!profile || ItemIDToBuy < Dress || ItemIDToBuy > Power) return;
  UserProfile::DeductCoins(coinValueToBuyAnyItem);
  static constexpr ItemKind kKinds[] = {ItemKind::Dress, ItemKind::Animation, ItemKind::Character, ItemKind::Power};
  const ItemKind kind = kKinds[ItemIDToBuy - Dress];
  const int bought = IDToBuy;
  GameEvents::ItemBought.Raise(kind, bought);
  switch (ItemIDToBuy) {
    case Dress:
      DressID = LastSelectedDress = IDToBuy;
      profile->UpdateDressID(IDToBuy);
      SetDressPanelUI(DressID);
      SetMainCharacterInfo(-1);
      break;
    case Animation:
      AnimationID = IDToBuy;
      profile->UpdateAnimationID(IDToBuy);
      SetAnimationPanelUI(AnimationID);
      SetMainCharacterInfo(AnimationID);
      break;
    case Character:
      CharacterID = LastSelectedChar = IDToBuy;
      profile->UpdateCharacterID(IDToBuy);
      SetCharacterPanelUI(CharacterID);
      SetMainCharacterInfo(-1);
      break;
    case Power:
      profile->SetPowerCount(IDToBuy, profile->GetPowerCount(IDToBuy) + 1);
      SetPowerPanelUI(IDToBuy);
      break;
    default:
      break;
  }
  if (kind != ItemKind::Power) GameEvents::ItemEquipped.Raise(kind, bought);
}

void StoreScreen::OnOkButtonPressedInNotEnoughCoin() {
  PlayButtonSound();
  SetActive(NotEnoughCoinPopup, false);
}

void StoreScreen::OnCoinPlusButtonPressed() {
  if (DeveloperCoins) UserProfile::AddCoins(1000);
}

void StoreScreen::Update() {
  if (UiEvents::BackPressed()) OnCloseButtonPressed();
}

void StoreScreen::OnCloseButtonPressed() {
  PlayButtonSound();
  GetSceneObject().SetActive(false);
}

}  // namespace tp
