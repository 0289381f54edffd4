/*
 * Looks up the RectTransform component at each call, storing nothing.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace tp {

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace tp
