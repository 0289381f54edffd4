// The sky and sea are left out under an opaque floor only as high as the floor covers the
// whole width of the view from its bottom edge: any higher and the sea would show a gap.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gl/GlRenderer.h"

namespace tp {
namespace {

TEST(FloorCover, TheStripAFloorCoversFromTheBottomOfTheView) {
  // A camera at the origin looking along +z, 60 degrees high, 16:9, seeing from 0.1 to 150.
  const Mat4 viewProjection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 150.0f) *
                              glm::lookAt(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0));
  auto plane = [](Vec3 at, Vec3 scale) { return glm::scale(glm::translate(Mat4(1), at), scale); };
  struct Case {
    const char* what;
    Mat4 model;
    float cover;
  };
  const Case cases[] = {
      // Its far edge at z = 100: y = -1 / 100 times the focal length 1.732.
      {"a floor wider than the view, from under the camera", plane({0, -1, 50}, {1000, 1, 10}), -0.0173f},
      // Its sides x = +-50 meet the view's sides at z = 50 / 1.026, lower than the far edge.
      {"a floor as wide as the view at half its length", plane({0, -1, 50}, {10, 1, 10}), -0.0356f},
      {"a floor that begins ahead of the camera", plane({0, -1, 60}, {1000, 1, 10}), -1},
      {"a floor behind the camera", plane({0, -1, -60}, {1000, 1, 10}), -1},
      {"a ceiling", plane({0, 1, 50}, {1000, 1, 10}), -1},
      // Cut at the far plane (z = 150), which it reaches before its own far edge.
      {"a floor past the far plane", plane({0, -1, 500}, {1000, 1, 100}), -0.0115f},
  };
  for (const Case& c : cases) EXPECT_NEAR(GlRenderer::FloorCover(viewProjection, c.model), c.cover, 0.0005f) << c.what;
}

}  // namespace
}  // namespace tp
