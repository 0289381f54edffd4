#pragma once
// GLSL bodies shared by GL 3.3 core and GLES 3.0; GlShader::Header supplies the first lines.

namespace tp::glsl {

// Lit meshes: one sun, sky/ground ambient, and the sea's tint for anything under the surface.
// Light and tint are worked out per vertex, for both sides of the surface, so a fragment only
// picks a side and samples its texture: software rasterisers pay for every fragment instruction.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uUvRect;
uniform vec4 uColor;
uniform vec3 uLightDir;
out vec3 vFront;
out vec3 vBack;
out vec3 vSea;
out vec2 vUv;
SEA_FUNCTIONS
VEIL_FUNCTIONS
MESH_COLOR
vec3 Light(vec3 n) {
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vec3 ambient = mix(vec3(0.32, 0.34, 0.40), vec3(0.55, 0.62, 0.70), n.y * 0.5 + 0.5);
  return ambient + 0.75 * diffuse;
}
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vec3 n = normalize((uNormalMatrix * vec4(aNormal, 0.0)).xyz);
  vUv = uUvRect.xy + aUv * uUvRect.zw;
  vec4 sea = SeaTint(world.xyz);
  gl_Position = uViewProj * world;
  vec4 veil = Veil(gl_Position);
  // lit * (1 - fog) + water * fog, under the veil, split into the part the texture scales and
  // the rest
  vec3 color = MeshColor();
  vFront = color * Light(n) * (1.0 - sea.a) * (1.0 - veil.a);
  vBack = color * Light(-n) * (1.0 - sea.a) * (1.0 - veil.a);
  vSea = mix(sea.rgb * sea.a, veil.rgb, veil.a);
}
)";

// A see-through sheet folded into what lies behind it (GlRenderer::Veil), per vertex: where
// the vertex's ray meets the sheet (r.xy / r.z in the sheet's own coordinates, from the NDC
// point (x, y, 1)), whether the vertex lies behind it there, and the sheet's colour there
// (rgb) and cover (a: none in front of it or beside it).
// Without a veil (the program the first frames draw with, lighter to compile).
inline constexpr const char* kNoVeil = R"(
vec4 Veil(vec4 clip) { return vec4(0.0); }
)";
inline constexpr const char* kVeilFunctions = R"(
uniform mat3 uVeilRay;
uniform mat3 uVeilColor;
uniform vec3 uVeilClipZ;
uniform float uVeilAlpha;
vec4 Veil(vec4 clip) {
  if (clip.w <= 0.0) return vec4(0.0);
  vec3 ndc = clip.xyz / clip.w;
  vec3 r = uVeilRay * vec3(ndc.xy, 1.0);
  vec2 uv = r.xy / r.z;
  bool behind = r.z > 0.0 && ndc.z >= dot(uVeilClipZ, r) && abs(uv.x) <= 0.5 && abs(uv.y) <= 0.5;
  return behind ? vec4((uVeilColor * r) / r.z, uVeilAlpha) : vec4(0.0);
}
)";

// A mesh's colour: its own uniform, or per vertex where meshes are drawn together
// (GlMeshStream, already in world space).
inline constexpr const char* kUniformColor = R"(
vec3 MeshColor() { return uColor.rgb; }
)";
inline constexpr const char* kStreamColor = R"(
layout(location = 3) in vec4 aColor;
vec3 MeshColor() { return aColor.rgb; }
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
in vec3 vFront;
in vec3 vBack;
in vec3 vSea;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUv);
  fragColor = vec4(t.rgb * (gl_FrontFacing ? vFront : vBack) + vSea, uColor.a * t.a);
}
)";

// The same for meshes without a texture.
inline constexpr const char* kPlainMeshFragment = R"(
in vec3 vFront;
in vec3 vBack;
in vec3 vSea;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  fragColor = vec4((gl_FrontFacing ? vFront : vBack) + vSea, uColor.a);
}
)";

// Meshes drawn together show only faces turned to the camera (GlMeshStream): the back's
// light goes unused and the program leaves it out.
inline constexpr const char* kStreamMeshFragment = R"(
in vec3 vFront;
in vec3 vSea;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  fragColor = vec4(vFront + vSea, uColor.a);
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

// The sky and sea backdrop and the crest: colours worked out per vertex on the CPU, positions
// already in clip space. Nothing else per fragment, as it covers the whole screen.
inline constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aColor;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = vec4(aPos, 1.0);
}
)";

inline constexpr const char* kFlatFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace tp::glsl
