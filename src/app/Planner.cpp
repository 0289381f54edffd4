#include "app/Planner.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <queue>
#include <sstream>

#include "app/App.h"
#include "app/Cli.h"
#include "app/DemoSolution.h"
#include "app/DifficultyCommon.h"
#include "hazards/AnimalsAnimationEvents.h"
#include "hazards/SharkMovement.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace tp {

namespace {

using report::Fmt;
using report::ModeLabel;
using report::Percent;
using report::Resample;

constexpr float kPi = 3.14159265358979f;
constexpr float kSwimSpeed = 2.0f;  // the path follower and the full stick
constexpr float kCell = 0.2f;       // the planning grid
constexpr float kTopY = -0.9f, kBottomY = -9.4f, kSideZ = 4.0f;
constexpr int kRows = static_cast<int>((kTopY - kBottomY) / kCell) + 1;
constexpr int kCols = static_cast<int>(2 * kSideZ / kCell) + 1;
constexpr float kBreathCap = 10;
constexpr float kReaction = 0.25f;  // seconds from seeing to moving the thumb
// How much of its own motion since then the player allows for when it steers: a part, so
// it overshoots the turns.
constexpr float kAnticipation = 0.5f;
constexpr float kStickStart = 1.4f;   // after the tap: the jump-in is over
constexpr float kBuffer = 0.7f;       // room kept beyond the clearance when there is room
constexpr float kStarWorth = 3.0f;    // seconds of swimming a star is worth going out of the way for
constexpr float kLoopRadius = 0.25f;  // circles drawn inside a bubble to breathe
constexpr float kLoopSeconds = 2 * kPi * kLoopRadius / kSwimSpeed;

float DistToSeg(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 d = b - a;
  const float l2 = glm::dot(d, d);
  const float t = l2 <= 0 ? 0.0f : std::clamp(glm::dot(p - a, d) / l2, 0.0f, 1.0f);
  return glm::length(p - (a + d * t));
}

Vec2 Plane(const Vec3& v) { return Vec2(v.y, v.z); }

Vec2 Cell(int r, int c) { return Vec2(kBottomY + r * kCell, -kSideZ + c * kCell); }

int CellOf(Vec2 p) {
  const int r = std::clamp(static_cast<int>(std::lround((p.x - kBottomY) / kCell)), 0, kRows - 1);
  const int c = std::clamp(static_cast<int>(std::lround((p.y + kSideZ) / kCell)), 0, kCols - 1);
  return r * kCols + c;
}

Vec2 Clamp(Vec2 p) { return Vec2(std::clamp(p.x, kBottomY, kTopY), std::clamp(p.y, -kSideZ, kSideZ)); }

std::vector<Planner::Seg> Volumes(const SceneObject& creature) {
  std::vector<Collider*> colliders;
  creature.GetComponentsInChildren(colliders);
  std::vector<Planner::Seg> out;
  for (Collider* c : colliders) {
    if (!c->isTrigger) continue;
    const WorldShape& s = c->Shape();
    if (s.kind == WorldShape::Kind::Capsule)
      out.push_back({Plane(s.a), Plane(s.b), s.radius});
    else
      out.push_back({Plane(s.center), Plane(s.center), std::max(s.half.y, s.half.z)});
  }
  return out;
}

const char* KindOf(const std::string& name) {
  if (name.find("Krake_") != std::string::npos) return "kraken";
  if (name.find("Puffe_") != std::string::npos) return "puffer fish";
  if (name.find("Octopus_") != std::string::npos) return "octopus";
  return "creature";
}

// One pass of corner cutting, the ends kept.
std::vector<Vec2> Chaikin(const std::vector<Vec2>& p) {
  if (p.size() < 3) return p;
  std::vector<Vec2> out{p.front()};
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    out.push_back(p[i] * 0.75f + p[i + 1] * 0.25f);
    out.push_back(p[i] * 0.25f + p[i + 1] * 0.75f);
  }
  out.push_back(p.back());
  return out;
}

}  // namespace

Planner::Planner(uint64_t seed, PlayMode mode) : seed_(seed), rng_(seed * 0x9e3779b97f4a7c15ull + 1), mode_(mode) {}

