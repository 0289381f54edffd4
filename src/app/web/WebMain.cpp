// The browser program: the game's main scene on the web backend, one engine step per
// animation frame. The page reads the game's state through tp_probe (tests, budgets).
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdio>
#include <map>
#include <string>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/DemoSolution.h"
#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/gl/GlRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiWorld.h"
#include "platform/web/WebBackend.h"
#include "profile/DataEncryptor.h"
#include "profile/UserProfile.h"
#include "session/GamePlay.h"
#include "session/WayPointManager.h"
#include "ui/CoinCollectAnimation.h"
#include "ui/ScreenContainer.h"

namespace {

tp::Engine* gEngine = nullptr;
tp::WebBackend* gBackend = nullptr;
double gFirstFrameMs = -1;

EM_BOOL Tick(double nowMs, void*) {
  gBackend->Frame(nowMs);
  if (gFirstFrameMs < 0) {
    // As the desktop's swap, the first frame counts once its last pixel is drawn.
    tp::WebBackend::WaitForGpu();
    gFirstFrameMs = emscripten_get_now();
  }
  return EM_TRUE;
}

bool Shown(tp::Handle<tp::SceneObject> tp::ScreenContainer::*screen) {
  tp::ScreenContainer* sc = tp::ScreenContainer::Instance();
  tp::SceneObject* s = sc ? (sc->*screen).Get() : nullptr;
  return s && s->ActiveInHierarchy();
}

}  // namespace

