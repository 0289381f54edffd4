#include "ui/UiTypes.h"

#include "platform/assets/TypeBuilder.h"
#include "platform/render/Animator.h"
#include "ui/CoinCollectAnimation.h"
#include "ui/GamePlayScreen.h"
#include "ui/LevelFailedScreen.h"
#include "ui/SlerpTest.h"

namespace tp {

void RegisterGameUiTypes() {
  TypeBuilder<GamePlayScreen>("GamePlayScreen")
      .Method("OnRestartButtonPressed", &GamePlayScreen::OnRestartButtonPressed)
      .Method("ResetPath", &GamePlayScreen::ResetPath)
      .Register();
  TypeBuilder<LevelFailedScreen>("LevelFailedScreen")
      .Field("Button_Retry", &LevelFailedScreen::Button_Retry)
      .Field("My_Animator", &LevelFailedScreen::My_Animator)
      .Method("EnableNextButton", &LevelFailedScreen::EnableNextButton)
      .Method("OnRetryButtonPressed", &LevelFailedScreen::OnRetryButtonPressed)
      .Method("OnHomeButtonPressed", &LevelFailedScreen::OnHomeButtonPressed)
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
}

}  // namespace tp