float Planner::Noise() {
  // splitmix64, uniform in [-1, 1)
  uint64_t z = (rng_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  return static_cast<float>(static_cast<double>(z >> 11) * 0x1.0p-53) * 2 - 1;
}

void Planner::Learn(const AutoplayReport& failed) {
  if (failed.completed) return;
  for (const std::string& kind : failed.captures) failures_[kind] = std::min(3, failures_[kind] + 1);
  const std::string cause = failed.failCause.substr(0, failed.failCause.find(' '));
  if (cause == "breath" && failed.captures.empty()) failures_["breath"] = std::min(3, failures_["breath"] + 1);
  if (cause == "shark") failures_["shark"] = std::min(3, failures_["shark"] + 1);
}

float Planner::Clearance(const std::string& kind) const {
  // The head meets the kraken, the puffer fish and the octopus; the body meets a shark.
  const float reach = kind == "shark" ? 0.32f : 0.55f;
  auto it = failures_.find(kind);
  return reach + 0.2f + 0.15f * static_cast<float>(it == failures_.end() ? 0 : it->second);
}

float Planner::Danger(Vec2 p, float& gap) const {
  float cost = 0;
  gap = std::numeric_limits<float>::infinity();
  for (const auto& [name, lane] : lanes_) {
    const float clear = Clearance(lane.kind);
    float d = std::numeric_limits<float>::infinity();
    for (const Seg& s : lane.seen) d = std::min(d, DistToSeg(p, s.a, s.b) - s.radius - clear);
    gap = std::min(gap, d);
    if (d < 0)
      cost += 40 - 80 * d;  // deeper in is dearer: through a pass, its middle
    else if (d < kBuffer)
      cost += 3 * (1 - d / kBuffer) * (1 - d / kBuffer);
  }
  return cost;
}

void Planner::ReadItems(SceneObject& level) {
  stars_.clear();
  bubbles_.clear();
  for (int i = 0; i < level.ChildCount(); ++i) {
    SceneObject* o = level.GetChild(i);
    if (!o || !o->ActiveInHierarchy()) continue;
    const std::string& n = o->Name();
    if (n.rfind("Star_", 0) == 0) {
      SceneObject* pickup = o->Find("StarParent");
      if (pickup && pickup->ActiveInHierarchy()) stars_.push_back({Plane(o->GetTransform().Position()), 0.4f});
    } else if (n == "BubbleSphere") {
      float r = 0.68f;
      if (const Collider* c = o->GetComponent<Collider>()) r = c->Shape().radius;
      bubbles_.push_back({Plane(o->GetTransform().Position()), r});
    } else if (n == "Chest") {
      chest_ = Plane(o->GetTransform().Position());
    }
  }
  if (SceneObject* land = level.Find("FirstJumpPath/JumpPoint_3")) landing_ = Plane(land->GetTransform().Position());
}

void Planner::See(const std::vector<std::pair<std::string, std::vector<Seg>>>& creatures,
                  const std::vector<Vec2>& stars, const std::vector<std::pair<Vec2, float>>& bubbles, Vec2 chest) {
  lanes_.clear();
  for (size_t i = 0; i < creatures.size(); ++i) {
    Lane& lane = lanes_[creatures[i].first + "_" + std::to_string(i)];
    lane.kind = creatures[i].first;
    lane.seen = creatures[i].second;
  }
  stars_.clear();
  for (Vec2 s : stars) stars_.push_back({s, 0.4f});
  bubbles_.clear();
  for (auto [at, r] : bubbles) bubbles_.push_back({at, r});
  chest_ = chest;
}

void Planner::Watch(SceneObject& level, double time) {
  if (&level != level_) {
    // A new try: the sea is seen afresh, what was learnt stays.
    level_ = &level;
    swimmer_.clear();
    stickLog_.clear();
    plan_.clear();
    tapAt_ = waitSince_ = -1;
    held_ = wasHeld_ = false;
    for (auto& [name, lane] : lanes_) lane.recent.clear();
  }
  std::vector<AnimalsAnimationEvents*> animals;
  level.GetComponentsInChildren(animals);
  std::vector<SharkMovement*> sharks;
  level.GetComponentsInChildren(sharks);
  auto see = [&](const SceneObject& o, const std::string& kind) {
    Lane& lane = lanes_[o.Name()];
    lane.kind = kind;
    lane.now = Volumes(o);
    lane.recent.emplace_back(time, lane.now);
    while (!lane.recent.empty() && lane.recent.front().first < time - 1.0) lane.recent.pop_front();
    for (const Seg& s : lane.now) {
      bool known = false;
      for (const Seg& k : lane.seen)
        if (glm::length(k.a - s.a) < 0.15f && glm::length(k.b - s.b) < 0.15f) {
          known = true;
          break;
        }
      if (!known) lane.seen.push_back(s);
    }
  };
  for (AnimalsAnimationEvents* a : animals) see(a->GetSceneObject(), KindOf(a->GetSceneObject().Name()));
  for (SharkMovement* s : sharks) see(s->GetSceneObject(), "shark");
  if (GamePlay* g = GamePlay::Instance()) {
    if (Transform* p = g->MyPlayer.Get()) swimmer_.push_back({time, Plane(p->Position())});
    while (swimmer_.size() > 2 && swimmer_.front().time < time - 2.0) swimmer_.pop_front();
    breath_ = g->Health;
    held_ = g->IsCaughtbyAnyAnimal || g->isCaughtByShark;
    caught_ = caught_ || held_;
    // Breathing in a bubble shows: the head is out of the water well below the surface.
    inBubble_ = !g->IsPlayerInWater && !swimmer_.empty() && swimmer_.back().at.x < -1.2f;
  }
}

Vec2 Planner::SeenSwimmer(double time) const {
  if (swimmer_.empty()) return landing_;
  for (auto it = swimmer_.rbegin(); it != swimmer_.rend(); ++it)
    if (it->time <= time) return it->at;
  return swimmer_.front().at;
}

std::vector<Vec2> Planner::Route(Vec2 from, float breath) const {
  // Cost of each grid cell: 1 plus the danger of being there.
  std::vector<float> extra(static_cast<size_t>(kRows * kCols));
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      float gap;
      extra[static_cast<size_t>(r) * kCols + static_cast<size_t>(c)] = Danger(Cell(r, c), gap);
    }
  // The places to go: the start, stars, bubbles (the head at the centre), the chest.
  struct Node {
    Vec2 at;
    int kind;  // 0 start, 1 star, 2 bubble, 3 chest
  };
  std::vector<Node> nodes{{from, 0}};
  for (const Item& s : stars_) nodes.push_back({s.at, 1});
  for (const Item& b : bubbles_) nodes.push_back({b.at - Vec2(0.2f, 0), 2});
  nodes.push_back({chest_, 3});
  const size_t n = nodes.size();
  // Dijkstra from every node but the chest over the grid, eight neighbours.
  struct Leg {
    float cost = std::numeric_limits<float>::infinity(), length = 0;
    std::vector<Vec2> pts;
  };
  std::vector<std::vector<Leg>> legs(n, std::vector<Leg>(n));
  const int total = kRows * kCols;
  for (size_t s = 0; s + 1 < n; ++s) {
    std::vector<float> cost(static_cast<size_t>(total), std::numeric_limits<float>::infinity()), len(cost.size(), 0);
    std::vector<int> parent(cost.size(), -1);
    using QE = std::pair<float, int>;
    std::priority_queue<QE, std::vector<QE>, std::greater<>> q;
    const int start = CellOf(nodes[s].at);
    cost[static_cast<size_t>(start)] = 0;
    q.push({0, start});
    while (!q.empty()) {
      auto [d, u] = q.top();
      q.pop();
      if (d > cost[static_cast<size_t>(u)]) continue;
      const int ur = u / kCols, uc = u % kCols;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          if (!dr && !dc) continue;
          const int vr = ur + dr, vc = uc + dc;
          if (vr < 0 || vr >= kRows || vc < 0 || vc >= kCols) continue;
          const int v = vr * kCols + vc;
          const float step = kCell * ((dr && dc) ? 1.41421f : 1.0f);
          const float w = step * (1 + 0.5f * (extra[static_cast<size_t>(u)] + extra[static_cast<size_t>(v)]));
          if (d + w < cost[static_cast<size_t>(v)]) {
            cost[static_cast<size_t>(v)] = d + w;
            len[static_cast<size_t>(v)] = len[static_cast<size_t>(u)] + step;
            parent[static_cast<size_t>(v)] = u;
            q.push({d + w, v});
          }
        }
    }
    for (size_t t = 1; t < n; ++t) {
      if (t == s) continue;
      const int goal = CellOf(nodes[t].at);
      Leg& leg = legs[s][t];
      leg.cost = cost[static_cast<size_t>(goal)];
      leg.length = len[static_cast<size_t>(goal)];
      std::vector<Vec2> back;
      for (int v = goal; v != -1 && v != start; v = parent[static_cast<size_t>(v)])
        back.push_back(Cell(v / kCols, v % kCols));
      back.push_back(nodes[s].at);
      std::reverse(back.begin(), back.end());
      back.back() = nodes[t].at;
      // Straight where the straight line is no more dangerous than the grid's way.
      std::vector<Vec2> pulled{back.front()};
      size_t i = 0;
      while (i + 1 < back.size()) {
        size_t best = i + 1;
        float worst = 0;
        for (size_t j = i + 1; j < back.size(); ++j) {
          float g;
          worst = std::max(worst, Danger(back[j], g));
          bool clear = true;
          const std::vector<Vec2> line = Resample({back[i], back[j]}, kCell * 0.5f);
          for (const Vec2& p : line)
            if (Danger(p, g) > worst + 0.05f) {
              clear = false;
              break;
            }
          if (clear) best = j;
        }
        pulled.push_back(back[best]);
        i = best;
      }
      leg.pts = pulled;
    }
  }
  // The order of stops: the least time (danger counted as time) for the stars taken, with
  // the breath never below the reserve; a bubble is breathed in until full.
  const float reserve = 1.5f + static_cast<float>(failures_.count("breath") ? failures_.at("breath") : 0);
  struct Best {
    float score = std::numeric_limits<float>::infinity();
    float lowest = -std::numeric_limits<float>::infinity();
    std::vector<size_t> order;
  } feasible, fallback;
  std::vector<size_t> order;
  std::vector<bool> used(n, false);
  std::function<void(size_t, float, float, float)> search = [&](size_t at, float air, float score, float lowest) {
    if (order.size() > 7) return;
    for (size_t t = 1; t < n; ++t) {
      if (used[t] || !std::isfinite(legs[at][t].cost)) continue;
      const float seconds = legs[at][t].length / kSwimSpeed * pace_;
      float left = air - seconds;
      const float low = std::min(lowest, left);
      float s = score + legs[at][t].cost / kSwimSpeed;
      order.push_back(t);
      if (nodes[t].kind == 3) {
        if (low >= reserve && s < feasible.score) feasible = {s, low, order};
        if (low > fallback.lowest || (low == fallback.lowest && s < fallback.score)) fallback = {s, low, order};
      } else if (left > 0) {
        used[t] = true;
        if (nodes[t].kind == 1) s -= kStarWorth;
        if (nodes[t].kind == 2) {
          s += std::max(0.0f, kBreathCap - 1 - left);
          left = kBreathCap;
        }
        search(t, left, s, low);
        used[t] = false;
      }
      order.pop_back();
    }
  };
  search(0, breath, 0, breath);
  const Best& pick = std::isfinite(feasible.score) ? feasible : fallback;
  std::vector<Vec2> route{from};
  size_t at = 0;
  for (size_t t : pick.order) {
    const Leg& leg = legs[at][t];
    route.insert(route.end(), leg.pts.begin() + 1, leg.pts.end());
    at = t;
  }
  if (pick.order.empty()) route.push_back(chest_);
  return route;
}