// The game's state as JSON: profile, which screens show, where the PLAY button and the level's
// designer stroke are on the page (CSS pixels from the top-left), in joystick mode the
// jump-in tap and the on-screen stick, frame times.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tp_probe() {
  using namespace tp;
  static std::string out;
  nlohmann::json j;
  const double ratio = emscripten_get_device_pixel_ratio();
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  auto toCss = [&](Vec2 p) { return nlohmann::json::array({p.x / ratio, cssH - p.y / ratio}); };
  j["firstFrameMs"] = gFirstFrameMs;
  j["frames"] = gEngine ? gEngine->FrameCount() : 0;
  j["gameTime"] = gEngine ? gEngine->GameTime() : 0;
  j["paused"] = gEngine && gEngine->Paused();
  j["coins"] = UserProfile::CoinBalance();
  j["coinsShown"] = UserProfile::ShownCoinBalance();
  j["level"] = UserProfile::UserCurrentLevel();
  UserProfile* p = UserProfile::Instance();
  j["name"] = p ? p->PlayerName : "";
  j["playing"] = p && p->IsGameStart;
  j["editing"] = UiEvents::Focused() != nullptr;
  j["screens"] = {{"start", Shown(&ScreenContainer::StartScreen)},
                  {"store", Shown(&ScreenContainer::StoreScreen)},
                  {"complete", Shown(&ScreenContainer::LevelCompleteScreen)},
                  {"failed", Shown(&ScreenContainer::LevelFailedScreen)}};
  j["canvas"] = {cssW, cssH, ratio};
  if (gEngine) {
    // Buttons by object name (for taps) and every shown label with its box and its glyph
    // size on the page (for layout checks). Screen rectangles are pixels from the bottom-left.
    auto rectCss = [&](const ScreenRect& r) {
      return nlohmann::json::array({r.min.x / ratio, cssH - r.max.y / ratio, r.max.x / ratio, cssH - r.min.y / ratio});
    };
    std::vector<Button*> buttons;
    for (auto& child : gEngine->Root().Children()) child->GetComponentsInChildren(buttons);
    nlohmann::json jb = nlohmann::json::object();
    for (Button* b : buttons) {
      SceneObject& o = b->GetSceneObject();
      RectTransform* rt = o.GetComponent<RectTransform>();
      if (!o.ActiveInHierarchy() || !rt) continue;
      jb[o.Name()] = toCss(rt->GetScreenRect().Center());
    }
    j["buttons"] = jb;
    // Every widget a finger can work: its name and the box of the graphics whose touches
    // reach it (where it takes a tap; the page checks it with tp_hit).
    std::map<Selectable*, ScreenRect> reach;
    for (Graphic* gr : UiEvents::DrawList()) {
      Selectable* s = gr->raycastTarget ? UiWorld::SelectableFor(gr) : nullptr;
      RectTransform* rt = gr->GetRectTransform();
      if (!s || !s->IsInteractable() || !rt) continue;
      ScreenRect r = rt->ComputeScreenRect();
      auto [it, fresh] = reach.try_emplace(s, r);
      if (!fresh) it->second = {glm::min(it->second.min, r.min), glm::max(it->second.max, r.max)};
    }
    nlohmann::json targets = nlohmann::json::array();
    for (const auto& [s, r] : reach) targets.push_back({{"name", s->GetSceneObject().Name()}, {"rect", rectCss(r)}});
    j["targets"] = targets;
    nlohmann::json jt = nlohmann::json::array();
    if (gBackend)
      for (const auto& [t, d] : gBackend->Renderer().DrawnTexts()) {
        ScreenRect r{d.min, d.max};
        jt.push_back({{"text", t->text}, {"rect", rectCss(r)}, {"glyph", d.pixelSize / ratio}});
      }
    j["texts"] = jt;
  }
  GamePlay* g = GamePlay::Instance();
  Camera* cam = g ? g->MainCamera_GamePlay.Get() : nullptr;
  SceneObject* level = g ? g->currentLevelObject.Get() : nullptr;
  DemoSolution* demo = level ? level->GetComponent<DemoSolution>() : nullptr;
  if (Transform* player = g ? g->MyPlayer.Get() : nullptr) {
    Vec3 at = player->Position();
    WayPointManager* f = player->GetSceneObject().GetComponent<WayPointManager>();
    j["swimmer"] = {{"at", {at.x, at.y, at.z}},
                    {"waypoints", f ? f->WayPaths.size() : 0},
                    {"reached", f ? f->pathCounter : 0},
                    {"moving", f && f->canMove}};
    if (f) {
      nlohmann::json w = nlohmann::json::array();
      for (const Vec3& v : f->WayPaths) w.push_back({v.x, v.y, v.z});
      j["swimmer"]["path"] = w;
    }
  }
  if (cam && demo && !demo->Strokes.empty()) {
    j["strokeStart"] = demo->Strokes.front().StartTime;
    nlohmann::json stroke = nlohmann::json::array();
    for (const Vec3& w : demo->Strokes.front().Points) {
      Vec3 s = cam->WorldToScreenPoint(Vec3(-5, w.y, w.z));
      stroke.push_back(toCss(Vec2(s.x, s.y)));
    }
    j["stroke"] = stroke;
  }
  if (cam && demo && g->IsUseJoyStick) {
    Vec3 s = cam->WorldToScreenPoint(demo->TapPoint);
    j["jumpTap"] = toCss(Vec2(s.x, s.y));
  }
  if (g) j["jumped"] = g->isJumpCompleted;
  // Coins on their way to the counter (the result screen's award).
  int flying = 0;
  if (CoinCollectAnimation* fly = CoinCollectAnimation::Instance())
    for (auto& coin : fly->GetSceneObject().Children())
      if (coin->ActiveSelf() && !coin->IsDestroyPending()) ++flying;
  j["coinsFlying"] = flying;
  if (gBackend && gBackend->Stick().Enabled()) {
    const OnScreenStick st = gBackend->Stick().State();
    j["stick"] = {
        {"held", st.held}, {"center", toCss(st.center)}, {"knob", toCss(st.knob)}, {"radius", st.radius / ratio}};
  }
  if (gBackend) {
    std::vector<double> t(gBackend->FrameTimesMs().end() - std::min<size_t>(gBackend->FrameTimesMs().size(), 600),
                          gBackend->FrameTimesMs().end());
    std::sort(t.begin(), t.end());
    j["frameMsP50"] = t.empty() ? 0 : t[t.size() / 2];
    const GlRenderer::Stats& st = gBackend->Renderer().LastStats();
    j["glErrors"] = gBackend->Renderer().GlErrorCount();
    j["textsDrawn"] = st.texts;
  }
  out = j.dump();
  return out.c_str();
}

