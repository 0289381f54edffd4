#include "app/Autoplay.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "app/App.h"
#include "app/Cli.h"
#include "app/DemoSolution.h"
#include "app/Registration.h"
#include "app/StopSignal.h"
#include "app/Validate.h"
#include "hazards/AnimalsAnimationEvents.h"
#include "session/HeadInWaterDetecter.h"
#include "hazards/SharkMovement.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/device/DataFolderLock.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/core/InputState.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "profile/UserProfile.h"
#include "session/WayPointManager.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/ScreenContainer.h"
#ifdef TIDEPATH_HAS_SDL
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#endif

namespace tp {

namespace {

constexpr int kFinger = 7;              // a finger id no mouse or real touch uses
constexpr float kSampleSpacing = 0.2f;  // world units per frame of drawing; above the 0.1 threshold
constexpr double kBootSeconds = 0.3;    // the session spawns 0.1 s after it wakes
constexpr double kStartLimit = 15;      // loading cover and the longest camera intro fit well inside
constexpr double kPayLimit = 6;         // the level-complete screen's coins land within this

const char* ModeName(const GamePlay& g) {
  if (!g.IsUseJoyStick) return "path";
  return g.IsObjectOutSideWater ? "joystick-inwater" : "joystick";
}

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
  char buf[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return buf;
}

// The difficulty table's creature kinds, by the level files' contact names (the event log
// takes its kinds from the capture events instead).
const char* KindOfName(const std::string& name) {
  if (name.find("Krake_") != std::string::npos) return "kraken";
  if (name.find("Puffe_") != std::string::npos) return "puffer fish";
  if (name.find("Octopus_") != std::string::npos) return "octopus";
  return "creature";
}

// Gap between two volumes' capsule cores less their radii (spheres are capsules); boxes
// count by their centre.
float Gap(const WorldShape& s, const WorldShape& t) {
  auto core = [](const WorldShape& w, Vec3& a, Vec3& b, float& r) {
    if (w.kind == WorldShape::Kind::Capsule) {
      a = w.a, b = w.b, r = w.radius;
    } else {
      a = b = w.center, r = 0;
    }
  };
  Vec3 a1, b1, a2, b2, c1, c2;
  float r1, r2;
  core(s, a1, b1, r1);
  core(t, a2, b2, r2);
  return std::sqrt(geom::SegmentSegmentDistSq(a1, b1, a2, b2, c1, c2)) - r1 - r2;
}

// The nearest gap between `from` and any trigger volume on `creature` or below it.
float NearestGap(const Collider& from, const SceneObject& creature) {
  static std::vector<Collider*> volumes;  // kept: the driver looks every frame
  volumes.clear();
  creature.GetComponentsInChildren(volumes);
  float best = std::numeric_limits<float>::infinity();
  for (Collider* c : volumes)
    if (c->isTrigger) best = std::min(best, Gap(from.Shape(), c->Shape()));
  return best;
}

struct Hasher {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
  void Vec(const Vec3& v) {
    float f[3] = {v.x, v.y, v.z};
    Bytes(f, sizeof f);
  }
};

}  // namespace

Autoplay::Autoplay(Engine& engine, int level) : engine_(engine), level_(level) {
  bootAt_ = engine.GameTime();
  previousInput_ = engine.Systems().collectInput;
  engine.Systems().collectInput = [this](InputState& s) {
    if (previousInput_) previousInput_(s);
    Inject(s);
  };
  ListenAll(true);
}

Autoplay::~Autoplay() {
  ListenAll(false);
  engine_.Systems().collectInput = previousInput_;
}

template <class... A>
void Autoplay::Listen(Event<A...>& event, void (Autoplay::*method)(A...), bool on) {
  if (on)
    event.Subscribe(this, method);
  else
    event.Unsubscribe(this, method);
}

void Autoplay::ListenAll(bool on) {
  Listen(GameEvents::LevelSpawned, &Autoplay::OnLevelSpawned, on);
  Listen(GameEvents::LevelStarted, &Autoplay::OnLevelStarted, on);
  Listen(GameEvents::PathDrawn, &Autoplay::OnPathDrawn, on);
  Listen(GameEvents::StarCollected, &Autoplay::OnStarCollected, on);
  Listen(GameEvents::BubbleEntered, &Autoplay::OnBubbleEntered, on);
  Listen(GameEvents::BubbleLeft, &Autoplay::OnBubbleLeft, on);
  Listen(GameEvents::SurfaceCrossed, &Autoplay::OnSurfaceCrossed, on);
  Listen(GameEvents::BreathChanged, &Autoplay::OnBreathChanged, on);
  Listen(GameEvents::CaptureBegun, &Autoplay::OnCaptureBegun, on);
  Listen(GameEvents::CaptureEnded, &Autoplay::OnCaptureEnded, on);
  Listen(GameEvents::TreasureReached, &Autoplay::OnTreasureReached, on);
  Listen(GameEvents::LevelCompleted, &Autoplay::OnLevelCompleted, on);
  Listen(GameEvents::LevelFailed, &Autoplay::OnLevelFailed, on);
  Listen(GameEvents::ScreenShown, &Autoplay::OnScreenShown, on);
}

void Autoplay::Line(const std::string& text) {
  const double t = playAt_ < 0 ? 0 : engine_.GameTime() - playAt_;
  std::string line = Format("[%7.2fs] ", t) + text;
  report_.lines.push_back(line);
  if (onLine) onLine(line);
}

void Autoplay::Finish(bool completed, const std::string& cause) {
  if (phase_ == Phase::Done) return;
  // A level played but not kept is no success: the player would lose it.
  if (UserProfile* p = UserProfile::Instance(); completed && p)
    if (std::string problem = p->ProgressProblem(); !problem.empty())
      return Finish(false, "the progress could not be saved: " + problem);
  report_.completed = completed;
  report_.failCause = cause;
  report_.stateHash = HashState(engine_);
  if (completed)
    Line(Format("complete: %s, %d star(s), %d coins", levelName_.c_str(), report_.stars, report_.coins));
  else
    Line("fail: " + cause);
  phase_ = Phase::Done;
}

double Autoplay::PlayTime() const { return playAt_ < 0 ? 0 : engine_.GameTime() - playAt_; }

bool Autoplay::FollowerIdle() const {
  GamePlay* g = GamePlay::Instance();
  Transform* player = g ? g->MyPlayer.Get() : nullptr;
  WayPointManager* f = player ? player->GetSceneObject().GetComponent<WayPointManager>() : nullptr;
  return f && f->pathCounter >= static_cast<int>(f->WayPaths.size());
}

void Autoplay::PlanStroke(size_t index) {
  // Resampled so that every frame of the drag adds one point the game accepts.
  samples_.clear();
  const std::vector<Vec3>& pts = demo_->Strokes[index].Points;
  auto onPlane = [](Vec3 p) { return Vec3(-5, p.y, p.z); };
  samples_.push_back(onPlane(pts.front()));
  for (size_t i = 1; i < pts.size(); ++i) {
    const Vec3 a = samples_.back(), b = onPlane(pts[i]);
    const float len = glm::length(b - a);
    const int steps = std::max(1, static_cast<int>(std::ceil(len / kSampleSpacing)));
    for (int s = 1; s <= steps; ++s) samples_.push_back(a + (b - a) * (static_cast<float>(s) / steps));
  }
  sampleAt_ = 0;
}

void Autoplay::Inject(InputState& state) {
  if (phase_ != Phase::Playing || !demo_) return;
  GamePlay* g = GamePlay::Instance();
  Camera* cam = g ? g->MainCamera_GamePlay.Get() : nullptr;
  if (!cam) return;
  auto touch = [&](const Vec3& world, TouchPhase phase) {
    const Vec3 p = cam->WorldToScreenPoint(world);
    state.touches.push_back({kFinger, Vec2(p.x, p.y), phase});
  };

  if (!g->IsUseJoyStick) {
    if (fingerDown_) {
      if (liftNext_) {
        touch(samples_.back(), TouchPhase::Ended);
        fingerDown_ = liftNext_ = false;
        ++nextStroke_;
      } else {
        ++sampleAt_;
        touch(samples_[sampleAt_], TouchPhase::Moved);
        liftNext_ = sampleAt_ + 1 >= samples_.size();
      }
      return;
    }
    if (player && nextStroke_ >= demo_->Strokes.size() && FollowerIdle() && !held_) {
      DemoStroke again;
      if (player->DrawAgain(again, engine_.GameTime())) demo_->Strokes.push_back(again);
    }
    if (nextStroke_ >= demo_->Strokes.size() || PlayTime() < demo_->Strokes[nextStroke_].StartTime) return;
    // A stroke waits for the character to finish the path it has and for any capture to end.
    if ((nextStroke_ > 0 && !FollowerIdle()) || held_) return;
    if (demo_->Strokes[nextStroke_].Points.empty()) {
      ++nextStroke_;
      return;
    }
    PlanStroke(nextStroke_);
    touch(samples_.front(), TouchPhase::Began);
    fingerDown_ = true;
    liftNext_ = samples_.size() == 1;
    return;
  }

  if (!tapped_) {
    touch(demo_->TapPoint, TouchPhase::Began);
    tapped_ = liftNext_ = true;
    tapAt_ = engine_.GameTime();
    return;
  }
  if (liftNext_) {
    touch(demo_->TapPoint, TouchPhase::Ended);
    liftNext_ = false;
  }
  const double t = engine_.GameTime() - tapAt_;
  if (player) {
    const Vec2 stick = player->Steer(engine_.GameTime());
    state.horizontal = stick.x;
    state.vertical = stick.y;
    return;
  }
  const DemoJoyStickInput* held = nullptr;
  for (const DemoJoyStickInput& in : demo_->JoyStickInputs)
    if (in.Time <= t + 1e-6) held = &in;
  state.horizontal = held ? held->Horizontal : 0;
  state.vertical = held ? held->Vertical : 0;
}

void Autoplay::OnLevelSpawned(int, const std::string& name) { spawnedName_ = name; }

void Autoplay::OnLevelStarted() {
  if (phase_ != Phase::Starting) return;
  GamePlay* g = GamePlay::Instance();
  playAt_ = engine_.GameTime();
  breath_ = g ? g->Health : 0;
  if (SceneObject* level = g ? g->currentLevelObject.Get() : nullptr) {
    FindCreatures(*level);
    if (player && demo_) player->Plan(*demo_, *level, playAt_);
  }
  Line(Format("level start: %s (%s), breath %d", levelName_.c_str(), g ? ModeName(*g) : "?", breath_));
  phase_ = Phase::Playing;
}

void Autoplay::OnPathDrawn(int points) {
  if (phase_ == Phase::Playing) Line(Format("path: %d point(s) drawn", points));
}

void Autoplay::OnStarCollected(int stars) {
  if (phase_ == Phase::Playing) Line(Format("star: %d", stars));
}

void Autoplay::OnBubbleEntered(const Vec3& at) {
  if (phase_ == Phase::Playing) Line(Format("bubble: in at (%.1f, %.1f), breath %d", at.y, at.z, breath_));
}

void Autoplay::OnBubbleLeft(const Vec3& at) {
  if (phase_ == Phase::Playing) Line(Format("bubble: out at (%.1f, %.1f), breath %d", at.y, at.z, breath_));
}

void Autoplay::OnSurfaceCrossed(bool inWater) {
  if (phase_ == Phase::Playing) Line(inWater ? "surface: under water" : "surface: above water");
}

void Autoplay::OnBreathChanged(int breath, int total) {
  breath_ = breath;
  if (phase_ == Phase::Playing) Line(Format("breath: %d/%d", breath, total));
}

void Autoplay::OnCaptureBegun(CreatureKind kind, const std::string& creature) {
  held_ = true;
  if (phase_ == Phase::Playing || phase_ == Phase::Finishing) {
    report_.captures.emplace_back(NameOf(kind));
    Line("capture: " + creature + " (" + NameOf(kind) + ")");
  }
}

void Autoplay::OnCaptureEnded(CreatureKind kind) {
  held_ = false;
  if (phase_ == Phase::Playing) Line(std::string("released: ") + NameOf(kind));
}

void Autoplay::OnTreasureReached(int stars) {
  if (phase_ != Phase::Playing) return;
  report_.stars = stars;
  report_.breathAtTreasure = breath_;
  Line(Format("treasure: %d star(s), breath %d", stars, breath_));
  phase_ = Phase::Finishing;
  phaseAt_ = engine_.GameTime();
}

void Autoplay::OnLevelCompleted(int stars) {
  if (phase_ != Phase::Finishing) return;
  report_.stars = stars;
  phase_ = Phase::Paying;
  phaseAt_ = engine_.GameTime();
}

void Autoplay::OnLevelFailed(FailCause cause) {
  if (phase_ == Phase::Playing || phase_ == Phase::Finishing) Finish(false, NameOf(cause));
}

void Autoplay::OnScreenShown(ScreenKind screen) {
  if (phase_ == Phase::Playing || phase_ == Phase::Finishing || phase_ == Phase::Paying)
    Line(std::string("screen: ") + NameOf(screen));
}

bool Autoplay::Observe() {
  if (phase_ == Phase::Done) return false;
  GamePlay* g = GamePlay::Instance();
  UserProfile* p = UserProfile::Instance();
  const double now = engine_.GameTime();
  if (player && demo_ && g && (phase_ == Phase::Starting || phase_ == Phase::Playing))
    if (SceneObject* level = g->currentLevelObject.Get()) player->Watch(*level, now);
  switch (phase_) {
    case Phase::Boot: {
      if (!g || !p) {
        Finish(false, "the main scene has no GamePlay or UserProfile");
        break;
      }
      if (std::string problem = p->ProgressProblem(); !problem.empty()) {
        Finish(false, "the profile cannot keep progress: " + problem);
        break;
      }
      // A profile of its own (a fresh data folder) is brought up to the level, so the run sees
      // what a player at that level sees: its level label and its analytics events.
      if (advanceProfile && !advanced_) {
        advanced_ = true;
        for (int last = -1; UserProfile::UserCurrentLevel() < level_ && level_ <= p->TotalLevels &&
                            UserProfile::UserCurrentLevel() != last;) {
          last = UserProfile::UserCurrentLevel();
          p->UpdateCurrentLevel();
        }
      }
      // Kept until the session spawns, whatever the profile loaded.
      p->ActualLevelToLoad = level_;
      if (now - bootAt_ < kBootSeconds) break;
      SceneObject* level = g->currentLevelObject.Get();
      levelName_ = "Level_" + std::to_string(level_);
      if (g->IsUseJoyStick) levelName_ += g->IsObjectOutSideWater ? "_JoyStick_InWater" : "_JoyStick";
      if (!level || spawnedName_ != levelName_) {
        Finish(false, "LevelPrefab/" + levelName_ + " was not spawned (see the errors above)");
        break;
      }
      demo_ = level->GetComponent<DemoSolution>();
      if (!demo_) {
        Finish(false, "LevelPrefab/" + levelName_ + " has no DemoSolution");
        break;
      }
      // A solution that cannot be played in its time is the level's fault, said as such.
      if (std::string problem = Validate::DemoProblem(*demo_, Validate::VariantOf(levelName_)); !problem.empty()) {
        Finish(false, "LevelPrefab/" + levelName_ + ": " + problem);
        break;
      }
      if (editSolution) editSolution(*demo_);
      coinsAtStart_ = UserProfile::CoinBalance();
      if (ScreenContainer* sc = ScreenContainer::Instance()) {
        sc->OnStartButtonPressed();
      } else {
        g->ApplyLevelStartReset();
        g->StartCameraAnimation();
      }
      phase_ = Phase::Starting;
      phaseAt_ = now;
      break;
    }
    case Phase::Starting:
      if (now - phaseAt_ > kStartLimit) Finish(false, "play never started after the start button");
      break;
    case Phase::Playing:
      if (p && p->IsGameStart) WatchApproaches();
      if (PlayTime() > demo_->TimeLimit)
        Finish(false, Format("time limit (%.0f s of play without reaching the treasure)", demo_->TimeLimit));
      break;
    case Phase::Finishing:
      if (now - phaseAt_ > 15) Finish(false, "the finish never reached a result screen");
      break;
    case Phase::Paying: {
      report_.coins = UserProfile::CoinBalance() - coinsAtStart_;
      const int award = LevelCompleteScreen::AwardForTemplate(level_);
      if (report_.coins >= award || now - phaseAt_ > kPayLimit) Finish(true, "");
      break;
    }
    case Phase::Done:
      break;
  }
  return phase_ != Phase::Done;
}

void Autoplay::FindCreatures(SceneObject& level) {
  creatures_.clear();
  report_.approaches.clear();
  std::vector<AnimalsAnimationEvents*> animals;
  level.GetComponentsInChildren(animals, true);
  for (AnimalsAnimationEvents* a : animals) {
    const std::string& n = a->GetSceneObject().Name();
    creatures_.push_back({Handle<SceneObject>(&a->GetSceneObject()), false});
    report_.approaches.push_back({n, KindOfName(n), std::numeric_limits<float>::infinity()});
  }
  std::vector<SharkMovement*> sharks;
  level.GetComponentsInChildren(sharks, true);
  for (SharkMovement* s : sharks) {
    creatures_.push_back({Handle<SceneObject>(&s->GetSceneObject()), true});
    report_.approaches.push_back({s->GetSceneObject().Name(), "shark", std::numeric_limits<float>::infinity()});
  }
}

void Autoplay::WatchApproaches() {
  GamePlay* g = GamePlay::Instance();
  SceneObject* player = g && g->MyPlayer.Get() ? &g->MyPlayer.Get()->GetSceneObject() : nullptr;
  if (!player) return;
  const Collider* body = player->GetComponent<Collider>();
  const HeadInWaterDetecter* head = player->GetComponentInChildren<HeadInWaterDetecter>(true);
  const Collider* headVolume = head ? head->GetSceneObject().GetComponent<Collider>() : nullptr;
  for (size_t i = 0; i < creatures_.size(); ++i) {
    const SceneObject* c = creatures_[i].creature.Get();
    const Collider* from = creatures_[i].byBody ? body : headVolume;
    if (!c || !from || !c->ActiveInHierarchy()) continue;
    report_.approaches[i].gap = std::min(report_.approaches[i].gap, NearestGap(*from, *c));
  }
}

uint64_t Autoplay::HashState(Engine& engine) {
  Hasher h;
  (void)engine;
  GamePlay* g = GamePlay::Instance();
  UserProfile* p = UserProfile::Instance();
  h.Int(UserProfile::CoinBalance());
  h.Int(p ? p->IsGameStart : -1);
  if (!g) return h.h;
  h.Int(g->CollectedStar);
  h.Int(g->Health);
  h.Int(g->isCaughtByShark);
  h.Int(g->IsCaughtbyAnyAnimal);
  h.Int(g->CaughtByOctopus);
  h.Int(g->IsPlayerInWater);
  h.Int(g->isJumpCompleted);
  if (Transform* player = g->MyPlayer.Get()) h.Vec(player->Position());
  SceneObject* level = g->currentLevelObject.Get();
  if (!level) return h.h;
  if (SceneObject* marker = level->Find("JoyStickCube")) h.Vec(marker->GetTransform().Position());
  std::vector<AnimalsAnimationEvents*> animals;
  level->GetComponentsInChildren(animals, true);
  for (AnimalsAnimationEvents* a : animals) h.Vec(a->GetTransform().Position());
  std::vector<SharkMovement*> sharks;
  level->GetComponentsInChildren(sharks, true);
  for (SharkMovement* s : sharks) h.Vec(s->GetTransform().Position());
  return h.h;
}

AutoplayReport Autoplay::RunHeadless(const Run& run) {
  UserProfile::ResetClassMembers();
  GamePlay::ModeOverride = run.mode;
  Random::Seed(run.seed);
  AutoplayReport report;
  {
    Engine engine{std::make_shared<AssetDatabase>()};
    HeadlessOptions ho;
    ho.dataDir = run.dataDir;
    HeadlessPlatform platform(engine, ho);
    engine.Assets().SetRoot(run.assetsRoot);
    RegisterAllTypes();
    Result<SceneObject*> scene = Prefabs::Instantiate("Scenes/Main");
    if (!scene) {
      report.failCause = scene.ErrorMessage();
      report.lines.push_back("fail: " + report.failCause);
      if (run.onLine) run.onLine(report.lines.back());
    } else {
      Autoplay play(engine, run.level);
      play.advanceProfile = run.dataDir.empty();
      play.editSolution = run.editSolution;
      play.onLine = run.onLine;
      play.player = run.player;
      do platform.Step();
      while (play.Observe() && !StopSignal::Requested());
      report = play.Report();
    }
    engine.DestroyAllImmediate();
  }
  GamePlay::ModeOverride.reset();
  return report;
}

}  // namespace tp