std::vector<Vec2> Planner::Hand(const std::vector<Vec2>& route, float breath, bool last) {
  // Circles in each bubble the route stops at, as long as it takes to fill up.
  std::vector<Vec2> drawn;
  for (size_t i = 0; i < route.size(); ++i) {
    if (i > 0) breath -= glm::length(route[i] - route[i - 1]) / kSwimSpeed;
    drawn.push_back(route[i]);
    if (i == 0 || i + 1 == route.size()) continue;
    for (const Item& b : bubbles_)
      if (glm::length(route[i] - (b.at - Vec2(0.2f, 0))) < 0.05f) {
        const float r = std::min(kLoopRadius, b.radius * 0.4f);
        const float seconds = std::max(1.0f, kBreathCap - 1 - breath);
        const int points = std::max(12, static_cast<int>(std::ceil(seconds * kSwimSpeed / (2 * kPi * r) * 12)));
        for (int k = 0; k <= points; ++k) {
          const float a = 2 * kPi * static_cast<float>(k) / 12;
          drawn.push_back(route[i] + Vec2(r * std::sin(a), r * std::cos(a)));
        }
        drawn.push_back(route[i]);
        breath = kBreathCap;
      }
  }
  drawn = Resample(Chaikin(Chaikin(drawn)), 0.1f);
  // A hand: slow drift off the line, a little tremor, and overshoot at both ends; both less
  // with each try.
  const float practice = std::pow(0.85f, static_cast<float>(std::max(0, tries_ - 1)));
  const float drift = 0.3f * practice, tremor = 0.06f * practice;
  float wave[2][2], phase[2][2];
  for (auto& axis : wave)
    for (float& w : axis) w = 4.0f + 2.5f * (Noise() + 1);
  for (auto& axis : phase)
    for (float& p : axis) p = kPi * (Noise() + 1);
  std::vector<float> at(drawn.size(), 0);
  for (size_t i = 1; i < drawn.size(); ++i) at[i] = at[i - 1] + glm::length(drawn[i] - drawn[i - 1]);
  const float length = at.empty() ? 0 : at.back();
  Vec2 shake(0, 0);
  std::vector<Vec2> out;
  for (size_t i = 0; i < drawn.size(); ++i) {
    const float ramp = std::clamp(std::min(at[i], length - at[i]) / 1.0f, 0.0f, 1.0f);
    Vec2 d(0, 0);
    for (int axis = 0; axis < 2; ++axis)
      for (int k = 0; k < 2; ++k) d[axis] += std::sin(2 * kPi * at[i] / wave[axis][k] + phase[axis][k]);
    shake = shake * 0.6f + Vec2(Noise(), Noise()) * (tremor * 0.4f);
    out.push_back(Clamp(drawn[i] + d * (drift / std::sqrt(2.0f) * ramp) + shake));
  }
  if (out.size() >= 2 && last) {
    out.front() += Vec2(Noise(), Noise()) * 0.12f * practice;
    const Vec2 end = out.back(), dir = glm::normalize(out.back() - out[out.size() - 2]);
    const float over = (0.15f + 0.2f * (Noise() + 1)) * practice;
    for (float s = 0.1f; s <= over; s += 0.1f) out.push_back(Clamp(end + dir * s));
  }
  // A finger draws about 12 units a second: a point each 0.2 units, a frame each.
  std::vector<Vec2> drawnPoints{out.front()};
  for (size_t i = 1; i < out.size(); ++i)
    if (glm::length(out[i] - drawnPoints.back()) >= 0.2f || i + 1 == out.size()) drawnPoints.push_back(out[i]);
  return drawnPoints;
}

