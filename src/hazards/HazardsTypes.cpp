/*
 * Ties text names to the members of the sea-hazard components, one builder chain for each type. A
 * chain collects member pointers for fields and, where needed, methods, and ends in Register. A
 * string and its member are separate, so renaming the member in C++ leaves the string as it was.
 */
#include "hazards/HazardsTypes.h"

#include "hazards/AnimalsAnimationEvents.h"
#include "hazards/Rotate.h"
#include "hazards/Rotate3DObject.h"
#include "hazards/RotateAround.h"
#include "hazards/SharkMovement.h"
#include "platform/assets/TypeBuilder.h"

namespace tp {

void RegisterHazardsTypes() {
  TypeBuilder<SharkMovement>("SharkMovement")
      .Field("WayPaths", &SharkMovement::WayPaths)
      .Field("wayPoint_1", &SharkMovement::wayPoint_1)
      .Field("wayPoint_2", &SharkMovement::wayPoint_2)
      .Field("canMove", &SharkMovement::canMove)
      .Field("pathCounter", &SharkMovement::pathCounter)
      .Field("Speed", &SharkMovement::Speed)
      .Register();
  // Two methods are listed beside the fields because they are attack animation events, reached
  // from outside by name; FindDirectionOfPuffe is called directly from C++ and needs no entry.
  TypeBuilder<AnimalsAnimationEvents>("AnimalsAnimationEvents")
      .Field("WayPaths", &AnimalsAnimationEvents::WayPaths)
      .Field("canMove", &AnimalsAnimationEvents::canMove)
      .Field("pathCounter", &AnimalsAnimationEvents::pathCounter)
      .Field("Speed", &AnimalsAnimationEvents::Speed)
      .Field("PlayingAttackAnimation", &AnimalsAnimationEvents::PlayingAttackAnimation)
      .Method("KrakeAttackComplete", &AnimalsAnimationEvents::KrakeAttackComplete)
      .Method("PuffeAttack", &AnimalsAnimationEvents::PuffeAttack)
      .Register();
  TypeBuilder<Rotate>("Rotate").Register();
  TypeBuilder<Rotate3DObject>("Rotate3DObject")
      .Field("Speed", &Rotate3DObject::Speed)
      .Field("isClockWise", &Rotate3DObject::isClockWise)
      .Register();
  TypeBuilder<RotateAround>("RotateAround")
      .Field("Speed", &RotateAround::Speed)
      .Field("isClockWise", &RotateAround::isClockWise)
      .Register();
}

}  // namespace tp
