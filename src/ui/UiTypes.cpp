#include "ui/UiTypes.h"

#include "platform/assets/TypeBuilder.h"
#include "platform/render/Animator.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/CoinCollectAnimation.h"
#include "ui/CoinTextUpdater.h"
#include "ui/FlyerEffect.h"
#include "ui/GamePlayScreen.h"
#include "ui/ImageFlyerEffect.h"
#include "ui/JoyStickHud.h"
#include "ui/PlayCue.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/LevelFailedScreen.h"
#include "ui/LevelMapScreen.h"
#include "ui/PowerCountUpdater.h"
#include "ui/SaveFailedNotice.h"
#include "ui/ShareNotice.h"
#include "ui/ScreenContainer.h"
#include "ui/ScreenStage.h"
#include "ui/SeaDoneScreen.h"
#include "ui/SettingScreen.h"
#include "ui/SlerpTest.h"
#include "ui/StartScreen.h"
#include "ui/StoreScreen.h"
#include "ui/TextFlyerEffect.h"
#include "ui/UserLevelTextUpdater.h"

namespace tp {

// Friend of the screens whose delayed-call targets are private.
struct UiTypeTables {
  static void RegisterScreens();
};

namespace {
void RegisterStore();
void RegisterHud();
}  // namespace

void UiTypeTables::RegisterScreens() {
  TypeBuilder<StartScreen>("StartScreen")
      .Field("PlayerNameField", &StartScreen::PlayerNameField)
      .Field("Notice", &StartScreen::Notice)
      .Field("Text_Notice", &StartScreen::Text_Notice)
      .Method("OnNoticeOkButtonPressed", &StartScreen::OnNoticeOkButtonPressed)
      .Method("SetPlayerName", &StartScreen::SetPlayerName)
      .Method("OnEndEditPlayerName", &StartScreen::OnEndEditPlayerName)
      .Method("OnStartButtonPressed", &StartScreen::OnStartButtonPressed)
      .Method("OnSettingButtonPressed", &StartScreen::OnSettingButtonPressed)
      .Method("OnStoreButtonPressed", &StartScreen::OnStoreButtonPressed)
      .Method("OnMapButtonPressed", &StartScreen::OnMapButtonPressed)
      .Method("OnPowerButtonPressed", &StartScreen::OnPowerButtonPressed)
      .Register();
  TypeBuilder<SettingScreen>("SettingScreen")
      .Method("OnFeedbackButtonPressed", &SettingScreen::OnFeedbackButtonPressed)
      .Field("Sprite_On_Music", &SettingScreen::Sprite_On_Music)
      .Field("Sprite_Off_Music", &SettingScreen::Sprite_Off_Music)
      .Field("Sprite_On_Sound", &SettingScreen::Sprite_On_Sound)
      .Field("Sprite_Off_Sound", &SettingScreen::Sprite_Off_Sound)
      .Field("Sprite_On_Vibrate", &SettingScreen::Sprite_On_Vibrate)
      .Field("Sprite_Off_Vibrate", &SettingScreen::Sprite_Off_Vibrate)
      .Field("Image_Music", &SettingScreen::Image_Music)
      .Field("Image_Sound", &SettingScreen::Image_Sound)
      .Field("Image_Vibrate", &SettingScreen::Image_Vibrate)
      .Method("OnMusicButtonPressed", &SettingScreen::OnMusicButtonPressed)
      .Method("OnSoundButtonPressed", &SettingScreen::OnSoundButtonPressed)
      .Method("OnVibrateButtonPressed", &SettingScreen::OnVibrateButtonPressed)
      .Method("OnStoreButtonPressed", &SettingScreen::OnStoreButtonPressed)
      .Method("OnCloseButtonPressed", &SettingScreen::OnCloseButtonPressed)
      .Register();
  TypeBuilder<GamePlayScreen>("GamePlayScreen")
      .Field("Button_Restart", &GamePlayScreen::Button_Restart)
      .Field("Text_ActivePowers", &GamePlayScreen::Text_ActivePowers)
      .Method("OnRestartButtonPressed", &GamePlayScreen::OnRestartButtonPressed)
      .Method("ResetPath", &GamePlayScreen::ResetPath)
      .Register();
  TypeBuilder<LevelCompleteScreen>("LevelCompleteScreen")
      .Field("Button_Next", &LevelCompleteScreen::Button_Next)
      .Field("Button_Home", &LevelCompleteScreen::Button_Home)
      .Field("My_Animator", &LevelCompleteScreen::My_Animator)
      .Field("Text_CoinCount", &LevelCompleteScreen::Text_CoinCount)
      .Field("CoinStartAnimation", &LevelCompleteScreen::CoinStartAnimation)
      .Field("CoinEndAnimation", &LevelCompleteScreen::CoinEndAnimation)
      .Field("StarParent", &LevelCompleteScreen::StarParent)
      .Field("Characters", &LevelCompleteScreen::Characters)
      .Field("Text_ReplayNote", &LevelCompleteScreen::Text_ReplayNote)
      .Method("OnShareButtonPressed", &LevelCompleteScreen::OnShareButtonPressed)
      .Method("EnableNextButton", &LevelCompleteScreen::EnableNextButton)
      .Method("OnNextButtonPressed", &LevelCompleteScreen::OnNextButtonPressed)
      .Method("OnHomeButtonPressed", &LevelCompleteScreen::OnHomeButtonPressed)
      .Register();
  TypeBuilder<ScreenStage>("ScreenStage").Field("Stage", &ScreenStage::Stage).Register();
  TypeBuilder<LevelFailedScreen>("LevelFailedScreen")
      .Field("Button_Retry", &LevelFailedScreen::Button_Retry)
      .Field("My_Animator", &LevelFailedScreen::My_Animator)
      .Field("Text_Hint", &LevelFailedScreen::Text_Hint)
      .Field("Characters", &LevelFailedScreen::Characters)
      .Method("EnableNextButton", &LevelFailedScreen::EnableNextButton)
      .Method("OnRetryButtonPressed", &LevelFailedScreen::OnRetryButtonPressed)
      .Method("OnHomeButtonPressed", &LevelFailedScreen::OnHomeButtonPressed)
      .Register();
}

namespace {

void RegisterStore() {
  TypeBuilder<StoreScreen>("StoreScreen")
      .Field("DressPriceList", &StoreScreen::DressPriceList)
      .Field("AnimationPriceList", &StoreScreen::AnimationPriceList)
      .Field("CharacterPriceList", &StoreScreen::CharacterPriceList)
      .Field("DressPanel", &StoreScreen::DressPanel)
      .Field("AnimationPanel", &StoreScreen::AnimationPanel)
      .Field("CharacterPanel", &StoreScreen::CharacterPanel)
      .Field("PowerPanel", &StoreScreen::PowerPanel)
      .Field("Button_DressTab", &StoreScreen::Button_DressTab)
      .Field("Button_AnimationTab", &StoreScreen::Button_AnimationTab)
      .Field("Button_CharacterTab", &StoreScreen::Button_CharacterTab)
      .Field("Button_PowerTab", &StoreScreen::Button_PowerTab)
      .Field("Button_BuyItem", &StoreScreen::Button_BuyItem)
      .Field("Image_TabEnable", &StoreScreen::Image_TabEnable)
      .Field("Image_TabDisable", &StoreScreen::Image_TabDisable)
      .Field("CharacterParent", &StoreScreen::CharacterParent)
      .Field("NotEnoughCoinPopup", &StoreScreen::NotEnoughCoinPopup)
      .Method("OnTabChangeButtonPressed", &StoreScreen::OnTabChangeButtonPressed)
      .Method("OnDressButtonPressed", &StoreScreen::OnDressButtonPressed)
      .Method("OnAnimationButtonPressed", &StoreScreen::OnAnimationButtonPressed)
      .Method("OnCharacterButtonPressed", &StoreScreen::OnCharacterButtonPressed)
      .Method("OnPowerButtonPressed", &StoreScreen::OnPowerButtonPressed)
      .Method("OnItemBuyButtonPressed", &StoreScreen::OnItemBuyButtonPressed)
      .Method("OnOkButtonPressedInNotEnoughCoin", &StoreScreen::OnOkButtonPressedInNotEnoughCoin)
      .Method("OnCoinPlusButtonPressed", &StoreScreen::OnCoinPlusButtonPressed)
      .Method("OnCloseButtonPressed", &StoreScreen::OnCloseButtonPressed)
      .Register();
}

void RegisterHud() {
  TypeBuilder<CoinTextUpdater>("CoinTextUpdater")
      .Field("txtCoins", &CoinTextUpdater::txtCoins)
      .Method("UpdateCoin", &CoinTextUpdater::UpdateCoin)
      .Register();
  TypeBuilder<UserLevelTextUpdater>("UserLevelTextUpdater")
      .Field("txtLevel", &UserLevelTextUpdater::txtLevel)
      .Field("NamePlayedLevel", &UserLevelTextUpdater::NamePlayedLevel)
      .Method("UpdateUserLevel", &UserLevelTextUpdater::UpdateUserLevel)
      .Register();
  TypeBuilder<PowerCountUpdater>("PowerCountUpdater")
      .Field("powerID", &PowerCountUpdater::powerID)
      .Field("txtCount", &PowerCountUpdater::txtCount)
      .Field("pickedSprite", &PowerCountUpdater::pickedSprite)
      .Field("txtUnlock", &PowerCountUpdater::txtUnlock)
      .Register();
  TypeBuilder<PlayCue>("PlayCue")
      .Field("Text_Cue", &PlayCue::Text_Cue)
      .Field("Hand", &PlayCue::Hand)
      .Field("HandLoopSeconds", &PlayCue::HandLoopSeconds)
      .Field("Avoid", &PlayCue::Avoid)
      .Register();
  TypeBuilder<JoyStickHud>("JoyStickHud")
      .Field("Pad", &JoyStickHud::Pad)
      .Field("Knob", &JoyStickHud::Knob)
      .Field("radius", &JoyStickHud::radius)
      .Register();
  TypeBuilder<CoinCollectAnimation>("CoinCollectAnimation")
      .Field("CoinObject", &CoinCollectAnimation::CoinObject)
      .Field("CoinStartPosition", &CoinCollectAnimation::CoinStartPosition)
      .Field("CoinEndPosition", &CoinCollectAnimation::CoinEndPosition)
      .Method("StartCoinnimation", &CoinCollectAnimation::StartCoinnimation)
      .Register();
  TypeBuilder<SlerpTest>("SlerpTest")
      .Field("startPosition", &SlerpTest::startPosition)
      .Field("endPosition", &SlerpTest::endPosition)
      .Field("timeToTravel", &SlerpTest::timeToTravel)
      .Field("TimeDecreaseFactor", &SlerpTest::TimeDecreaseFactor)
      .Field("coinsToAdd", &SlerpTest::coinsToAdd)
      .Method("StartAnimationProcess", &SlerpTest::StartAnimationProcess)
      .Method("startAnimation", &SlerpTest::startAnimation)
      .Register();
  TypeBuilder<FlyerEffect>("FlyerEffect")
      .Field("moveSpeed", &FlyerEffect::moveSpeed)
      .Field("fadeSpeed", &FlyerEffect::fadeSpeed)
      .Field("canMove", &FlyerEffect::canMove)
      .Field("canFade", &FlyerEffect::canFade)
      .Method("setCanFadeTrue", &FlyerEffect::setCanFadeTrue)
      .Method("StartTextFlyer", &FlyerEffect::StartTextFlyer)
      .Register();
  TypeBuilder<TextFlyerEffect>("TextFlyerEffect")
      .Inherit<FlyerEffect>()
      .Field("myTextComponent", &TextFlyerEffect::myTextComponent)
      .Field("initialOutlineColor", &TextFlyerEffect::initialOutlineColor)
      .Field("myOutlineComponent", &TextFlyerEffect::myOutlineComponent)
      .Field("msg", &TextFlyerEffect::msg)
      .Register();
  TypeBuilder<ImageFlyerEffect>("ImageFlyerEffect")
      .Inherit<FlyerEffect>()
      .Field("myImageComponent", &ImageFlyerEffect::myImageComponent)
      .Register();
}

}  // namespace

void RegisterGameUiTypes() {
  ScreenContainer::Register();
  LevelMapScreen::Register();
  SeaDoneScreen::Register();
  SaveFailedNotice::Register();
  ShareNotice::Register();
  UiTypeTables::RegisterScreens();
  RegisterStore();
  RegisterHud();
}

}  // namespace tp