void Planner::Plan(DemoSolution& demo, SceneObject& level, double time) {
  ++tries_;
  // How long a swim takes is judged by eye: a first try often thinks it quicker than it is;
  // a failed try for breath corrects that.
  pace_ = 0.95f + 0.15f * Noise() + 0.1f * static_cast<float>(failures_.count("breath") ? failures_.at("breath") : 0);
  if (&level != level_) Watch(level, time);
  ReadItems(level);
  const std::vector<Vec2> route = Route(landing_, kBreathCap);
  if (mode_ == PlayMode::Path) {
    pending_ = Pieces(route);
    DemoStroke stroke;
    stroke.StartTime = 0.2f + kReaction;
    for (const Vec2& p : Hand(pending_.front(), kBreathCap, pending_.size() == 1))
      stroke.Points.emplace_back(-5, p.x, p.y);
    pending_.erase(pending_.begin());
    demo.Strokes = {stroke};
    waitSince_ = -1;
    caught_ = false;
    return;
  }
  plan_ = Resample(route, 0.1f);
  progress_ = 0;
  demo.JoyStickInputs.clear();
}

std::vector<std::vector<Vec2>> Planner::Pieces(const std::vector<Vec2>& route) const {
  // Once caught, the way is drawn in pieces that stop short of each creature's lane, each
  // next piece drawn when the lane ahead is clear.
  int caught = 0;
  for (const auto& [kind, n] : failures_)
    if (kind != "breath") caught += n;
  if (caught == 0 || route.size() < 2) return {route};
  std::vector<std::vector<Vec2>> pieces{{route.front()}};
  bool inside = false;
  for (size_t i = 1; i < route.size(); ++i) {
    const std::vector<Vec2> fine = Resample({route[i - 1], route[i]}, 0.1f);
    for (size_t k = 1; k < fine.size(); ++k) {
      bool near = false;
      for (const auto& [name, lane] : lanes_)
        for (const Seg& seg : lane.seen)
          near = near || DistToSeg(fine[k], seg.a, seg.b) - seg.radius < (lane.kind == "shark" ? 0.32f : 0.55f) + 0.5f;
      if (near && !inside && pieces.back().size() > 4) {
        // Stop 0.3 before the lane.
        std::vector<Vec2>& piece = pieces.back();
        std::vector<Vec2> tail(piece.end() - 3, piece.end());
        piece.resize(piece.size() - 3);
        pieces.push_back({piece.back()});
        pieces.back().insert(pieces.back().end(), tail.begin(), tail.end());
      }
      inside = near;
      pieces.back().push_back(fine[k]);
    }
  }
  return pieces;
}

