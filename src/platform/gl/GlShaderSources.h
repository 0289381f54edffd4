#pragma once
// GLSL bodies shared by GL 3.3 core and GLES 3.0; GlShader::Header supplies the first lines.

namespace tp::glsl {

// Lit meshes: one sun, sky/ground ambient, and the sea's tint for anything under the surface.
// The tint is worked out per vertex: software rasterisers pay for every fragment instruction.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uUvRect;
out vec3 vNormal;
out vec2 vUv;
out vec4 vSea;
SEA_FUNCTIONS
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vNormal = normalize((uNormalMatrix * vec4(aNormal, 0.0)).xyz);
  vUv = uUvRect.xy + aUv * uUvRect.zw;
  vSea = SeaTint(world.xyz);
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kSeaFunctions = R"(
uniform float uWaterY;
uniform float uSea;
uniform vec3 uShallow;
uniform vec3 uDeep;
uniform vec3 uCameraPos;
// Under the surface, things fade into the water with depth and distance: the water's colour
// there (rgb) and how much of it covers the surface (a).
vec4 SeaTint(vec3 world) {
  float depth = uWaterY - world.y;
  if (uSea < 0.5) return vec4(0.0);
  float dist = length(world - uCameraPos);
  float fog = depth <= 0.0 ? 0.0 : clamp(0.12 + depth * 0.035 + dist * 0.012, 0.0, 0.85);
  return vec4(mix(uShallow, uDeep, clamp(depth / 18.0, 0.0, 1.0)), fog);
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vSea;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec3 uLightDir;
out vec4 fragColor;
void main() {
  vec4 base = uColor * texture(uTex, vUv);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vec3 ambient = mix(vec3(0.32, 0.34, 0.40), vec3(0.55, 0.62, 0.70), n.y * 0.5 + 0.5);
  vec3 lit = base.rgb * (ambient + 0.75 * diffuse);
  fragColor = vec4(mix(lit, vSea.rgb, vSea.a), base.a);
}
)";

// Sprites, particles, ribbons, UI and the sky and sea backdrop: textured, vertex-coloured,
// blended.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vSea;
SEA_FUNCTIONS
void main() {
  vUv = aUv;
  vColor = aColor;
  vSea = SeaTint(aPos);
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vSea;
uniform sampler2D uTex;
uniform float uRound;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTex, vUv);
  // Round soft sprites for particles without a texture.
  if (uRound > 0.5) {
    float d = length(vUv * 2.0 - 1.0);
    c.a *= smoothstep(1.0, 0.6, d);
  }
  if (c.a <= 0.002) discard;
  fragColor = vec4(mix(c.rgb, vSea.rgb, vSea.a), c.a);
}
)";

}  // namespace tp::glsl