// The widget a touch at this page point (CSS pixels from the top-left) would reach, by name
// ("" for none): the same hit test as the game's touches.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tp_hit(double x, double y) {
  using namespace tp;
  static std::string out;
  const double ratio = emscripten_get_device_pixel_ratio();
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  Vec2 at(static_cast<float>(x * ratio), static_cast<float>((cssH - y) * ratio));
  Selectable* s = gEngine ? UiWorld::SelectableFor(UiEvents::Raycast(at)) : nullptr;
  out = s && s->IsInteractable() ? s->GetSceneObject().Name() : "";
  return out.c_str();
}

// The page is going away (tab closed, app switched on a phone): pause and write storage.
extern "C" EMSCRIPTEN_KEEPALIVE void tp_page_hide() {
  tp::UserProfile::WriteNewFiles();
  if (gBackend) gBackend->SetPaused(true);
}
extern "C" EMSCRIPTEN_KEEPALIVE void tp_time_with_gpu(int on) {
  if (gBackend) gBackend->SetTimeWithGpu(on != 0);
}
extern "C" EMSCRIPTEN_KEEPALIVE void tp_page_show() {
  if (gBackend) gBackend->SetPaused(false);
}
// The page's cover for a phone held sideways shows (1) or goes (0).
extern "C" EMSCRIPTEN_KEEPALIVE void tp_page_cover(int on) {
  if (gBackend) gBackend->SetCovered(on != 0);
}

// "?mode=path|joystick|joystick-inwater" chooses how the swimmer is steered, like the
// desktop's --mode; without it each level is played as it is set up.
static std::string ModeFromPage() {
  std::string mode = emscripten_run_script_string("new URLSearchParams(location.search).get('mode') || ''");
  if (mode.empty()) return "";
  if (mode == "path" || mode == "joystick" || mode == "joystick-inwater") return mode;
  std::fprintf(stderr,
               "warning: unknown mode \"%s\" in the page address (path, joystick or joystick-inwater); "
               "playing each level as it is set up\n",
               mode.c_str());
  return "";
}

// The packed files (assets and fonts) by path, straight from the in-memory file system's
// nodes: one call for the size, one for the bytes, instead of an open, a size, reads and a
// close, each finding the file from its path. They never change after the page loads them.
// clang-format off
EM_JS(double, tp_packed_size, (const char* path), {
  var files = Module.tidepathPacked;
  if (!files) {
    files = Module.tidepathPacked = new Map();
    var walk = function(dir) {
      var node;
      try { node = FS.lookupPath(dir).node; } catch (e) { return; }
      for (var name in node.contents) {
        var child = node.contents[name], path = dir + "/" + name;
        if (FS.isDir(child.mode)) walk(path);
        else if (FS.isFile(child.mode)) files.set(path, child);
      }
    };
    walk("/assets");
    walk("/fonts");
  }
  var file = files.get(UTF8ToString(path));
  if (!file) return -1;
  Module.tidepathPackedFile = file;
  return file.usedBytes;
});
EM_JS(void, tp_packed_copy, (char* to), {
  var file = Module.tidepathPackedFile;
  if (file.usedBytes > 0) HEAPU8.set(file.contents.subarray(0, file.usedBytes), to);
});
// clang-format on

static std::optional<std::string> ReadPacked(const std::string& file) {
  const double size = tp_packed_size(file.c_str());
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!bytes.empty()) tp_packed_copy(bytes.data());
  return bytes;
}

