#pragma once
// Player journeys: the shipped main scene and levels, played only through what a player has —
// touches and drags at window pixels, key presses and typing — fed as SDL events into the
// desktop backend's own input path, and judged only by what the screen shows.
//
// Two devices run a journey: a headless one (fixed step, no window; the events go straight
// into the desktop input translator `SdlInput`, whose output the engine collects as the desktop
// does) and a real SDL window under a private Xvfb (the events go through SDL's queue).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../sdl/XvfbDisplay.h"
#include "app/App.h"
#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenBounds.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlScreenCapture.h"
#include "platform/device/ScreenCapture.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlInput.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/render/Sprite.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"
#include "profile/UserProfile.h"
#include "session/GameEvents.h"
#include "session/GamePlay.h"
#include "support/ProgramRun.h"

namespace tp::journey {

// Where the game runs and how the player's input reaches it.
class Device {
 public:
  virtual ~Device() = default;
  virtual Engine& GetEngine() = 0;
  // Queues an SDL event for the next frame.
  virtual void Send(SDL_Event e) = 0;
  virtual void Frame() = 0;
  // A point of the picture (pixels from the bottom-left, as the game sees touches) in the
  // window's own coordinates (points from the top-left, as the mouse reports them).
  virtual SDL_Point WindowPoint(Vec2 pixel) = 0;
};

// No window: the headless backend's clock, files and recording devices; the desktop's input
// translator for input, collected by the engine exactly as the desktop backend does.
class HeadlessDevice : public Device {
 public:
  HeadlessDevice(const std::string& dataDir, bool stick) : platform_(engine_, Options(dataDir)) {
    const int w = engine_.GetDevices().screen.width, h = engine_.GetDevices().screen.height;
    input_.SetSizes(w, h, w, h);
    input_.Stick().SetEnabled(stick);
    input_.Stick().blockedAt = [](Vec2 p) { return UiEvents::Raycast(p) != nullptr; };
    engine_.Systems().collectInput = [this](InputState& s) { input_.Collect(s); };
  }
  ~HeadlessDevice() override { engine_.DestroyAllImmediate(); }

  Engine& GetEngine() override { return engine_; }
  void Send(SDL_Event e) override { input_.HandleEvent(e); }
  void Frame() override {
    // The desktop frame's order: events in, Escape as back, typing to the field, then the step.
    if (input_.TakeBackPressed()) UiEvents::Back();
    const TextEdits edits = input_.TakeTextEdits();
    if (!edits.Empty()) App::DeliverTextEdits(edits);
    platform_.Step();
  }
  SDL_Point WindowPoint(Vec2 p) override {
    const float h = static_cast<float>(engine_.GetDevices().screen.height);
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(h - p.y))};
  }
  HeadlessPlatform& Platform() { return platform_; }

 private:
  static HeadlessOptions Options(const std::string& dataDir) {
    HeadlessOptions o;
    o.dataDir = dataDir;
    o.screenWidth = 540;  // the desktop window's size
    o.screenHeight = 960;
    return o;
  }
  Engine engine_{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform_;
  SdlInput input_;
};

// A real window on a private X server; the player's events go through SDL's queue.
class WindowDevice : public Device {
 public:
  // 360x640 unless told: small, so software GL draws quickly.
  WindowDevice(const std::string& dataDir, bool stick, int width = 360, int height = 640) {
    SdlBackendOptions o;
    o.window.width = width;
    o.window.height = height;
    o.dataDir = dataDir;
    o.desktopServices = false;
    o.limitFrameRate = false;
    o.pauseOnFocusLoss = false;
    o.fixedStep = 1.0f / 60.0f;
    o.joystickStick = stick;
    backend_ = std::make_unique<SdlBackend>(engine_, o);
    status_ = backend_->Open();
    if (!status_) return;
    backend_->onText = &App::DeliverTextEdits;
    backend_->onBack = [] {
      UiEvents::Back();
      return true;
    };
  }
  ~WindowDevice() override { backend_.reset(); }

