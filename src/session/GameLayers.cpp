#include "session/GameLayers.h"

#include <string>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

namespace tp {

void GameLayers::Register() {
  static constexpr struct {
    const char* name;
    int index;
  } kLayers[] = {{"ColliderCube", ColliderCube}, {"Player", Player}, {"Animals", Animals}, {"Walls", Walls}};
  for (const auto& l : kLayers)
    if (!Layers::Register(l.name, l.index))
      Log::Error("layer " + std::to_string(l.index) + " \"" + l.name + "\" clashes with \"" +
                 Layers::LayerToName(l.index) + "\"");
  // The drawing surface is there to be ray cast; as a trigger covering the whole level it
  // would otherwise touch everything in it every frame.
  for (int layer = 0; layer < Layers::Count; ++layer) Physics::SetDefaultLayerContacts(ColliderCube, layer, false);
}

}  // namespace tp