bool Planner::LaneClear(const std::vector<Vec2>& piece, double time) const {
  const double seen = time - kReaction;
  for (const auto& [name, lane] : lanes_) {
    const std::vector<Seg>* now = nullptr;
    const std::vector<Seg>* before = nullptr;
    for (const auto& [t, segs] : lane.recent) {
      if (t <= seen - 0.2) before = &segs;
      if (t <= seen) now = &segs;
    }
    if (!now) continue;
    auto nearest = [&](const std::vector<Seg>& segs) {
      float d = std::numeric_limits<float>::infinity();
      float along = 0;
      for (size_t i = 0; i < piece.size() && along < 2.5f; ++i) {
        if (i > 0) along += glm::length(piece[i] - piece[i - 1]);
        for (const Seg& s : segs) d = std::min(d, DistToSeg(piece[i], s.a, s.b) - s.radius);
      }
      return d;
    };
    const float clear = (lane.kind == "shark" ? 0.32f : 0.55f) + 0.2f;
    const float d = nearest(*now);
    const bool away = before && nearest(*before) < d;
    if (d < clear + 0.3f || (!away && d < clear + 1.2f)) return false;
  }
  return true;
}

bool Planner::DrawAgain(DemoStroke& stroke, double time) {
  if (mode_ != PlayMode::Path || tries_ == 0) return false;
  // A moment to see that the swimmer stopped, then the next piece or a new way from there.
  if (waitSince_ < 0) waitSince_ = time;
  if (time - waitSince_ < 0.5 || held_) return false;
  if (level_) ReadItems(*level_);
  const Vec2 from = SeenSwimmer(time);
  if (caught_ || pending_.empty()) {
    pending_ = Pieces(Route(from, static_cast<float>(breath_)));
    caught_ = false;
  } else if (!LaneClear(pending_.front(), time) && time - waitSince_ < 3.5 && breath_ > 3) {
    return false;
  }
  waitSince_ = -1;
  std::vector<Vec2> piece = pending_.front();
  pending_.erase(pending_.begin());
  piece.front() = from;
  stroke.StartTime = 0;
  stroke.Points.clear();
  for (const Vec2& p : Hand(piece, static_cast<float>(breath_), pending_.empty()))
    stroke.Points.emplace_back(-5, p.x, p.y);
  return true;
}

