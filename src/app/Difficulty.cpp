#include "app/Difficulty.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/App.h"
#include "app/Autoplay.h"
#include "app/Cli.h"
#include "app/DemoSolution.h"
#include "app/DifficultyCommon.h"
#include "app/Planner.h"
#include "platform/core/SceneObject.h"
#include "session/PlayerMovement.h"

namespace tp {

namespace {

using report::Fmt;
using report::ModeLabel;
using report::Percent;
using report::Resample;

constexpr float kPi = 3.14159265358979f;
constexpr float kPathSpacing = 0.25f;   // a bend is smooth over a few of these
constexpr float kStickSpacing = 0.4f;   // one stick entry per this much route
constexpr float kRamp = 1.0f;           // the bend grows from nothing over this much route
constexpr float kFrame = 1.0f / 60.0f;  // the stick changes on whole frames
// A bent route stays in the water, below the jump-in depth, and inside the joystick walls.
constexpr float kTopY = -0.9f, kBottomY = -9.4f, kSideZ = 4.0f;

// splitmix64: the same numbers on every platform and standard library.
struct Noise {
  uint64_t state;
  explicit Noise(uint64_t seed) : state(seed) {}
  uint64_t Next() {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  float Uniform(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(static_cast<double>(Next() >> 11) * 0x1.0p-53);
  }
};

// A smooth bend along the route: per axis, three waves of 3 to 8 units (a line drawn a little
// off, not a scribble), their sum scaled so
// that the distance from the route has a root mean square of `amplitude`.
struct Bend {
  float wave[2][3], phase[2][3];
  float amplitude;
  Bend(float amplitude, uint64_t seed, int variant) : amplitude(amplitude) {
    Noise n(seed * 0x100000001b3ull + static_cast<uint64_t>(variant) + 1);
    for (int axis = 0; axis < 2; ++axis)
      for (int k = 0; k < 3; ++k) {
        wave[axis][k] = n.Uniform(3.0f, 8.0f);
        phase[axis][k] = n.Uniform(0.0f, 2 * kPi);
      }
  }
  // (y, z) offset at arc length s of a route `length` long; nothing at either end.
  Vec2 At(float s, float length) const {
    const float ramp = std::clamp(std::min(s, length - s) / kRamp, 0.0f, 1.0f);
    Vec2 d(0, 0);
    for (int axis = 0; axis < 2; ++axis)
      for (int k = 0; k < 3; ++k) d[axis] += std::sin(2 * kPi * s / wave[axis][k] + phase[axis][k]);
    return d * (amplitude / std::sqrt(3.0f) * ramp);
  }
};

// Bends a route given in absolute (y, z); keeps it in the water.
std::vector<Vec2> BendRoute(const std::vector<Vec2>& route, const Bend& bend, float spacing) {
  std::vector<Vec2> pts = Resample(route, spacing);
  std::vector<float> at(pts.size(), 0);
  for (size_t i = 1; i < pts.size(); ++i) at[i] = at[i - 1] + glm::length(pts[i] - pts[i - 1]);
  const float length = at.empty() ? 0 : at.back();
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vec2 p = pts[i] + bend.At(at[i], length);
    // The ends are the designer's (the jump-in and the chest), wherever they are.
    if (i == 0 || i + 1 == pts.size()) continue;
    pts[i] = Vec2(std::clamp(p.x, kBottomY, kTopY), std::clamp(p.y, -kSideZ, kSideZ));
  }
  return pts;
}

void PerturbStrokes(DemoSolution& demo, const Bend& bend) {
  for (DemoStroke& stroke : demo.Strokes) {
    if (stroke.Points.size() < 2) continue;
    std::vector<Vec2> route;
    for (const Vec3& p : stroke.Points) route.emplace_back(p.y, p.z);
    const float x = stroke.Points.front().x;
    stroke.Points.clear();
    for (const Vec2& p : BendRoute(route, bend, kPathSpacing)) stroke.Points.emplace_back(x, p.x, p.y);
  }
}

// The stick input becomes the line it steers (from `start`), that line is bent, and the stick
// input is written again to steer the bent line at the same pace.
void PerturbStick(DemoSolution& demo, const Bend& bend, float speed, Vec2 start) {
  std::vector<DemoJoyStickInput>& in = demo.JoyStickInputs;
  std::stable_sort(in.begin(), in.end(), [](auto& a, auto& b) { return a.Time < b.Time; });
  size_t first = 0;
  while (first < in.size() && in[first].Horizontal == 0 && in[first].Vertical == 0) ++first;
  if (first + 1 >= in.size() || speed <= 0) return;
  std::vector<Vec2> route{start};
  for (size_t i = first; i + 1 < in.size(); ++i) {
    const float dt = in[i + 1].Time - in[i].Time;
    const Vec2 step = Vec2(in[i].Vertical, -in[i].Horizontal) * (speed * dt);
    if (glm::length(step) > 1e-5f) route.push_back(route.back() + step);
  }
  const float t0 = in[first].Time;
  in.resize(first);
  const std::vector<Vec2> bent = BendRoute(route, bend, kStickSpacing);
  // Entries start on whole frames; each takes the frames its length needs at full stick or
  // more, the rounding carried on so the whole takes as long as the line asks.
  double exact = t0;
  int frame = static_cast<int>(std::lround(t0 / kFrame));
  for (size_t i = 1; i < bent.size(); ++i) {
    const Vec2 d = bent[i] - bent[i - 1];
    const float len = glm::length(d);
    if (len < 1e-6f) continue;
    exact += len / speed;
    const int end = std::max(frame + static_cast<int>(std::ceil(len / speed / kFrame - 1e-3f)),
                             static_cast<int>(std::lround(exact / kFrame)));
    const float stick = len / ((end - frame) * kFrame) / speed;
    in.push_back({frame * kFrame, -d.y / len * stick, d.x / len * stick});
    frame = end;
  }
  in.push_back({frame * kFrame, 0, 0});
}

template <class T>
double Median(std::vector<T> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (static_cast<double>(v[n / 2 - 1]) + v[n / 2]) / 2;
}

// The non-zero amplitude in the middle, and the largest.
float Middle(const std::vector<float>& amps) {
  std::vector<float> nz;
  for (float a : amps)
    if (a > 0) nz.push_back(a);
  return nz.empty() ? 0 : nz[(nz.size() - 1) / 2];
}

}  // namespace

void Difficulty::Perturb(DemoSolution& demo, float amplitude, uint64_t seed, int variant, float stickSpeed,
                         Vec2 stickStart) {
  const Bend bend(amplitude, seed, variant);
  PerturbStrokes(demo, bend);
  PerturbStick(demo, bend, stickSpeed, stickStart);
}

std::vector<Difficulty::Cell> Difficulty::Measure(const Options& options,
                                                  const std::function<void(const Cell&)>& progress) {
  const std::vector<int> levels = report::MeasuredLevels(options.levels, options.assetsRoot);
  const std::vector<PlayMode> modes = report::MeasuredModes(options.modes);
  std::vector<Cell> cells;
  for (int level : levels)
    for (PlayMode mode : modes)
      for (float amp : options.amplitudes) {
        Cell cell;
        cell.level = level;
        cell.mode = mode;
        cell.amplitude = amp;
        const int variants = amp > 0 ? std::max(1, options.variants) : 1;
        for (int v = 0; v < variants; ++v) {
          Autoplay::Run run;
          run.assetsRoot = options.assetsRoot;
          run.level = level;
          run.mode = mode;
          // The creatures' patrols differ from run to run too, the same way at every amplitude.
          run.seed = amp > 0 ? options.seed * 7919 + static_cast<uint64_t>(v) : options.seed;
          run.editSolution = [&](DemoSolution& demo) {
            const SceneObject& root = demo.GetSceneObject();
            const PlayerMovement* stick = root.GetComponentInChildren<PlayerMovement>(true);
            // The stick line starts where the jump-in lands.
            Vec2 start(-0.9f, 3.2f);
            if (const SceneObject* land = root.Find("FirstJumpPath/JumpPoint_3"))
              start = Vec2(land->GetTransform().Position().y, land->GetTransform().Position().z);
            Perturb(demo, amp, options.seed, v, stick ? stick->speed : 2.0f, start);
          };
          const AutoplayReport r = Autoplay::RunHeadless(run);
          ++cell.runs;
          if (r.completed) {
            ++cell.completed;
            cell.breathAtTreasure.push_back(r.breathAtTreasure);
          } else {
            std::string cause = r.failCause.substr(0, r.failCause.find(" ("));
            // Out of breath after a grab: the creature cost the breath.
            if (cause == "breath" && !r.captures.empty()) cause += " after " + r.captures.back();
            cell.failCauses[cause] += 1;
          }
          std::map<std::string, float> nearest;
          for (const CreatureApproach& a : r.approaches) {
            auto [it, added] = nearest.emplace(a.kind, a.gap);
            if (!added) it->second = std::min(it->second, a.gap);
          }
          for (auto& [kind, gap] : nearest) cell.gaps[kind].push_back(gap);
        }
        cells.push_back(cell);
        if (progress) progress(cell);
      }
  return cells;
}

std::string Difficulty::Format(const Options& options, const std::vector<Cell>& cells) {
  std::ostringstream out;
  const float mid = Middle(options.amplitudes);
  std::vector<int> levels;
  for (const Cell& c : cells)
    if (std::find(levels.begin(), levels.end(), c.level) == levels.end()) levels.push_back(c.level);

  out << "Share of bent routes that complete, in %, all modes together; bend = root-mean-square\n"
         "distance from the designer's route in world units; "
      << options.variants << " routes per bend and mode, seed " << options.seed << ".\n\n| level |";
  for (float a : options.amplitudes) out << " bend " << Fmt("%.2g", a) << " |";
  out << " breath left at bend " << Fmt("%.2g", mid) << " |\n|---|";
  for (size_t i = 0; i <= options.amplitudes.size(); ++i) out << "---|";
  out << "\n";
  for (int level : levels) {
    out << "| " << level << " |";
    std::vector<int> breath;
    for (float a : options.amplitudes) {
      int runs = 0, done = 0;
      for (const Cell& c : cells)
        if (c.level == level && c.amplitude == a) {
          runs += c.runs;
          done += c.completed;
          if (a == mid) breath.insert(breath.end(), c.breathAtTreasure.begin(), c.breathAtTreasure.end());
        }
      out << " " << Percent(done, runs) << " |";
    }
    out << " " << (breath.empty() ? std::string("-") : Fmt("%.1f", Median(breath))) << " |\n";
  }

  out << "\nPer mode. Complete: % at each bend. Breath: median breath left at the treasure at each\n"
         "bend (of 10). Nearest: median nearest gap to each kind of creature at bend "
      << Fmt("%.2g", mid)
      << "\n(0 or less is a touch) and the % of runs that touched it. Failed: why runs failed at the\n"
         "largest bend.\n\n| level | mode | complete | breath | nearest | failed |\n|---|---|---|---|---|---|\n";
  for (int level : levels)
    for (PlayMode mode : {PlayMode::Path, PlayMode::JoyStick, PlayMode::JoyStickInWater}) {
      std::vector<const Cell*> row;
      for (const Cell& c : cells)
        if (c.level == level && c.mode == mode) row.push_back(&c);
      if (row.empty()) continue;
      std::string complete, breath, nearest, failed;
      for (const Cell* c : row) {
        complete += (complete.empty() ? "" : " · ") + Percent(c->completed, c->runs);
        breath += (breath.empty() ? "" : " · ") +
                  (c->breathAtTreasure.empty() ? std::string("-") : Fmt("%.0f", Median(c->breathAtTreasure)));
        if (c->amplitude == mid)
          for (auto& [kind, gaps] : c->gaps) {
            const int touched =
                static_cast<int>(std::count_if(gaps.begin(), gaps.end(), [](float g) { return g <= 0; }));
            nearest += (nearest.empty() ? "" : ", ") + kind + " " + Fmt("%.2f", Median(gaps)) + " (" +
                       Percent(touched, static_cast<int>(gaps.size())) + "%)";
          }
      }
      for (auto& [cause, n] : row.back()->failCauses)
        failed += (failed.empty() ? "" : ", ") + cause + " " + std::to_string(n);
      out << "| " << level << " | " << ModeLabel(mode) << " | " << complete << " | " << breath << " | "
          << (nearest.empty() ? "-" : nearest) << " | " << (failed.empty() ? "-" : failed) << " |\n";
    }
  return out.str();
}

int Difficulty::RunFromCommandLine(const CliOptions& cli) {
  if (cli.difficultyPlayer == "planner") return PlannedDifficulty::RunFromCommandLine(cli);
  Options o;
  if (!report::CommonOptions(cli, o)) return 1;
  if (!cli.difficultyBends.empty()) o.amplitudes = cli.difficultyBends;
  if (cli.difficultyRoutes > 0) o.variants = cli.difficultyRoutes;
  report::KeepRunsInMemory();
  const std::vector<Cell> cells = Measure(o, [](const Cell& c) {
    std::fprintf(stderr, "level %d %s bend %.2g: %d of %d complete\n", c.level, ModeLabel(c.mode), c.amplitude,
                 c.completed, c.runs);
  });
  std::fputs(Format(o, cells).c_str(), stdout);
  for (const Cell& c : cells)
    if (c.amplitude == 0 && c.completed < c.runs) return 1;
  return 0;
}

}  // namespace tp
