#pragma once
#include <string>
#include <vector>

#include "platform/assets/FieldCodec.h"

namespace tp {

// One character's dress textures, in dress-id order (dress d is entry d-1), as texture
// asset paths ("Textures/Dress_1"); readers load them with Assets().Get<Texture>(path).
struct CharacterTextures {
  int CharacterID = 0;
  std::vector<std::string> TextureList;

  static void ReflectRecord(RecordBuilder<CharacterTextures>& b) {
    b.Field("CharacterID", &CharacterTextures::CharacterID).Field("TextureList", &CharacterTextures::TextureList);
  }
};

}  // namespace tp
