#include "platform/render/RenderTypes.h"

#include "platform/assets/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SeaBackdrop.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace tp {

void RegisterRenderTypes() {
  if (Engine::HasCurrent()) InstallRenderAssetLoaders(Engine::Current().Assets());

  TypeBuilder<Renderer>("Renderer")
      .Field("material", &Renderer::sharedMaterial)
      .Property("color", &Renderer::GetColor, &Renderer::SetColor)
      .Property("mainTexture", &Renderer::GetMainTexture, &Renderer::SetMainTexture)
      .Register();
  TypeBuilder<MeshRenderer>("MeshRenderer")
      .Inherit<Renderer>()
      .Field("shape", &MeshRenderer::shape)
      .Field("veil", &MeshRenderer::veil)
      .Register();
  TypeBuilder<SkinnedMeshRenderer>("SkinnedMeshRenderer")
      .Inherit<Renderer>()
      .Field("parts", &SkinnedMeshRenderer::parts)
      .Register();
  TypeBuilder<LineRenderer>("LineRenderer")
      .Inherit<Renderer>()
      .Property("positionCount", &LineRenderer::PositionCount, &LineRenderer::SetPositionCount)
      .Field("positions", &LineRenderer::positions)
      .Field("width", &LineRenderer::width)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Register();
  TypeBuilder<ParticleEffect>("ParticleEffect")
      .Inherit<Renderer>()
      .Field("duration", &ParticleEffect::duration)
      .Field("loop", &ParticleEffect::loop)
      .Field("playOnEnable", &ParticleEffect::playOnEnable)
      .Field("rateOverTime", &ParticleEffect::rateOverTime)
      .Field("bursts", &ParticleEffect::bursts)
      .Field("startLifetime", &ParticleEffect::startLifetime)
      .Field("startSpeed", &ParticleEffect::startSpeed)
      .Field("spreadAngle", &ParticleEffect::spreadAngle)
      .Field("gravity", &ParticleEffect::gravity)
      .Field("startSize", &ParticleEffect::startSize)
      .Field("endSize", &ParticleEffect::endSize)
      .Field("startColor", &ParticleEffect::startColor)
      .Field("endColor", &ParticleEffect::endColor)
      .Field("maxParticles", &ParticleEffect::maxParticles)
      .Field("seed", &ParticleEffect::seed)
      .Method("Play", &ParticleEffect::Play)
      .Method("Stop", &ParticleEffect::Stop)
      .Register();
  TypeBuilder<SeaBackdrop>("SeaBackdrop")
      .Field("shallow", &SeaBackdrop::shallow)
      .Field("deep", &SeaBackdrop::deep)
      .Field("skyTop", &SeaBackdrop::skyTop)
      .Field("skyHorizon", &SeaBackdrop::skyHorizon)
      .Field("bandDistance", &SeaBackdrop::bandDistance)
      .Field("surfaceHeight", &SeaBackdrop::surfaceHeight)
      .Field("surfaceObject", &SeaBackdrop::surfaceObject)
      .Register();
  TypeBuilder<Animator>("Animator")
      .Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Register();
}

}  // namespace tp
