// The browser program: the game's main scene on the web backend, one engine step per
// animation frame. The page reads the game's state through tp_probe (tests, budgets).
#include <emscripten.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/DemoSolution.h"
#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"
#include "platform/web/WebBackend.h"
#include "profile/UserProfile.h"
#include "session/GamePlay.h"
#include "session/WayPointManager.h"
#include "ui/ScreenContainer.h"

namespace {

tp::Engine* gEngine = nullptr;
tp::WebBackend* gBackend = nullptr;
double gFirstFrameMs = -1;

EM_BOOL Tick(double nowMs, void*) {
  gBackend->Frame(nowMs);
  if (gFirstFrameMs < 0) gFirstFrameMs = emscripten_get_now();
  return EM_TRUE;
}

bool Shown(tp::Handle<tp::SceneObject> tp::ScreenContainer::*screen) {
  tp::ScreenContainer* sc = tp::ScreenContainer::Instance();
  tp::SceneObject* s = sc ? (sc->*screen).Get() : nullptr;
  return s && s->ActiveInHierarchy();
}

}  // namespace

// The game's state as JSON: profile, which screens show, where the PLAY button and the level's
// designer stroke are on the page (CSS pixels from the top-left), frame times.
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
  j["level"] = UserProfile::UserCurrentLevel();
  UserProfile* p = UserProfile::Instance();
  j["name"] = p ? p->PlayerName : "";
  j["playing"] = p && p->IsGameStart;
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

// The page is going away (tab closed, app switched on a phone): pause and write storage.
extern "C" EMSCRIPTEN_KEEPALIVE void tp_page_hide() {
  if (gBackend) gBackend->SetPaused(true);
}
extern "C" EMSCRIPTEN_KEEPALIVE void tp_time_with_gpu(int on) {
  if (gBackend) gBackend->SetTimeWithGpu(on != 0);
}
extern "C" EMSCRIPTEN_KEEPALIVE void tp_page_show() {
  if (gBackend) gBackend->SetPaused(false);
}

int main() {
  using namespace tp;
  gEngine = new Engine();
  Engine& engine = *gEngine;
  engine.Assets().SetRoot("/assets");
  gBackend = new WebBackend(engine, "/data");
  if (Status s = gBackend->Open(); !s) {
    std::fprintf(stderr, "tidepath: %s\n", s.ErrorMessage().c_str());
    return 1;
  }
  RegisterAllTypes();
  if (Status s = App::LoadStartScene(engine); !s) {
    std::fprintf(stderr, "tidepath: %s\n", s.ErrorMessage().c_str());
    return 1;
  }
  gBackend->Renderer().Sea().surfaceObject = "SurfaceCollider";
  gBackend->onBack = [] {
    UiEvents::Back();
    return true;
  };
  // clang-format off
  EM_ASM({
    window.addEventListener('pagehide', function() { _tp_page_hide(); });
    window.addEventListener('pageshow', function(e) { if (e.persisted) _tp_page_show(); });
  });
  // clang-format on
  emscripten_request_animation_frame_loop(&Tick, nullptr);
  return 0;
}
