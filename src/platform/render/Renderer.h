#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace tp {

class RenderWorld;

enum class RenderKind { Mesh, SkinnedMesh, Particles, Line };

// Base of everything drawn in the 3D world. It is listed in the engine's RenderWorld while
// active and enabled. Its look is a material: `sharedMaterial` may be shared by many
// renderers; GetMaterial() gives this renderer its own copy on first use, so changing it
// (a dress texture) changes this renderer only.
class Renderer : public Component {
 public:
  std::shared_ptr<Material> sharedMaterial;

  ~Renderer() override;
  virtual RenderKind Kind() const = 0;

  // This renderer's own material (copied from the shared one the first time).
  Material& GetMaterial();
  // What to draw with: the own copy if there is one, else the shared material, else white.
  const Material& DrawMaterial() const;

  // Prefab shortcuts that set the own material: "color" and "mainTexture".
  Color GetColor() const { return DrawMaterial().color; }
  void SetColor(Color c) { GetMaterial().color = c; }
  std::shared_ptr<Texture> GetMainTexture() const { return DrawMaterial().mainTexture; }
  void SetMainTexture(std::shared_ptr<Texture> t) { GetMaterial().mainTexture = std::move(t); }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Renderer() = default;

 private:
  std::shared_ptr<Material> instance_;
  std::weak_ptr<RenderWorld> world_;
};

}  // namespace tp
