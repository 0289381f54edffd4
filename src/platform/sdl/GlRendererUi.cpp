// The UI canvases, in screen space over every camera.
#include "platform/core/Engine.h"
#include "platform/sdl/GlRenderer.h"

namespace tp {

void GlRenderer::DrawUi(Engine& engine, int width, int height) { (void)engine, (void)width, (void)height; }

}  // namespace tp