namespace {

tp::SceneObject* gStartScene = nullptr;  // built, asleep until the saved data is there
bool gBuilt = false;                     // main got as far as the start scene
bool gStarted = false;

// The saved data is loaded: the devices open on it, the start scene wakes (reading the
// player's profile) and the frames begin.
void StartGame() {
  using namespace tp;
  if (gStarted) return;
  gStarted = true;
  Engine& engine = *gEngine;
  gBackend->OpenDevices();
  if (gStartScene) {
    gStartScene->SetParent(&engine.Root(), false);
  } else if (Status s = App::LoadStartScene(engine); !s) {
    std::fprintf(stderr, "tidepath: %s\n", s.ErrorMessage().c_str());
    return;
  }
  gBackend->onBack = [] {
    UiEvents::Back();
    return true;
  };
  // clang-format off
  EM_ASM({
    window.addEventListener('pagehide', function() { _tp_page_hide(); });
    window.addEventListener('pageshow', function(e) { if (e.persisted) _tp_page_show(); });
    var upright = window.tidepathUpright;  // index.html: when the cover shows
    if (upright) {
      var cover = function() { _tp_page_cover(upright.matches ? 1 : 0); };
      upright.addEventListener('change', cover);
      cover();
    }
  });
  // clang-format on
  // The first frame now rather than at the next display refresh; the loop takes over after.
  Tick(emscripten_get_now(), nullptr);
  emscripten_request_animation_frame_loop(&Tick, nullptr);
  emscripten_set_timeout([](void*) { UserProfile::WriteNewFiles(); }, 0, nullptr);
  // clang-format off
  EM_ASM({ if (window.tidepathKeepOffline) tidepathKeepOffline(); });
  // clang-format on
}

// A new browser profile takes a while to make the saved data's database: until it is there,
// the page's thread does, one small piece per task (so IndexedDB's steps still get their
// turns), what the first frame would otherwise: the cipher's first setup (waking writes the
// profile) and the pictures' decoding.
void WhileStorageLoads(void*) {
  static bool cipherReady = false;
  if (gStarted) return;
  if (!cipherReady) {
    cipherReady = true;
    (void)tp::DataEncryptor::Encrypt("warm");
  } else if (!tp::Texture::DecodeOneWaiting()) {
    return;
  }
  emscripten_set_timeout(&WhileStorageLoads, 0, nullptr);
}

}  // namespace

// The page calls this once IndexedDB has filled the data folder, if that was after main.
extern "C" EMSCRIPTEN_KEEPALIVE void tp_storage_loaded() {
  if (gBuilt) StartGame();
}

// The program starts while the page still loads the saved data from IndexedDB: the window's
// WebGL and the start scene (reading its files, making its objects) are made meanwhile, and
// the scene wakes once the data is there.
int main() {
  using namespace tp;
  const std::string mode = ModeFromPage();
  if (mode == "path") GamePlay::ModeOverride = PlayMode::Path;
  if (mode == "joystick") GamePlay::ModeOverride = PlayMode::JoyStick;
  if (mode == "joystick-inwater") GamePlay::ModeOverride = PlayMode::JoyStickInWater;
  Texture::decodeWhenUsed = true;  // the start scene loads every screen's pictures; one shows first
  UserProfile::writeNewFilesLater = true;
  gEngine = new Engine(std::make_shared<AssetDatabase>());
  Engine& engine = *gEngine;
  engine.Assets().SetRoot("/assets");
  engine.Assets().ListUnchangingRoot();  // the packed assets never change
  AssetDatabase::readUnchangingFile = &ReadPacked;
  gBackend = new WebBackend(engine, "/data");
  if (Status s = gBackend->Open(); !s) {
    std::fprintf(stderr, "tidepath: %s\n", s.ErrorMessage().c_str());
    return 1;
  }
  // As on the desktop: the stick shows in a joystick mode chosen for the whole run, and a
  // touch that begins over the interface is the interface's.
  gBackend->Stick().SetEnabled(mode == "joystick" || mode == "joystick-inwater");
  gBackend->Stick().blockedAt = [](Vec2 p) { return UiEvents::Raycast(p) != nullptr; };
  RegisterAllTypes();
  // The shaders compiled meanwhile; the GPU sets up its ways of drawing while the scene is
  // read. Until the first frame the canvas keeps the page's colour.
  gBackend->Renderer().PrepareFirstFrame(Vec3(0x0b, 0x2a, 0x44) / 255.0f);
  if (engine.Assets().Resolve("Scenes/Main", {".json"})) {
    auto built = Prefabs::BuildAsleep("Scenes/Main");
    if (!built) {
      std::fprintf(stderr, "tidepath: %s\n", built.ErrorMessage().c_str());
      return 1;
    }
    gStartScene = built.Value();
  }
  gBuilt = true;
  // clang-format off
  const bool loaded = EM_ASM_INT({ return Module.tidepathStorageLoaded ? 1 : 0; });
  // clang-format on
  if (loaded)
    StartGame();
  else
    emscripten_set_timeout(&WhileStorageLoads, 0, nullptr);
  return 0;
}
