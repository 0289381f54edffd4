// Particles (camera-facing billboards) and polylines (camera-facing ribbons).
#include "platform/core/Engine.h"
#include "platform/sdl/GlRenderer.h"

namespace tp {

void GlRenderer::DrawParticles(Engine& engine, const CameraView& view) { (void)engine, (void)view; }

void GlRenderer::DrawLines(Engine& engine, const CameraView& view) { (void)engine, (void)view; }

}  // namespace tp