namespace tp {

namespace {
PlayMode ModeFromOption(const std::string& mode) {
  if (mode == "joystick") return PlayMode::JoyStick;
  if (mode == "joystick-inwater") return PlayMode::JoyStickInWater;
  return PlayMode::Path;
}

void PrintLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

#ifdef TIDEPATH_HAS_SDL
// A folder of its own under the system's temporary folder, removed afterwards.
struct TempFolder {
  std::string path;
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tidepath-autoplay-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) path = tmpl;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// In a window at the normal pace, one fixed step per frame so the run matches the headless one.
int RunWindowed(const CliOptions& options, int level, const std::string& root) {
  if (std::string why = SdlBackend::NoDisplayReason(); !why.empty()) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 3;
  }
  UserProfile::ResetClassMembers();
  GamePlay::ModeOverride = ModeFromOption(options.mode);
  int exitCode = 1;
  TempFolder tempDir;
  if (options.dataDir.empty() && tempDir.path.empty()) {
    std::fprintf(stderr, "tidepath: cannot make a temporary data folder for the autoplay\n");
    return 1;
  }
  {
    Engine engine{std::make_shared<AssetDatabase>()};
    SdlBackendOptions bo;
    bo.window.gles = options.gles;
    bo.window.width = options.width > 0 ? options.width : 540;
    bo.window.height = options.height > 0 ? options.height : 960;
    bo.fixedStep = 1.0f / 60.0f;
    bo.pauseOnFocusLoss = false;
    // --bench-frames: time the work, not the display.
    const bool bench = options.benchFrames > 0;
    if (bench) bo.window.vsync = bo.limitFrameRate = false;
    // Never the player's own progress: an autoplay pays the level's coins.
    bo.dataDir = options.dataDir.empty() ? tempDir.path : options.dataDir;
    bo.joystickStick = options.mode != "path";
    SdlBackend backend(engine, bo);
    if (Status s = backend.Open(); !s) {
      std::fprintf(stderr, "%s\n", s.ErrorMessage().c_str());
      return 3;
    }
    engine.Assets().SetRoot(root);
    RegisterAllTypes();
    Result<SceneObject*> scene = Prefabs::Instantiate("Scenes/Main");
    if (!scene) {
      std::fprintf(stderr, "tidepath: %s\n", scene.ErrorMessage().c_str());
      return 1;
    }
    Autoplay play(engine, level);
    play.onLine = PrintLine;
    play.advanceProfile = options.dataDir.empty();
    // --screenshot: the frame after --frames frames of the run, then stop; without --frames,
    // the result screen at the end.
    const bool shooting = !options.screenshot.empty();
    bool capture = false, wrote = false;
    if (shooting)
      backend.beforePresent = [&] {
        if (capture) wrote = backend.SaveFramePng(options.screenshot);
      };
    bool open = true;
    int frame = 0;
    // --bench-frames N: the work of N frames of the level in play, after a few to settle.
    constexpr int kBenchWarmup = 10;
    int inPlay = 0;
    std::vector<double> timed;
    while (open && !capture && play.Observe()) {
      capture = shooting && options.frames > 0 && ++frame == options.frames;
      const bool timing = bench && play.InPlay() && inPlay++ >= kBenchWarmup;
      const auto start = std::chrono::steady_clock::now();
      open = backend.Frame();
      if (timing) {
        timed.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (static_cast<int>(timed.size()) >= options.benchFrames) break;
      }
    }
    if (bench) {
      int w = 0, h = 0;
      backend.Window().DrawableSize(w, h);
      std::printf("%s, level %d in play at %dx%d\n", App::FormatPercentiles(timed).c_str(), level, w, h);
      const bool enough = static_cast<int>(timed.size()) >= options.benchFrames;
      if (!enough)
        std::fprintf(stderr, "tidepath: the level was in play for %zu timed frames of the %d asked for\n", timed.size(),
                     options.benchFrames);
      engine.DestroyAllImmediate();
      GamePlay::ModeOverride.reset();
      return enough ? 0 : 1;
    }
    if (!capture) {
      if (!play.Done()) PrintLine("fail: the window was closed");
      // A moment on the result screen before the window closes; a screenshot waits for its
      // buttons, which come after 3 s.
      const int linger = shooting ? 210 : 90;
      for (int i = 0; open && i < linger; ++i) {
        capture = shooting && i + 1 == linger;
        open = backend.Frame();
      }
    }
    exitCode = play.Report().completed ? 0 : 1;
    if (options.benchFrames > 0) PrintLine(App::FormatPercentiles(backend.FrameTimesMs()));
    if (shooting) {
      if (!wrote) std::fprintf(stderr, "tidepath: could not write the screenshot %s\n", options.screenshot.c_str());
      exitCode = wrote ? 0 : 1;
    }
    engine.DestroyAllImmediate();
  }
  GamePlay::ModeOverride.reset();
  return exitCode;
}
#endif
}  // namespace

int Autoplay::RunFromCommandLine(const CliOptions& options, int level) {
  std::string problem;
  std::string root = App::AssetsRootFor(options, &problem);
  if (root.empty()) {
    std::fprintf(stderr, "tidepath: %s\n", problem.c_str());
    return 1;
  }
  if (level < 1) {
    std::fprintf(stderr, "tidepath: --autoplay wants a level number from 1\n");
    return 2;
  }
  std::shared_ptr<DataFolderLock> folder;
  if (!App::TakeDataFolder(options.dataDir, folder)) return App::kDataFolderExit;
  if (!options.headless) {
#ifdef TIDEPATH_HAS_SDL
    return RunWindowed(options, level, root);
#else
    std::fprintf(stderr, "tidepath: this build has no window support; add --headless\n");
    return 3;
#endif
  }
  Run run;
  run.assetsRoot = root;
  run.level = level;
  run.mode = ModeFromOption(options.mode);
  run.seed = options.seed.value_or(1);
  run.dataDir = options.dataDir;
  run.onLine = PrintLine;
  StopSignal::Catch();
  return RunHeadless(run).completed ? 0 : 1;
}

}  // namespace tp
