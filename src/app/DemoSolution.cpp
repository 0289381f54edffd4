/*
 * Ties the field names used in asset data to DemoSolution's members; strokes and stick entries
 * describe their own fields through ReflectRecord.
 */
#include "app/DemoSolution.h"

#include "platform/assets/TypeBuilder.h"

namespace tp {

void DemoSolution::Register() {
  TypeBuilder<DemoSolution>("DemoSolution")
      .Field("Strokes", &DemoSolution::Strokes)
      .Field("TapPoint", &DemoSolution::TapPoint)
      .Field("JoyStickInputs", &DemoSolution::JoyStickInputs)
      .Field("TimeLimit", &DemoSolution::TimeLimit)
      .Register();
}

}  // namespace tp
