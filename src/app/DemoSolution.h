#pragma once
#include <vector>

#include "platform/assets/FieldCodec.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace tp {

// One finger stroke of a path-mode solution: world points on the drawing plane (x is
// ignored, the plane is x = -5), drawn in order, one finger down to up.
struct DemoStroke {
  // Earliest moment to draw it, in seconds after play starts. A stroke also waits until
  // the character has reached the end of the path it was given before.
  float StartTime = 0;
  std::vector<Vec3> Points;

  static void ReflectRecord(RecordBuilder<DemoStroke>& b) {
    b.Field("StartTime", &DemoStroke::StartTime).Field("Points", &DemoStroke::Points);
  }
};

// From `Time` (seconds after the jump-in tap) on, the stick is held at these axes until
// the next entry.
struct DemoJoyStickInput {
  float Time = 0;
  float Horizontal = 0;
  float Vertical = 0;

  static void ReflectRecord(RecordBuilder<DemoJoyStickInput>& b) {
    b.Field("Time", &DemoJoyStickInput::Time)
        .Field("Horizontal", &DemoJoyStickInput::Horizontal)
        .Field("Vertical", &DemoJoyStickInput::Vertical);
  }
};

// The designer's way through a level, kept on the root of its template. Data only: the
// autoplay feeds it to the game as touches and stick input, the validator checks it is there.
class DemoSolution : public Component {
 public:
  // Path mode: the strokes to draw.
  std::vector<DemoStroke> Strokes;
  // Joystick modes: where to tap (a world point on the drawing plane) to start the jump-in,
  // then the stick over time.
  Vec3 TapPoint{-5, 0, 0};
  std::vector<DemoJoyStickInput> JoyStickInputs;
  // Seconds of play after which an autoplay that has not finished counts as failed.
  float TimeLimit = 60;

  static void Register();
};

}  // namespace tp
