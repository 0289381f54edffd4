#pragma once
#include <memory>

#include "platform/core/Component.h"

namespace tp {

class Image;
struct Sprite;

// The settings screen: music, sound-effect and vibration switches, whose pictures are their
// only state.
class SettingScreen : public Component {
 public:
  std::shared_ptr<Sprite> Sprite_On_Music;
  std::shared_ptr<Sprite> Sprite_Off_Music;
  std::shared_ptr<Sprite> Sprite_On_Sound;
  std::shared_ptr<Sprite> Sprite_Off_Sound;
  std::shared_ptr<Sprite> Sprite_On_Vibrate;
  std::shared_ptr<Sprite> Sprite_Off_Vibrate;
  Handle<Image> Image_Music;
  Handle<Image> Image_Sound;
  Handle<Image> Image_Vibrate;

  void OnEnable() override;
  void Update() override;  // Escape or the phone's back closes it, as its close button does

  void OnMusicButtonPressed();
  void OnSoundButtonPressed();
  void OnVibrateButtonPressed();
  void OnStoreButtonPressed();
  void OnCloseButtonPressed();
  // "Send feedback": a mail to the support address.
  void OnFeedbackButtonPressed();

 private:
  void ShowMusic();
  void ShowSound();
  void ShowVibrate();
};

}  // namespace tp