Vec2 Planner::Steer(double time) {
  if (tapAt_ < 0) tapAt_ = time;
  auto idle = [&] {
    stickLog_.emplace_back(time, Vec2(0, 0));
    return Vec2(0, 0);
  };
  if (time - tapAt_ < kStickStart + kReaction || plan_.empty()) return idle();
  if (held_) {
    wasHeld_ = true;
    return idle();
  }
  // Where the swimmer is now, as the player judges it: seen a reaction time ago, moved on by
  // the stick held since.
  const double seenAt = time - kReaction;
  Vec2 at = SeenSwimmer(seenAt);
  for (const auto& [t, stick] : stickLog_)
    if (t > seenAt) at += Vec2(stick.y, -stick.x) * (kAnticipation * kSwimSpeed / 60.0f);
  while (!stickLog_.empty() && stickLog_.front().first < seenAt - 1) stickLog_.erase(stickLog_.begin());
  // Find the plan again after a capture or a push.
  size_t nearest = progress_;
  float best = std::numeric_limits<float>::infinity();
  for (size_t i = progress_; i < plan_.size() && i < progress_ + 8; ++i)
    if (float d = glm::length(plan_[i] - at); d < best) best = d, nearest = i;
  if (wasHeld_ || best > 1.0f) {
    if (level_) ReadItems(*level_);
    plan_ = Resample(Route(SeenSwimmer(seenAt), static_cast<float>(breath_)), 0.1f);
    progress_ = 0;
    wasHeld_ = false;
    return idle();
  }
  progress_ = nearest;
  // In a bubble: stay, the head at its middle, until the breath is full.
  // A first try leaves a bubble once the breath feels enough; running out teaches to fill up.
  const float fill = failures_.count("breath") ? kBreathCap : 7;
  if (inBubble_ && static_cast<float>(breath_) < fill) {
    if (bubbleSince_ < 0) bubbleSince_ = time;
    const Item* nearestBubble = nullptr;
    for (const Item& b : bubbles_)
      if (!nearestBubble || glm::length(at - b.at) < glm::length(at - nearestBubble->at)) nearestBubble = &b;
    if (nearestBubble && time - bubbleSince_ < 12) {
      const Vec2 to = nearestBubble->at - Vec2(0.2f, 0) - at;
      const float d = glm::length(to);
      if (d < 0.08f) return idle();
      const Vec2 dir = to / d * std::min(0.6f, d);
      const Vec2 stick(-dir.y, dir.x);
      stickLog_.emplace_back(time, stick);
      return stick;
    }
  } else {
    bubbleSince_ = -1;
  }
  // A creature where the way goes in the next stretch, as seen a reaction time ago: wait
  // for it to pass, while there is breath to wait.
  bool blocked = false;
  for (const auto& [name, lane] : lanes_) {
    const std::vector<Seg>* view = nullptr;
    for (const auto& [t, segs] : lane.recent)
      if (t <= seenAt) view = &segs;
    // Waiting for a creature to pass is learnt from being caught by its kind.
    if (!view || !failures_.count(lane.kind)) continue;
    const float clear = Clearance(lane.kind) - 0.1f;
    for (size_t i = progress_; i < plan_.size() && i < progress_ + 10 && !blocked; ++i)
      for (const Seg& s : *view)
        if (DistToSeg(plan_[i], s.a, s.b) - s.radius < clear) blocked = true;
  }
  if (blocked && breath_ > 3) {
    if (waitSince_ < 0) waitSince_ = time;
    if (time - waitSince_ < 4) return idle();
  } else {
    waitSince_ = -1;
  }
  size_t target = progress_;
  for (float ahead = 0; target + 1 < plan_.size() && ahead < 0.5f; ++target)
    ahead += glm::length(plan_[target + 1] - plan_[target]);
  Vec2 d = plan_[target] - at;
  const float dist = glm::length(d);
  if (dist < 0.05f) return idle();
  // The thumb wavers a little around the way it means.
  const float practice = std::pow(0.85f, static_cast<float>(std::max(0, tries_ - 1)));
  if (std::abs(wobble_ - wobbleTarget_) < 0.02f) wobbleTarget_ = 0.3f * practice * Noise();
  wobble_ += (wobbleTarget_ - wobble_) * 0.08f;
  d /= dist;
  const Vec2 turned(d.x * std::cos(wobble_) - d.y * std::sin(wobble_),
                    d.x * std::sin(wobble_) + d.y * std::cos(wobble_));
  const float push = target + 1 >= plan_.size() ? std::min(1.0f, dist / 0.3f + 0.3f) : 1.0f;
  const Vec2 stick(-turned.y * push, turned.x * push);
  stickLog_.emplace_back(time, stick);
  return stick;
}

