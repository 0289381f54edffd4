#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/gl/GlText.h"

namespace tp::test {
namespace {

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// Text pictures are the same to the pixel however the line breaking measures its stretches:
// kerned pairs, wrapped lines (at a space and inside a long word), newlines and alignments,
// each against the size and digest the renderer drew before its measuring was cached.
TEST(TextRender, LinesAndKerningDrawTheSamePixels) {
  GlText text;
  struct Case {
    const char* text;
    int size;
    bool bold;
    int wrap;
    float align;
    int width, height;
    uint64_t digest;
  };
  const Case cases[] = {
      {"AVATAR To Wa", 32, false, 0, 0, 224, 38, 12630693021525172829ull},
      {"Draw a path from the swimmer to the chest, then tap to jump in", 24, false, 180, 0.5f, 148, 174,
       7793390882179635476ull},
      {"Supercalifragilisticexpialidocious", 20, true, 120, 0, 115, 96, 4427473901057657583ull},
      {"Level 12\nReplay 04\nYou found every star", 28, true, 0, 1, 329, 99, 2945461625401958807ull},
      {"Coins: 1250  ", 18, false, 60, 0.5f, 58, 44, 11298241116953823455ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GlText::Bitmap b = text.Render(c.text, c.size, c.bold, c.wrap, c.align);
    EXPECT_EQ(b.width, c.width);
    EXPECT_EQ(b.height, c.height);
    EXPECT_EQ(Fnv1a(b.rgba), c.digest);
  }
}

}  // namespace
}  // namespace tp::test