  const Status& Opened() const { return status_; }
  Engine& GetEngine() override { return engine_; }
  void Send(SDL_Event e) override { SDL_PushEvent(&e); }
  void Frame() override {
    if (open_) open_ = backend_->Frame();
  }
  // False once the game has been told to close (its window closed, a quit, SIGTERM).
  bool StillOpen() const { return open_; }
  SDL_Point WindowPoint(Vec2 p) override {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    backend_->Window().WindowSize(ww, wh);
    backend_->Window().DrawableSize(dw, dh);
    const float sx = static_cast<float>(ww) / static_cast<float>(std::max(dw, 1));
    const float sy = static_cast<float>(wh) / static_cast<float>(std::max(dh, 1));
    return {static_cast<int>(std::lround(p.x * sx)),
            static_cast<int>(std::lround((static_cast<float>(dh) - p.y) * sy))};
  }
  SdlBackend& Backend() { return *backend_; }
  // The next frame as it is shown, read before it is presented.
  RgbaImage NextFrame() {
    RgbaImage shown;
    backend_->beforePresent = [&] {
      if (IScreenCapture* c = engine_.GetDevices().capture) shown = c->ReadScreenPixels(0, 0, 1 << 14, 1 << 14);
    };
    backend_->Frame();
    backend_->beforePresent = nullptr;
    return shown;
  }

 private:
  Engine engine_{std::make_shared<AssetDatabase>()};
  std::unique_ptr<SdlBackend> backend_;
  Status status_;
  bool open_ = true;
};

// What the game said happened, for waiting on moments a player would wait for (the level
// opening, a capture letting go) — never for judging; judging is done on the screen.
struct Heard {
  std::vector<std::string> lines;
  int started = 0, paths = 0, completed = 0, failed = 0;
  std::vector<CreatureKind> captures, releases;
  std::vector<FailCause> failures;

  void OnSpawned(int, const std::string& name) { Note("spawned " + name); }
  void OnStarted() {
    ++started;
    Note("started");
  }
  void OnPath(int points) {
    ++paths;
    Note("path " + std::to_string(points));
  }
  void OnCapture(CreatureKind kind, const std::string& who) {
    captures.push_back(kind);
    Note("capture " + who);
  }
  void OnRelease(CreatureKind kind) {
    releases.push_back(kind);
    Note(std::string("released ") + NameOf(kind));
  }
  void OnCompleted(int) {
    ++completed;
    Note("completed");
  }
  void OnFailed(FailCause cause) {
    ++failed;
    failures.push_back(cause);
    Note(std::string("failed ") + NameOf(cause));
  }
  void OnBought(ItemKind kind, int id) { Note(std::string("bought ") + NameOf(kind) + " " + std::to_string(id)); }
  void OnEquipped(ItemKind kind, int id) { Note(std::string("put on ") + NameOf(kind) + " " + std::to_string(id)); }
  void OnSurface(bool under) { Note(under ? "under water" : "above water"); }
  void OnBreath(int breath, int) { Note("breath " + std::to_string(breath)); }
  void OnScreen(ScreenKind s) { Note(std::string("screen ") + NameOf(s)); }

  void Listen(bool on) {
    Toggle(GameEvents::LevelSpawned, &Heard::OnSpawned, on);
    Toggle(GameEvents::LevelStarted, &Heard::OnStarted, on);
    Toggle(GameEvents::PathDrawn, &Heard::OnPath, on);
    Toggle(GameEvents::CaptureBegun, &Heard::OnCapture, on);
    Toggle(GameEvents::CaptureEnded, &Heard::OnRelease, on);
    Toggle(GameEvents::LevelCompleted, &Heard::OnCompleted, on);
    Toggle(GameEvents::LevelFailed, &Heard::OnFailed, on);
    Toggle(GameEvents::ScreenShown, &Heard::OnScreen, on);
    Toggle(GameEvents::SurfaceCrossed, &Heard::OnSurface, on);
    Toggle(GameEvents::BreathChanged, &Heard::OnBreath, on);
    Toggle(GameEvents::ItemBought, &Heard::OnBought, on);
    Toggle(GameEvents::ItemEquipped, &Heard::OnEquipped, on);
  }
  std::string Story() const {
    std::string s;
    for (const auto& l : lines) s += "  " + l + "\n";
    return s;
  }
  // Each line with the game time it was heard at.
  void Note(const std::string& line) {
    char at[24];
    std::snprintf(at, sizeof at, "[%6.2fs] ", Engine::Current().GameTime());
    lines.push_back(at + line);
  }