// --- the measure -----------------------------------------------------------------------

namespace {

// Runs that never completed count as more than ten tries.
std::string MedianTries(std::vector<int> tries) {
  if (tries.empty()) return "-";
  for (int& t : tries)
    if (t == 0) t = PlannedDifficulty::kMaxTries + 1;
  std::sort(tries.begin(), tries.end());
  const int m = tries[(tries.size() - 1) / 2];
  return m > PlannedDifficulty::kMaxTries ? std::string(">10") : std::to_string(m);
}

int Within(const std::vector<int>& tries, int n) {
  return static_cast<int>(std::count_if(tries.begin(), tries.end(), [n](int t) { return t > 0 && t <= n; }));
}

std::string MeanStars(const std::vector<int>& stars) {
  if (stars.empty()) return "-";
  double sum = 0;
  for (int s : stars) sum += s;
  return Fmt("%.1f", sum / static_cast<double>(stars.size()));
}

}  // namespace

std::vector<PlannedDifficulty::Cell> PlannedDifficulty::Measure(const Options& options,
                                                                const std::function<void(const Cell&)>& progress) {
  const std::vector<int> levels = report::MeasuredLevels(options.levels, options.assetsRoot);
  const std::vector<PlayMode> modes = report::MeasuredModes(options.modes);
  std::vector<Cell> cells;
  for (int level : levels)
    for (PlayMode mode : modes) {
      Cell cell;
      cell.level = level;
      cell.mode = mode;
      for (int r = 0; r < options.runs; ++r) {
        const uint64_t id = options.seed * 1000003ull + static_cast<uint64_t>(level) * 7919ull +
                            static_cast<uint64_t>(mode) * 104729ull + static_cast<uint64_t>(r) * 31ull;
        Planner planner(id, mode);
        int done = 0;
        for (int t = 1; t <= kMaxTries && !done; ++t) {
          Autoplay::Run run;
          run.assetsRoot = options.assetsRoot;
          run.level = level;
          run.mode = mode;
          run.seed = id * 13 + static_cast<uint64_t>(t);
          run.player = &planner;
          const AutoplayReport report = Autoplay::RunHeadless(run);
          if (report.completed) {
            done = t;
            cell.stars.push_back(report.stars);
            if (t == 1) ++cell.firstTry;
          } else {
            if (t == 1) {
              std::string cause = report.failCause.substr(0, report.failCause.find(" ("));
              if (cause == "breath" && !report.captures.empty()) cause += " after " + report.captures.back();
              cell.firstFailures[cause] += 1;
            }
            planner.Learn(report);
          }
        }
        ++cell.runs;
        cell.tries.push_back(done);
      }
      cells.push_back(cell);
      if (progress) progress(cell);
    }
  return cells;
}

