// Character appearance and in-level feedback: operations of GamePlay.
#include "hazards/HazardsRender.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/core/Random.h"
#include "profile/UserProfile.h"
#include "session/GameEvents.h"
#include "session/GamePlay.h"

namespace tp {

namespace {
// Dress textures of the equipped character, or null when the profile has none for it.
using DressList = decltype(CharacterTextures::TextureList);

const DressList* EquippedDresses(const UserProfile* profile) {
  if (!profile) return nullptr;
  const int index = profile->CharacterID - 1;
  if (index < 0 || index >= static_cast<int>(profile->CharacterTexturesList.size())) return nullptr;
  return &profile->CharacterTexturesList[static_cast<size_t>(index)].TextureList;
}
}  // namespace

void GamePlay::SetTextureToCatcherFromStore(bool /*isFromStore*/) {
  if (!MyPlayer) return;
  const UserProfile* profile = UserProfile::Instance();
  const auto* dresses = EquippedDresses(profile);
  const int dress = profile ? profile->DressID - 1 : -1;
  if (!dresses || dress < 0 || dress >= static_cast<int>(dresses->size())) {
    Log::Warning("SetTextureToCatcherFromStore: no texture for the equipped dress; the character keeps its look");
    return;
  }
  hazards_render::SetDressTexture(&MyPlayer->GetSceneObject(), (*dresses)[static_cast<size_t>(dress)]);
}

namespace {
// A child that is only a picture (skin, hair, face, shoes): one mesh renderer and nothing else.
bool IsLookPart(const SceneObject& o) {
  return o.Components().size() == 1 && o.GetComponent<MeshRenderer>() != nullptr && o.ChildCount() == 0;
}
}  // namespace

void GamePlay::SetCharacterLookFromStore() {
  const UserProfile* profile = UserProfile::Instance();
  Transform* player = MyPlayer.Get();
  if (!profile || !player || profile->CharacterID < 1) return;
  // Every character shares one rig; they differ in the pictures hung on its bones. The
  // display model of the equipped character lends its pictures to the level's swimmer.
  Engine& engine = Engine::Current();
  Result<SceneObject*> model =
      Prefabs::Instantiate("Prefabs/StoreCharacter_" + std::to_string(profile->CharacterID), &engine.Staging());
  if (!model) {
    Log::Warning("SetCharacterLookFromStore: " + model.ErrorMessage() + "; the swimmer keeps its look");
    return;
  }
  SceneObject& swimmer = player->GetSceneObject();
  for (const char* bone : {"Body", "Body/Head", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"}) {
    SceneObject* to = swimmer.Find(bone);
    SceneObject* from = model.Value()->Find(bone);
    if (!to || !from) continue;
    for (int i = to->ChildCount() - 1; i >= 0; --i) {
      SceneObject* part = to->GetChild(i);
      if (!IsLookPart(*part)) continue;
      part->SetActive(false);  // gone from this frame on; destroyed at its end
      engine.Destroy(part);
    }
    std::vector<SceneObject*> parts;
    for (int i = 0; i < from->ChildCount(); ++i)
      if (IsLookPart(*from->GetChild(i))) parts.push_back(from->GetChild(i));
    for (SceneObject* part : parts) {
      part->SetParent(to, false);
      part->SetLayer(to->Layer());
    }
  }
  engine.Destroy(model.Value());
}

void GamePlay::ChangeBotDress() {
  const UserProfile* profile = UserProfile::Instance();
  const auto* dresses = EquippedDresses(profile);
  const int n = dresses ? static_cast<int>(dresses->size()) : 0;
  // Two bot dresses distinct from each other and from the player's need three dresses;
  // with fewer the draws below could never end, so the bots keep what they wear.
  if (n < 3 || ListOfPlayers.size() < 3) {
    Log::Warning("ChangeBotDress: needs three dresses and three players; the other characters keep their dresses");
    return;
  }
  const int own = profile->DressID;
  auto draw = [n] { return Random::Range(1, n + 1); };
  int b = draw();
  int c = draw();
  while (b == own) {
    b = c;
    c = draw();
  }
  while (c == b || c == own) c = draw();
  if (SceneObject* bot = ListOfPlayers[1].playerObject.Get())
    hazards_render::SetDressTexture(bot, (*dresses)[static_cast<size_t>(b - 1)]);
  if (SceneObject* bot = ListOfPlayers[2].playerObject.Get())
    hazards_render::SetDressTexture(bot, (*dresses)[static_cast<size_t>(c - 1)]);
}

void GamePlay::EnableFlyerText(std::string /*text*/) {
  SceneObject* flyer = FlyerTextObject.Get();
  // Without praise texts there is nothing to say: the flyer stays hidden.
  if (!flyer || ListOfPositiveText.empty()) return;
  const int pick = Random::Range(0, static_cast<int>(ListOfPositiveText.size()));
  GameEvents::FlyerTextPicked.Raise(*flyer, ListOfPositiveText[static_cast<size_t>(pick)]);
  flyer->SetActive(true);
}

void GamePlay::EnableFlyingEmoji(std::string emojiType) {
  const std::vector<std::shared_ptr<Sprite>>* pictures = nullptr;
  if (emojiType == "Sad") pictures = &ListOfSadImages;
  if (emojiType == "Happy") pictures = &ListOfHappyImages;
  // An empty list keeps the picture the flyer had, like an unknown type does.
  if (pictures && !pictures->empty()) {
    const int pick = Random::Range(0, static_cast<int>(pictures->size()));
    hazards_render::SetImageSprite(Image_Flyer, (*pictures)[static_cast<size_t>(pick)]);
  }
  if (SceneObject* flyer = FlyerEmojiObject.Get()) flyer->SetActive(true);
}

}  // namespace tp