 private:
  template <class... A>
  void Toggle(Event<A...>& e, void (Heard::*m)(A...), bool on) {
    on ? e.Subscribe(this, m) : e.Unsubscribe(this, m);
  }
};

// One player with one data folder: launches, plays, quits and launches again.
class Journey : public ::testing::Test {
 protected:
  static constexpr const char* kScreens = "Canvas/Screens/";

  ~Journey() override { Quit(); }

  // Starts the game as the program does: the shipped main scene, this player's data folder.
  // `mode` stands for the --mode option; `window` opens a real window (Xvfb).
  void Launch(PlayMode mode = PlayMode::Path, bool window = false) { Launch(mode, window, 360, 640); }
  // In a window of this size (points).
  void Launch(PlayMode mode, bool window, int width, int height) {
    Quit();
    UserProfile::ResetClassMembers();
    GamePlay::ModeOverride = mode;
    Random::Seed(seed_);
    const bool stick = mode != PlayMode::Path;
    if (window) {
      if (test::XvfbDisplay::XvfbPath().empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
      if (!xvfb_) {
        xvfb_ = std::make_unique<test::XvfbDisplay>();
        ASSERT_TRUE(xvfb_->Start()) << xvfb_->Problem();
      }
      setenv("DISPLAY", xvfb_->Display().c_str(), 1);
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("SDL_VIDEODRIVER");
      auto w = std::make_unique<WindowDevice>(data_.Path(), stick, width, height);
      // SDL, started again in the same process on a busy machine, at times finds no display at
      // the first try; a player's game starts SDL once, so one more try is the harness's own.
      if (!w->Opened() && w->Opened().ErrorMessage().find("cannot start the display") != std::string::npos) {
        std::fprintf(stderr, "journey: %s; trying once more\n", w->Opened().ErrorMessage().c_str());
        w.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        w = std::make_unique<WindowDevice>(data_.Path(), stick, width, height);
      }
      ASSERT_TRUE(w->Opened()) << w->Opened().ErrorMessage();
      device_ = std::move(w);
    } else {
      device_ = std::make_unique<HeadlessDevice>(data_.Path(), stick);
    }
    previousSink_ = Log::SetSink([this](LogLevel level, std::string_view m) {
      if (level == LogLevel::Error) errors_.emplace_back(m);
    });
    sinkSet_ = true;
    Engine& e = device_->GetEngine();
    e.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
    RegisterAllTypes();
    auto made = Prefabs::Instantiate("Scenes/Main");
    ASSERT_TRUE(made) << made.ErrorMessage();
    scene_ = made.Value();
    heard_ = Heard{};
    heard_.Listen(true);
    Frames(2);
  }

  // A returning player whose save has reached level `n`: that save is made, then the game is
  // launched again on it.
  void LaunchAtLevel(int n, PlayMode mode = PlayMode::Path) {
    Launch(mode);
    if (HasFatalFailure()) return;
    UserProfile* p = UserProfile::Instance();
    for (int last = -1; p && UserProfile::UserCurrentLevel() < n && UserProfile::UserCurrentLevel() != last;) {
      last = UserProfile::UserCurrentLevel();
      p->UpdateCurrentLevel();
    }
    Launch(mode);
  }

  // A returning player who has saved up `coins`: that save is made, then the game is launched
  // again on it.
  void LaunchWithCoins(int coins) {
    Launch();
    if (HasFatalFailure()) return;
    UserProfile::AddCoins(coins);
    Launch();
  }

  // Closes the game (the scene goes, the saved files stay).
  void Quit() {
    if (!device_) return;
    heard_.Listen(false);
    device_.reset();
    scene_ = nullptr;
    GamePlay::ModeOverride.reset();
    if (sinkSet_) Log::SetSink(previousSink_);
    sinkSet_ = false;
  }

  // --- time ---
  void Frames(int n) {
    for (int i = 0; i < n; ++i) device_->Frame();
  }
  void Wait(double seconds) {
    const double end = Now() + seconds - 1e-9;
    while (Now() < end) device_->Frame();
  }
  // Plays on until `done` holds; false when it did not within `seconds`.
  bool WaitFor(const std::function<bool()>& done, double seconds) {
    const double end = Now() + seconds;
    while (!done()) {
      if (Now() >= end) return false;
      device_->Frame();
    }
    return true;
  }
  double Now() { return device_->GetEngine().GameTime(); }

  // --- hands ---
  void Press(Vec2 pixel) { device_->Send(Mouse(SDL_MOUSEBUTTONDOWN, pixel)); }
  void MoveTo(Vec2 pixel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    const SDL_Point p = device_->WindowPoint(pixel);
    e.motion.x = p.x;
    e.motion.y = p.y;
    e.motion.state = SDL_BUTTON_LMASK;
    device_->Send(e);
  }
  void Release(Vec2 pixel) { device_->Send(Mouse(SDL_MOUSEBUTTONUP, pixel)); }
  void Tap(Vec2 pixel) {
    Press(pixel);
    Frames(1);
    Release(pixel);
    Frames(2);
  }
  // A finger other than the mouse, for a second hand while the first one draws.
  void Finger(Uint32 type, SDL_FingerID id, Vec2 pixel) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    Engine& en = device_->GetEngine();
    e.tfinger.x = pixel.x / static_cast<float>(en.GetDevices().screen.width);
    e.tfinger.y = 1.0f - pixel.y / static_cast<float>(en.GetDevices().screen.height);
    device_->Send(e);
  }
  // A drag through the points, moving at most `step` pixels a frame, as a finger does.
  void Drag(const std::vector<Vec2>& pixels, float step = 12) {
    ASSERT_FALSE(pixels.empty());
    Press(pixels.front());
    Frames(1);
    Vec2 at = pixels.front();
    for (size_t i = 1; i < pixels.size(); ++i) {
      const Vec2 to = pixels[i];
      const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(to - at) / step)));
      for (int s = 1; s <= steps; ++s) {
        MoveTo(at + (to - at) * (static_cast<float>(s) / static_cast<float>(steps)));
        Frames(1);
      }
      at = to;
    }
    Release(at);
    Frames(2);
  }
  // A drag through world points of the level, seen through the level camera.
  void DrawThrough(const std::vector<Vec3>& world) {
    std::vector<Vec2> pixels;
    for (const Vec3& w : world) pixels.push_back(OnScreen(w));
    Drag(pixels);
  }

  void Type(const std::string& utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    ASSERT_LT(utf8.size(), sizeof e.text.text);
    std::copy(utf8.begin(), utf8.end(), e.text.text);
    device_->Send(e);
    Frames(1);
  }
  void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = KeyOf(code);
    device_->Send(e);
  }
  void PressKey(SDL_Scancode code) {
    Key(code, true);
    Frames(1);
    Key(code, false);
    Frames(1);
  }

  // The middle of an interface element, in pixels; the test fails when a player could not
  // touch it there (hidden, or covered by something else).
  Vec2 PixelOf(const std::string& path) {
    SceneObject* o = Find(path);
    if (!o) return {-1, -1};
    auto* rect = o->GetComponent<RectTransform>();
    EXPECT_NE(rect, nullptr) << path << " is not an interface element";
    if (!rect) return {-1, -1};
    const Vec2 c = rect->GetScreenRect().Center();
    EXPECT_TRUE(CanTouch(path)) << path << " cannot be touched: " << (Visible(path) ? "covered" : "not shown");
    return c;
  }
  void TapOn(const std::string& path) { Tap(PixelOf(path)); }
  // Shown, and the topmost thing under its middle is it or a part of it.
  bool CanTouch(const std::string& path) {
    SceneObject* o = Find(path);
    if (!o || !o->ActiveInHierarchy()) return false;
    auto* rect = o->GetComponent<RectTransform>();
    if (!rect) return false;
    Graphic* top = UiEvents::Raycast(rect->GetScreenRect().Center());
    for (SceneObject* s = top ? &top->GetSceneObject() : nullptr; s; s = s->Parent())
      if (s == o) return true;
    return false;
  }
  // A point of the level as the level camera shows it.
  Vec2 OnScreen(const Vec3& world) {
    GamePlay* g = GamePlay::Instance();
    Camera* cam = g ? g->MainCamera_GamePlay.Get() : nullptr;
    EXPECT_NE(cam, nullptr);
    if (!cam) return {0, 0};
    const Vec3 p = cam->WorldToScreenPoint(world);
    return {p.x, p.y};
  }

  // --- what the screen shows ---
  SceneObject* Find(const std::string& path) {
    SceneObject* o = scene_ ? scene_->Find(path) : nullptr;
    EXPECT_NE(o, nullptr) << path << " is not in the main scene";
    return o;
  }
  bool Visible(const std::string& path) {
    SceneObject* o = Find(path);
    return o && o->ActiveInHierarchy();
  }
  bool Showing(const std::string& screen) { return Visible(kScreens + screen); }
  std::string TextOf(const std::string& path) {
    SceneObject* o = Find(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    EXPECT_NE(t, nullptr) << path << " shows no text";
    return t ? t->text : std::string();
  }
  std::string SpriteOf(const std::string& path) {
    SceneObject* o = Find(path);
    Image* i = o ? o->GetComponent<Image>() : nullptr;
    return i && i->sprite ? i->sprite->path : std::string();
  }
  std::string Coins(const std::string& screen) { return TextOf(kScreens + screen + "/CoinCounter/Text_Coins"); }
  // Star icons that look lit (any lit-star picture shown on them, the glow included): the
  // in-level bar, or the level-complete screen.
  int LitStars(const std::string& starParent) {
    SceneObject* stars = Find(starParent);
    int lit = 0;
    for (int i = 0; stars && i < stars->ChildCount(); ++i) {
      SceneObject* icon = stars->GetChild(i);
      bool shows = false;
      for (int c = 0; c < icon->ChildCount(); ++c) {
        SceneObject* part = icon->GetChild(c);
        Image* image = part->GetComponent<Image>();
        shows =
            shows || (part->ActiveInHierarchy() && image && image->sprite && image->sprite->path == "Sprites/StarLit");
      }
      lit += shows ? 1 : 0;
    }
    return lit;
  }
  int HudStars() { return LitStars("Canvas/Screens/GamePlayScreen/Slider_Star/StarParent"); }
  int ResultStars() { return LitStars("Canvas/Screens/LevelCompleteScreen/StarParent"); }
  float BreathBar() {
    SceneObject* o = Find("Canvas/Screens/GamePlayScreen/Slider_Health");
    Slider* s = o ? o->GetComponent<Slider>() : nullptr;
    return s ? s->GetValue() : -1;
  }
  std::string FailedMessage() { return TextOf("Canvas/Screens/LevelFailedScreen/Hint"); }

  // The swimmer as drawn in the level.
  Transform* Swimmer() {
    GamePlay* g = GamePlay::Instance();
    return g ? g->MyPlayer.Get() : nullptr;
  }
  Vec3 SwimmerAt() {
    Transform* s = Swimmer();
    return s ? s->Position() : Vec3(0);
  }
  std::string SwimmerDress() {
    Transform* s = Swimmer();
    SceneObject* mesh = s ? s->GetSceneObject().Find("Stick_Man") : nullptr;
    auto* r = mesh ? mesh->GetComponent<SkinnedMeshRenderer>() : nullptr;
    auto tex = r ? r->GetMainTexture() : nullptr;
    return tex ? tex->path : std::string();
  }
  // A named point of the spawned level (its chest, a star, a creature).
  Vec3 LevelPoint(const std::string& path) {
    GamePlay* g = GamePlay::Instance();
    SceneObject* level = g ? g->currentLevelObject.Get() : nullptr;
    SceneObject* o = level ? level->Find(path) : nullptr;
    EXPECT_NE(o, nullptr) << path << " is not in the spawned level";
    return o ? o->GetTransform().Position() : Vec3(0);
  }

  // Whether a part of the spawned level is shown (the closed chest, a star).
  bool LevelShows(const std::string& path) {
    GamePlay* g = GamePlay::Instance();
    SceneObject* level = g ? g->currentLevelObject.Get() : nullptr;
    SceneObject* o = level ? level->Find(path) : nullptr;
    return o && o->ActiveInHierarchy();
  }

  // --- common stretches of play ---
  // From the start screen: Play, the loading cover, the camera intro, until drawing opens.
  void PlayFromStartScreen() {
    ASSERT_TRUE(Showing("StartScreen"));
    const int before = heard_.started;
    TapOn("Canvas/Screens/StartScreen/Button_Start");
    ASSERT_TRUE(Showing("LoadingScreen"));
    ASSERT_TRUE(WaitFor([&] { return heard_.started > before; }, 12)) << heard_.Story();
    ASSERT_TRUE(Showing("GamePlayScreen"));
  }
  // Draws from the swimmer through the given points of the level.
  void DrawFromSwimmer(std::vector<Vec3> through) {
    through.insert(through.begin(), SwimmerAt());
    DrawThrough(through);
  }

  // The first level from the start screen to the reward and back with Next.
  void FinishFirstLevel() {
    PlayFromStartScreen();
    if (HasFatalFailure()) return;
    DrawFromSwimmer({{-5, -0.9f, 3.2f}, LevelPoint("Star_1"), LevelPoint("Chest")});
    ASSERT_TRUE(WaitFor([&] { return Showing("LevelCompleteScreen"); }, 30)) << Story();
    ASSERT_TRUE(WaitFor([&] { return CanTouch("Canvas/Screens/LevelCompleteScreen/Button_Next"); }, 5));
    TapOn("Canvas/Screens/LevelCompleteScreen/Button_Next");
    ASSERT_TRUE(WaitFor([&] { return Showing("StartScreen"); }, 1));
  }

  // Steers the swimmer with the arrow keys toward a point of the level, watching the screen
  // as a player does; true once it is within `near` pixels.
  bool SteerTo(const Vec3& target, double seconds, float near = 14, const std::function<bool()>& done = {}) {
    bool right = false, left = false, up = false, down = false;
    auto hold = [&](SDL_Scancode code, bool& held, bool want) {
      if (held != want) Key(code, want);
      held = want;
    };
    const bool arrived = WaitFor(
        [&] {
          const Vec2 d = OnScreen(target) - OnScreen(SwimmerAt());
          if (glm::length(d) < near || (done && done())) return true;
          const float dead = 0.3f * near;
          hold(SDL_SCANCODE_RIGHT, right, d.x > dead);
          hold(SDL_SCANCODE_LEFT, left, d.x < -dead);
          hold(SDL_SCANCODE_UP, up, d.y > dead);
          hold(SDL_SCANCODE_DOWN, down, d.y < -dead);
          return false;
        },
        seconds);
    hold(SDL_SCANCODE_RIGHT, right, false);
    hold(SDL_SCANCODE_LEFT, left, false);
    hold(SDL_SCANCODE_UP, up, false);
    hold(SDL_SCANCODE_DOWN, down, false);
    return arrived;
  }

  // Sounds the player heard (headless only: the recording audio device).
  size_t SoundsHeard(const std::string& prefix) {
    auto* h = dynamic_cast<HeadlessDevice*>(device_.get());
    return h ? h->Platform().Calls().Count(prefix) : 0;
  }

  std::string Story() { return heard_.Story(); }

  // Makes the window this size (points) and lets the game follow; false without a window or
  // when the window did not take the size.
  bool Resize(int width, int height) {
    auto* w = dynamic_cast<WindowDevice*>(device_.get());
    if (!w) return false;
    SDL_SetWindowSize(w->Backend().Window().Handle(), width, height);
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      const ScreenInfo& s = w->GetEngine().GetDevices().screen;
      if (s.width == width && s.height == height) {
        Frames(1);
        return true;
      }
    }
    return false;
  }
  // The box an interface element and what it holds were drawn in, in the last frame shown
  // (pixels from the bottom-left): its pictures' rectangles and its texts' glyph boxes. Empty
  // without a window or when nothing of it was drawn.
  ScreenBox DrawnBox(const std::string& path) {
    ScreenBox box;
    auto* w = dynamic_cast<WindowDevice*>(device_.get());
    SceneObject* o = Find(path);
    if (w && o) AddDrawn(box, *o, w->Backend().Renderer().DrawnTexts());
    return box;
  }

  // What the window shows next (empty without a window). With TIDEPATH_JOURNEY_SHOTS set to
  // a folder, it is also written there as `name`.png, for a person to look at.
  RgbaImage Picture(const std::string& name = {}) {
    auto* w = dynamic_cast<WindowDevice*>(device_.get());
    if (!w) return {};
    RgbaImage shown = w->NextFrame();
    if (const char* dir = std::getenv("TIDEPATH_JOURNEY_SHOTS"); dir && !name.empty())
      GlScreenCapture::WritePngFile(shown, std::string(dir) + "/" + name + ".png");
    return shown;
  }

  uint64_t seed_ = 11;
  test::TempDir data_;
  std::unique_ptr<test::XvfbDisplay> xvfb_;
  std::unique_ptr<Device> device_;
  SceneObject* scene_ = nullptr;
  Heard heard_;
  std::vector<std::string> errors_;

 private:
  // SDL's keymap is only there while its video runs; the keys a journey presses by hand.
  static SDL_Keycode KeyOf(SDL_Scancode code) {
    switch (code) {
      case SDL_SCANCODE_RETURN:
        return SDLK_RETURN;
      case SDL_SCANCODE_BACKSPACE:
        return SDLK_BACKSPACE;
      case SDL_SCANCODE_ESCAPE:
        return SDLK_ESCAPE;
      default:
        return SDL_SCANCODE_TO_KEYCODE(code);
    }
  }
  static void AddDrawn(ScreenBox& box, SceneObject& o, const std::map<const Text*, GlRenderer::DrawnText>& texts) {
    if (!o.ActiveInHierarchy()) return;
    auto* rect = o.GetComponent<RectTransform>();
    auto* image = o.GetComponent<Image>();
    if (rect && image && image->Enabled() && image->color.a > 0.01f) {
      const ScreenRect r = rect->GetScreenRect();
      box.Add(r.min);
      box.Add(r.max);
    }
    if (auto* text = o.GetComponent<Text>()) {
      auto it = texts.find(text);
      if (it != texts.end()) {
        box.Add(it->second.min);
        box.Add(it->second.max);
      }
    }
    for (auto& child : o.Children()) AddDrawn(box, *child, texts);
  }
  SDL_Event Mouse(Uint32 type, Vec2 pixel) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    const SDL_Point p = device_->WindowPoint(pixel);
    e.button.x = p.x;
    e.button.y = p.y;
    return e;
  }
  Log::Sink previousSink_;
  bool sinkSet_ = false;
};

}  // namespace tp::journey