std::string PlannedDifficulty::Format(const Options& options, const std::vector<Cell>& cells) {
  std::ostringstream out;
  std::vector<int> levels;
  for (const Cell& c : cells)
    if (std::find(levels.begin(), levels.end(), c.level) == levels.end()) levels.push_back(c.level);
  out << "Planner runs that complete, all asked modes together; " << options.runs
      << " planners per level and mode, each trying up to " << kMaxTries << " times, seed " << options.seed
      << ".\n\n| level | first try % | within 5 tries % | median tries | stars |\n|---|---|---|---|---|\n";
  for (int level : levels) {
    int runs = 0, first = 0;
    std::vector<int> tries, stars;
    for (const Cell& c : cells)
      if (c.level == level) {
        runs += c.runs;
        first += c.firstTry;
        tries.insert(tries.end(), c.tries.begin(), c.tries.end());
        stars.insert(stars.end(), c.stars.begin(), c.stars.end());
      }
    out << "| " << level << " | " << Percent(first, runs) << " | " << Percent(Within(tries, 5), runs) << " | "
        << MedianTries(tries) << " | " << MeanStars(stars) << " |\n";
  }
  out << "\nPer mode. Stars: the mean of the try that completed. Failed: why first tries failed.\n\n"
         "| level | mode | first try % | within 5 tries % | median tries | stars | failed |\n"
         "|---|---|---|---|---|---|---|\n";
  for (int level : levels)
    for (const Cell& c : cells) {
      if (c.level != level) continue;
      std::string failed;
      for (const auto& [cause, k] : c.firstFailures)
        failed += (failed.empty() ? "" : ", ") + cause + " " + std::to_string(k);
      out << "| " << level << " | " << ModeLabel(c.mode) << " | " << Percent(c.firstTry, c.runs) << " | "
          << Percent(Within(c.tries, 5), c.runs) << " | " << MedianTries(c.tries) << " | " << MeanStars(c.stars)
          << " | " << (failed.empty() ? "-" : failed) << " |\n";
    }
  return out.str();
}

int PlannedDifficulty::RunFromCommandLine(const CliOptions& cli) {
  Options o;
  if (!report::CommonOptions(cli, o)) return 1;
  if (cli.difficultyRoutes > 0) o.runs = cli.difficultyRoutes;
  report::KeepRunsInMemory();
  const std::vector<Cell> cells = Measure(o, [](const Cell& c) {
    std::fprintf(stderr, "level %d %s: %d of %d at the first try\n", c.level, ModeLabel(c.mode), c.firstTry, c.runs);
  });
  std::fputs(Format(o, cells).c_str(), stdout);
  return 0;
}

}  // namespace tp
