#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"

namespace tp {

HeadlessPlatform::HeadlessPlatform(Engine& engine, HeadlessOptions options)
    : engine_(engine), options_(std::move(options)), clock_(options_.now) {
  dataDir_ = options_.dataDir;
  if (dataDir_.empty()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tidepath-XXXXXX").string();
    if (char* made = ::mkdtemp(tmpl.data())) {
      dataDir_ = made;
      ownsDataDir_ = true;
    } else {
      dataDir_ = "tidepath-data";
    }
  }
  // Programs take the folder before they get here and refuse to run without it; a platform
  // made directly (tests, tools) still works but says that it shares the folder.
  if (auto lock = DataFolderLock::Acquire(dataDir_))
    lock_ = std::move(lock.Value());
  else
    Log::Error(lock.ErrorMessage());
  files_ = std::make_unique<DiskDataFolder>(dataDir_);
  prefs_ = std::make_unique<JsonPreferences>(*files_);

  Devices& d = engine_.GetDevices();
  d.prefs = prefs_.get();
  d.files = files_.get();
  d.clock = &clock_;
  d.screen = {options_.screenWidth, options_.screenHeight};
  recorded_ = std::make_shared<RecordingDevices>(calls_, *files_, d.screen);
  recorded_->Install(d);
  // Screenshots are written after the frame is drawn; the hook outlives nothing it uses.
  engine_.Systems().render.push_back([weak = std::weak_ptr<RecordingDevices>(recorded_)] {
    if (auto r = weak.lock()) r->capture.Flush();
  });
  engine_.Systems().collectInput = [this](InputState& s) { Collect(s); };
}

HeadlessPlatform::~HeadlessPlatform() {
  Devices& d = engine_.GetDevices();
  d.prefs = nullptr;
  d.files = nullptr;
  d.clock = nullptr;
  recorded_->Uninstall(d);
  recorded_.reset();
  engine_.Systems().collectInput = nullptr;
  prefs_.reset();
  files_.reset();
  lock_.reset();
  if (ownsDataDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

void HeadlessPlatform::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void HeadlessPlatform::RunSeconds(double seconds) {
  double end = engine_.GameTime() + seconds - 1e-9;
  while (engine_.GameTime() < end) Step();
}

void HeadlessPlatform::TouchDown(int finger, Vec2 p) { pending_.push_back({InputEvent::Kind::Down, 0, finger, p}); }
void HeadlessPlatform::TouchMove(int finger, Vec2 p) { pending_.push_back({InputEvent::Kind::Move, 0, finger, p}); }
void HeadlessPlatform::TouchUp(int finger) { pending_.push_back({InputEvent::Kind::Up, 0, finger, {}}); }
void HeadlessPlatform::SetAxes(float h, float v) {
  InputEvent e;
  e.kind = InputEvent::Kind::Axes;
  e.horizontal = h;
  e.vertical = v;
  pending_.push_back(e);
}

void HeadlessPlatform::Schedule(std::vector<InputEvent> events) {
  std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; });
  script_ = std::move(events);
  scriptAt_ = 0;
}

void HeadlessPlatform::Apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Down:
      fingers_[e.finger] = {e.position, TouchPhase::Began};
      break;
    case InputEvent::Kind::Move:
      if (auto it = fingers_.find(e.finger); it != fingers_.end()) {
        it->second.position = e.position;
        if (it->second.phase != TouchPhase::Began) it->second.phase = TouchPhase::Moved;
      }
      break;
    case InputEvent::Kind::Up:
      if (auto it = fingers_.find(e.finger); it != fingers_.end()) it->second.phase = TouchPhase::Ended;
      break;
    case InputEvent::Kind::Axes:
      horizontal_ = std::clamp(e.horizontal, -1.0f, 1.0f);
      vertical_ = std::clamp(e.vertical, -1.0f, 1.0f);
      break;
  }
}

void HeadlessPlatform::Collect(InputState& state) {
  // Touches that ended last frame are gone; the rest stand still unless moved now.
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    if (it->second.phase == TouchPhase::Ended || it->second.phase == TouchPhase::Canceled) {
      it = fingers_.erase(it);
    } else {
      it->second.phase = TouchPhase::Stationary;
      ++it;
    }
  }
  while (scriptAt_ < script_.size() && script_[scriptAt_].time <= engine_.GameTime() + 1e-9)
    Apply(script_[scriptAt_++]);
  for (auto& e : pending_) Apply(e);
  pending_.clear();
  state.touches.clear();
  for (auto& [id, f] : fingers_) state.touches.push_back({id, f.position, f.phase});
  state.horizontal = horizontal_;
  state.vertical = vertical_;
}

}  // namespace tp
