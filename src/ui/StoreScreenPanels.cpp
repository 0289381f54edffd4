// The store's item lists and its preview character.
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/UserProfile.h"
#include "ui/DisplayAnimation.h"
#include "ui/PowerCountUpdater.h"
#include "ui/StoreScreen.h"

namespace tp {

namespace {

void SetChildActive(SceneObject* row, const char* path, bool active) {
  if (SceneObject* child = row->Find(path)) child->SetActive(active);
}

void SetChildText(SceneObject* row, const char* path, const std::string& text) {
  if (SceneObject* child = row->Find(path))
    if (Text* label = child->GetComponent<Text>()) label->text = text;
}

// Shows a status text ("Item in Use", "Use", "Locked") on the row.
void ShowUsable(SceneObject* row, const char* text) {
  SetChildActive(row, "Text_Usable", true);
  SetChildText(row, "Text_Usable", text);
}

// A price the scene's list does not cover is a content error; the row is then not offered.
int PriceOf(const std::vector<int>& prices, int n, const char* listName) {
  if (n >= 1 && n <= static_cast<int>(prices.size())) return prices[n - 1];
  Log::Error(std::string("StoreScreen: ") + listName + " has no price for item " + std::to_string(n) +
             "; add an entry for every row");
  return -1;
}

}  // namespace

void StoreScreen::HideBuyButton() {
  if (SceneObject* buy = Button_BuyItem.Get()) buy->SetActive(false);
  coinValueToBuyAnyItem = 0;
  ItemIDToBuy = 0;
  IDToBuy = 0;
}

void StoreScreen::SetBuyButton(int price, Category category, int id) {
  if (SceneObject* buy = Button_BuyItem.Get()) {
    buy->SetActive(true);
    SetChildText(buy, "Text", std::to_string(price));
  }
  coinValueToBuyAnyItem = price;
  ItemIDToBuy = category;
  IDToBuy = id;
}

void StoreScreen::SetDressPanelUI(int id) { SetItemPanelUI(Dress, id); }
void StoreScreen::SetAnimationPanelUI(int id) { SetItemPanelUI(Animation, id); }
void StoreScreen::SetCharacterPanelUI(int id) { SetItemPanelUI(Character, id); }

void StoreScreen::SetItemPanelUI(Category category, int id) {
  UserProfile* profile = UserProfile::Instance();
  SceneObject* panel = nullptr;
  const char* listPath = "";
  const std::vector<int>* prices = nullptr;
  const char* priceListName = "";
  std::string* owned = nullptr;
  int equipped = 0;
  switch (category) {
    case Dress:
      if (profile) OwenedDressIDs = profile->GetOwenedDressIDs();
      panel = DressPanel.Get(), listPath = "ScrollPanel_Dress/MainContent", prices = &DressPriceList;
      priceListName = "DressPriceList", owned = &OwenedDressIDs, equipped = DressID;
      break;
    case Animation:
      if (profile) OwenedAnimationIDs = profile->GetOwenedAnimationIDs();
      panel = AnimationPanel.Get(), listPath = "ScrollPanel_Animation/MainContent", prices = &AnimationPriceList;
      priceListName = "AnimationPriceList", owned = &OwenedAnimationIDs, equipped = AnimationID;
      break;
    case Character:
      if (profile) OwenedCharacterIDs = profile->GetOwenedCharacterIDs();
      panel = CharacterPanel.Get(), listPath = "ScrollPanel_Character/MainContent", prices = &CharacterPriceList;
      priceListName = "CharacterPriceList", owned = &OwenedCharacterIDs, equipped = CharacterID;
      break;
    default:
      return;
  }
  SceneObject* list = panel ? panel->Find(listPath) : nullptr;
  HideBuyButton();
  if (!list || list->ChildCount() == 0) return;
  for (int n = 1; n <= list->ChildCount(); ++n) {
    SceneObject* row = list->GetChild(n - 1);
    SetChildActive(row, "CoinPanel", false);
    SetChildActive(row, "Text_Usable", false);
    SetChildActive(row, "Image_Border", false);
    if (category == Dress) ShowDressPicture(row, n);
    bool buyable = false;
    int price = 0;
    if (n == equipped) {
      ShowUsable(row, "Item in Use");
    } else if (IsOwned(*owned, n)) {
      ShowUsable(row, "Use");
    } else if ((price = PriceOf(*prices, n, priceListName)) >= 0) {
      SetChildActive(row, "CoinPanel", true);
      SetChildText(row, "CoinPanel/Text_CoinCount", std::to_string(price));
      buyable = true;
    }
    if (n == id) {
      if (buyable) SetBuyButton(price, category, id);
      SetChildActive(row, "Image_Border", true);
    }
  }
}

void StoreScreen::ShowDressPicture(SceneObject* row, int n) const {
  SceneObject* picture = row->Find("Image_Item");
  Image* image = picture ? picture->GetComponent<Image>() : nullptr;
  const UserProfile* profile = UserProfile::Instance();
  if (!image || !profile) return;
  for (const CharacterTextures& record : profile->CharacterTexturesList) {
    if (record.CharacterID != LastSelectedChar) continue;
    if (n < 1 || n > static_cast<int>(record.TextureList.size())) break;
    const std::string& path = record.TextureList[n - 1];
    if (image->sprite && image->sprite->path == path) return;
    auto texture = Engine::Current().Assets().Get<Texture>(path);
    if (!texture) {
      Log::Error("StoreScreen: " + texture.ErrorMessage());
      break;
    }
    // The whole dress texture as the row's picture.
    auto sprite = std::make_shared<Sprite>();
    sprite->path = path;
    sprite->texture = texture.Value();
    image->sprite = sprite;
    picture->SetActive(true);
    return;
  }
  // No dress texture for this row: no picture rather than a blank shirt.
  picture->SetActive(false);
}

void StoreScreen::SetPowerPanelUI(int id) {
  UserProfile* profile = UserProfile::Instance();
  SceneObject* list = PowerPanel ? PowerPanel->Find("ScrollPanel_Power/MainContent") : nullptr;
  HideBuyButton();
  if (!list || list->ChildCount() == 0) return;
  for (int n = 1; n <= list->ChildCount(); ++n) {
    SceneObject* row = list->GetChild(n - 1);
    for (const char* child : {"CoinPanel", "Text_Usable", "Image_Border", "Image_Locked"})
      SetChildActive(row, child, false);
    Button* button = row->GetComponent<Button>();
    if (button) button->interactable = false;
    std::optional<PowerData> power = profile ? profile->GetPowerDetails(n) : std::nullopt;
    SetChildText(row, "Text_PowerDesc", power ? power->_powerDesc : std::string());
    bool buyable = false;
    if (profile && power && profile->GetPowerUnlockStatus(n)) {
      if (button) button->interactable = true;
      SetChildActive(row, "CoinPanel", true);
      SetChildText(row, "CoinPanel/Text_CoinCount", std::to_string(profile->GetPowerCoinValue(n)));
      // What a purchase adds to: the player sees the count go up here.
      SetChildText(row, "Text_Held", "You have " + std::to_string(profile->GetPowerCount(n)));
      buyable = true;
    } else {
      SetChildActive(row, "Image_Locked", true);
      ShowUsable(row, "Locked");
      SetChildText(row, "Text_Held", PowerCountUpdater::UnlockText(n));
    }
    if (n == id) {
      if (buyable) SetBuyButton(profile->GetPowerCoinValue(id), Power, id);
      SetChildActive(row, "Image_Border", true);
    }
  }
}

void StoreScreen::SetMainCharacterInfo(int animID) {
  SceneObject* models = CharacterParent.Get();
  if (!models) return;
  UserProfile* profile = UserProfile::Instance();
  for (int k = 1; k <= models->ChildCount(); ++k) {
    SceneObject* model = models->GetChild(k - 1);
    model->SetActive(false);
    if (k != LastSelectedChar) continue;
    model->SetActive(true);
    if (profile) {
      for (const CharacterTextures& record : profile->CharacterTexturesList) {
        if (record.CharacterID != LastSelectedChar) continue;
        const int dress = LastSelectedDress - 1;
        SceneObject* mesh = model->Find("Stick_Man");
        SkinnedMeshRenderer* skin = mesh ? mesh->GetComponent<SkinnedMeshRenderer>() : nullptr;
        if (skin && dress >= 0 && dress < static_cast<int>(record.TextureList.size())) {
          auto texture = Engine::Current().Assets().Get<Texture>(record.TextureList[dress]);
          if (texture)
            skin->SetMainTexture(texture.Value());
          else
            Log::Error("StoreScreen: " + texture.ErrorMessage());
        }
        break;
      }
    }
    SetAnimatorIndex(model->GetComponent<Animator>(), StoreDance(animID));
  }
}

}  // namespace tp
