#pragma once

namespace tp {

// Field and method tables of the renderers and the animator.
void RegisterRenderTypes();

}  // namespace tp
