#include "platform/render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tp {

// Read the product from right to left: a vertex is scaled, rotated, moved by the offset, then
// placed by the bone.
Mat4 SkinnedMeshRenderer::PartMatrix(const Part& part) const {
  const Transform* bone = part.bone.Get();
  Mat4 m = (bone ? *bone : GetTransform()).LocalToWorld();
  m = glm::translate(m, part.offset);
  m = m * glm::mat4_cast(math::Euler(part.rotation));
  return glm::scale(m, part.size);
}

}  // namespace tp
