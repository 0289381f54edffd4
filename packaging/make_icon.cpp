// Draws the program's icon (a wave over deep water with a star) and writes it as PNG.
// Run at build time so the icon is made from code, not shipped as art.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
struct Rgb {
  float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Inside a five-pointed star centred at (cx, cy) with outer radius r (even-odd test).
bool InStar(float x, float y, float cx, float cy, float r) {
  float vx[10], vy[10];
  for (int i = 0; i < 10; ++i) {
    float a = -1.5707963f + static_cast<float>(i) * 0.6283185f;
    float radius = i % 2 == 0 ? r : r * 0.42f;
    vx[i] = cx + radius * std::cos(a);
    vy[i] = cy + radius * std::sin(a);
  }
  bool inside = false;
  for (int i = 0, j = 9; i < 10; j = i++)
    if ((vy[i] > y) != (vy[j] > y) && x < (vx[j] - vx[i]) * (y - vy[i]) / (vy[j] - vy[i]) + vx[i]) inside = !inside;
  return inside;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon OUT.png\n");
    return 2;
  }
  const int n = 256;
  std::vector<unsigned char> px(static_cast<size_t>(n) * n * 4);
  const Rgb skyTop{0.40f, 0.68f, 0.95f}, skyLow{0.85f, 0.94f, 0.99f};
  const Rgb shallow{0.12f, 0.60f, 0.76f}, deep{0.02f, 0.14f, 0.34f}, foam{0.95f, 0.98f, 1.0f};
  const Rgb gold{1.0f, 0.80f, 0.20f};
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      float fx = static_cast<float>(x), fy = static_cast<float>(y);
      float wave = 100 + 12 * std::sin(fx / 256 * 6.28f * 1.5f) + 5 * std::sin(fx / 256 * 6.28f * 4.0f + 1.0f);
      Rgb c = fy < wave ? Mix(skyTop, skyLow, fy / wave) : Mix(shallow, deep, (fy - wave) / (n - wave));
      float toCrest = std::fabs(fy - wave);
      if (toCrest < 5) c = Mix(foam, c, toCrest / 5);
      if (InStar(fx, fy, 128, 176, 46)) c = gold;
      // Rounded square: transparent corners.
      float qx = std::max(std::fabs(fx - 127.5f) - 88, 0.0f), qy = std::max(std::fabs(fy - 127.5f) - 88, 0.0f);
      float alpha = std::clamp(40.5f - std::hypot(qx, qy), 0.0f, 1.0f);
      unsigned char* p = &px[(static_cast<size_t>(y) * n + x) * 4];
      p[0] = static_cast<unsigned char>(c.r * 255);
      p[1] = static_cast<unsigned char>(c.g * 255);
      p[2] = static_cast<unsigned char>(c.b * 255);
      p[3] = static_cast<unsigned char>(alpha * 255);
    }
  }
  if (!stbi_write_png(argv[1], n, n, 4, px.data(), n * 4)) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
