#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace tp {

namespace {
Engine* g_current = nullptr;

// Asks for the cache line holding `address`, without reading it (a prefetch never faults).
// GCC drops __builtin_prefetch when it decides the prefetch is all a function does, so on
// x86 the instruction is written out.
inline void PrefetchLine(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("prefetcht0 (%0)" : : "r"(address));
#else
  __builtin_prefetch(address);
#endif
}
// Game time is a sum of float steps; compare with a little slack so that a wait of
// exactly N steps' worth of seconds ends on that step.
constexpr double kTimeSlack = 1e-6;
}  // namespace

struct Engine::RoutineEntry {
  Routine::Handle handle;
  const Component* owner = nullptr;  // identity only: deactivation and destruction stop its routines
  uint64_t id = 0;
  // The wait, mirrored from the promise after each resume so the scan need not touch frames.
  RoutineWait wait = RoutineWait::None;
  uint64_t waitFrame = 0;
  double wakeTime = 0;
  bool running = false;
  bool stopRequested = false;
};

struct Engine::InvokeEntry {
  double due = 0;
  uint64_t seq = 0;
  Handle<Component> target;
  std::string method;
  MethodArg arg;
};

namespace {
struct InvokeLater {
  template <class E>
  bool operator()(const E& a, const E& b) const {  // min-heap on (due, seq)
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
  }
};
}  // namespace

Engine::Engine() : previous_(g_current) {
  root_.reset(new SceneObject(*this, "<root>"));
  root_->activeInHierarchy_ = true;
  staging_.reset(new SceneObject(*this, "<staging>"));
  staging_->activeSelf_ = false;
  g_current = this;
}

Engine::Engine(std::shared_ptr<AssetDatabase> assets) : Engine() { assets_ = std::move(assets); }

Engine::~Engine() {
  DestroyAllImmediate();
  staging_.reset();
  root_.reset();
  // The worlds held by the frame passes outlive every object that reports to them, and
  // still see this engine as current while they go.
  systems_ = {};
  worlds_.clear();
  g_current = previous_;
}

Engine& Engine::Current() {
  assert(g_current && "no engine is running: create a tp::Engine first");
  return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

AssetDatabase& Engine::Assets() {
  if (!assets_) {
    std::fputs("no asset database: hand the engine one with Engine::SetAssets before loading\n", stderr);
    std::abort();
  }
  return *assets_;
}
void Engine::SetAssets(std::shared_ptr<AssetDatabase> assets) { assets_ = std::move(assets); }

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent) {
  if (!parent) parent = root_.get();
  auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject* raw = obj.get();
  raw->parent_ = parent;
  raw->activeInHierarchy_ = parent->activeInHierarchy_;
  parent->children_.push_back(std::move(obj));
  return raw;
}

SceneObject* Engine::Find(std::string_view path) const { return root_->Find(path); }

// ---- activation -------------------------------------------------------------------

void Engine::OnComponentAdded(Component& c) {
  c.order_ = nextOrder_++;
  SceneObject& o = *c.owner_;
  if (!o.activeInHierarchy_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  if (o.activeInHierarchy_ && c.enabled_) EnableComponent(c);
}

void Engine::RunActivation(SceneObject& o) {
  o.activeInHierarchy_ = true;
  // Index loops: a hook may add components or children.
  for (size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i) {
    Component& c = *o.components_[i];
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
    }
    if (o.activeInHierarchy_ && c.enabled_ && !c.inUpdateList_) EnableComponent(c);
  }
  for (size_t i = 0; i < o.children_.size() && o.activeInHierarchy_; ++i) {
    SceneObject& ch = *o.children_[i];
    if (ch.activeSelf_ && !ch.activeInHierarchy_) RunActivation(ch);
  }
}

void Engine::RunDeactivation(SceneObject& o) {
  o.activeInHierarchy_ = false;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.inUpdateList_) DisableComponent(c);
    StopRoutinesOf(c);
  }
  for (size_t i = 0; i < o.children_.size(); ++i) {
    SceneObject& ch = *o.children_[i];
    if (ch.activeInHierarchy_) RunDeactivation(ch);
  }
}

void Engine::EnableComponent(Component& c) {
  c.inUpdateList_ = true;
  if (!updateList_.empty() && updateList_.back().component && updateList_.back().component->order_ > c.order_)
    updateListDirty_ = true;
  c.updateIndex_ = updateList_.size();
  updateList_.push_back({&c, c.silentHooks_});
  if (!c.started_) startQueue_.push_back(&c);
  c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
  c.inUpdateList_ = false;
  assert(c.updateIndex_ < updateList_.size() && updateList_[c.updateIndex_].component == &c);
  updateList_[c.updateIndex_].component = nullptr;
  ++updateListHoles_;
  std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
  c.OnDisable();
}

void Engine::CompactUpdateList() {
  if (updateListHoles_) {
    std::erase_if(updateList_, [](const UpdateEntry& e) { return !e.component; });
    updateListHoles_ = 0;
    updateListDirty_ = true;  // indices moved
  }
  if (!updateListDirty_) return;
  std::sort(updateList_.begin(), updateList_.end(),
            [](const UpdateEntry& a, const UpdateEntry& b) { return a.component->order_ < b.component->order_; });
  for (size_t i = 0; i < updateList_.size(); ++i) updateList_[i].component->updateIndex_ = i;
  updateListDirty_ = false;
}

// ---- the frame --------------------------------------------------------------------

void Engine::Step(float deltaTime) {
  // 1. Advance game time.
  deltaTime_ = deltaTime;
  gameTime_ += deltaTime;
  ++frame_;
  // 2. This frame's touches and joystick axes.
  if (systems_.collectInput) systems_.collectInput(input_);
  // 3. Trigger contacts: enter / stay / exit.
  for (auto& pass : systems_.contacts) pass();
  // 4. Start for components that have not started.
  RunStarts();
  // 5. Update, in creation order.
  RunUpdates(false);
  // 6. Delayed calls that are due.
  RunDueInvokes();
  // 7. Routines waiting for the next frame or for seconds that have passed.
  ResumeRoutines(false);
  // Animators advance after the logic that sets their parameters.
  for (auto& pass : systems_.animation) pass();
  // 8. LateUpdate.
  RunUpdates(true);
  // 9. Render and screen captures.
  for (auto& pass : systems_.render) pass();
  // 10. Routines waiting for the end of the frame.
  ResumeRoutines(true);
  // 11. Objects destroyed during the frame go now.
  FlushDestroyed();
}

void Engine::RunStarts() {
  // A Start may enable more components; they start in this same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c || c->started_ || !c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  startQueue_.clear();
}

void Engine::RunUpdates(bool late) {
  CompactUpdateList();
  const size_t count = updateList_.size();
  const Component::Hook hook = late ? Component::kLateUpdateHook : Component::kUpdateHook;
  for (size_t i = 0; i < count; ++i) {
    // With thousands of components the loop waits on memory, not arithmetic. Each step asks
    // for what a later one will read: the component twelve places ahead, and the object of
    // the one eight ahead (that component is in cache by then). Kept to a few instructions:
    // in a small scene everything is in cache already and this is pure overhead.
    if (i + 12 < count) {
      const UpdateEntry* list = updateList_.data();
      if (const Component* c = list[i + 12].component; c && !(list[i + 12].silent & hook)) {
        PrefetchLine(c);
        PrefetchLine(reinterpret_cast<const char*>(c) + 64);
      }
      if (const Component* c = list[i + 8].component; c && !(list[i + 8].silent & hook)) {
        // Moving the object reads its parent, its child list (to mark the children) and its
        // transform's world pose: the dirty flag and the matrix's last column.
        const SceneObject& o = *c->owner_;
        PrefetchLine(&o.parent_);
        PrefetchLine(&o.children_);
        const char* pose = reinterpret_cast<const char*>(&o.transform_.pose_);
        PrefetchLine(pose + kPoseDirtyAt);
        PrefetchLine(pose + kPosePositionAt);
        PrefetchLine(pose + kPosePositionAt + sizeof(Vec3) - 1);  // the column may cross a line
      }
    }
    UpdateEntry& e = updateList_[i];
    Component* c = e.component;
    if (!c || (e.silent & hook) || !c->started_) continue;
    if (late)
      c->LateUpdate();
    else
      c->Update();
    // The hook may have grown the list: index it again.
    if (!c->MayHandle(hook)) updateList_[i].silent |= hook;
  }
}

void Engine::SetPaused(bool paused) {
  paused_ = paused;
  CompactUpdateList();
  std::vector<Handle<Component>> targets;
  for (const UpdateEntry& e : updateList_) targets.emplace_back(e.component);
  for (auto& h : targets)
    if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
}

// ---- delayed calls ----------------------------------------------------------------

bool Engine::Invoke(Component& target, std::string_view method, float seconds, MethodArg arg) {
  const TypeInfo* type = target.Type();
  if (!type || !type->FindMethod(method)) {
    Log::Error("Invoke: " + std::string(type ? type->name : "component") + " on \"" + target.GetSceneObject().Path() +
               "\" has no method \"" + std::string(method) + "\" in its table");
    return false;
  }
  invokes_.push_back(InvokeEntry{gameTime_ + std::max(0.0f, seconds), nextInvokeSeq_++, Handle<Component>(&target),
                                 std::string(method), std::move(arg)});
  std::push_heap(invokes_.begin(), invokes_.end(), InvokeLater{});
  return true;
}

void Engine::CancelInvoke(const Component& target, std::string_view method) {
  Handle<Component> h(&target);
  auto before = invokes_.size();
  std::erase_if(invokes_,
                [&](const InvokeEntry& e) { return e.target == h && (method.empty() || e.method == method); });
  if (invokes_.size() != before) std::make_heap(invokes_.begin(), invokes_.end(), InvokeLater{});
}

bool Engine::IsInvoking(const Component& target, std::string_view method) const {
  Handle<Component> h(&target);
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const InvokeEntry& e) { return e.target == h && (method.empty() || e.method == method); });
}

void Engine::RunDueInvokes() {
  // Calls queued while this pass runs wait for the next frame, so a method that
  // re-invokes itself with no delay cannot spin the frame forever.
  const uint64_t limit = nextInvokeSeq_;
  while (!invokes_.empty()) {
    const InvokeEntry& top = invokes_.front();
    if (top.due > gameTime_ + kTimeSlack || top.seq >= limit) break;
    std::pop_heap(invokes_.begin(), invokes_.end(), InvokeLater{});
    InvokeEntry e = std::move(invokes_.back());
    invokes_.pop_back();
    if (Component* c = e.target.Get()) c->CallMethod(e.method, e.arg);
  }
}

// ---- routines ---------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  if (!owner.GetSceneObject().ActiveInHierarchy()) {
    Log::Error("StartRoutine: \"" + owner.GetSceneObject().Path() + "\" is inactive; the routine was not started");
    return {};
  }
  RoutineEntry entry;
  entry.handle = routine.Release();
  entry.owner = &owner;
  entry.id = nextRoutineId_++;
  routines_.push_back(entry);
  size_t index = routines_.size() - 1;
  Resume(index);  // runs up to its first wait now
  const RoutineEntry& e = routines_[index];
  return e.stopRequested ? RoutineHandle{} : RoutineHandle{e.id};
}

void Engine::Resume(size_t index) {
  // The routine may start others (growing the vector): index, never hold a reference.
  routines_[index].running = true;
  Routine::Handle h = routines_[index].handle;
  h.resume();
  RoutineEntry& e = routines_[index];
  e.running = false;
  const auto& p = h.promise();
  e.wait = p.wait;
  e.waitFrame = p.waitFrame;
  e.wakeTime = p.wakeTime;
  if (p.wait == RoutineWait::Done && !e.stopRequested) {
    e.stopRequested = true;
    ++stoppedRoutines_;
  }
}

void Engine::StopRoutine(RoutineHandle handle) {
  if (!handle) return;
  for (auto& e : routines_)
    if (e.id == handle.id && !e.stopRequested) {
      e.stopRequested = true;
      ++stoppedRoutines_;
    }
}

void Engine::StopRoutinesOf(const Component& owner) {
  for (auto& e : routines_)
    if (e.owner == &owner && !e.stopRequested) {
      e.stopRequested = true;
      ++stoppedRoutines_;
    }
}

size_t Engine::RunningRoutineCount() const { return routines_.size() - stoppedRoutines_; }

void Engine::ResumeRoutines(bool endOfFrame) {
  // Only routines that were waiting when the pass began: one started or re-armed during
  // it has a wait that began in this frame (or sits past `count`).
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    const RoutineEntry& e = routines_[i];
    if (e.stopRequested) continue;
    bool due;
    if (endOfFrame)
      due = e.wait == RoutineWait::EndOfFrame;
    else
      due = e.waitFrame < frame_ && (e.wait == RoutineWait::NextFrame ||
                                     (e.wait == RoutineWait::Seconds && gameTime_ + kTimeSlack >= e.wakeTime));
    if (due) Resume(i);
  }
  ReapRoutines();
}

void Engine::ReapRoutines() {
  // Frames of finished and stopped routines are freed here, never mid-resume.
  if (stoppedRoutines_ == 0) return;
  std::erase_if(routines_, [this](RoutineEntry& e) {
    if (!e.stopRequested || e.running) return false;
    e.handle.destroy();
    --stoppedRoutines_;
    return true;
  });
}

// ---- destruction ------------------------------------------------------------------

void Engine::Destroy(SceneObject* object) {
  if (!object || object == root_.get() || object == staging_.get() || object->destroyPending_) return;
  object->destroyPending_ = true;
  destroyQueue_.emplace_back(object);
}

void Engine::DestroyComponent(Component* component) {
  if (component) componentDestroyQueue_.emplace_back(component);
}

namespace {
void CallOnDestroy(SceneObject& o) {
  for (auto& c : o.Components()) c->OnDestroy();
  for (auto& ch : o.Children()) CallOnDestroy(*ch);
}
}  // namespace

void Engine::DestroyNow(SceneObject* o) {
  if (o->activeInHierarchy_) RunDeactivation(*o);
  CallOnDestroy(*o);
  if (o->parent_) {
    auto owned = o->parent_->DetachChild(o);
    owned.reset();
  }
}

void Engine::FlushDestroyed() {
  // An OnDestroy may destroy more; keep going until the queues are empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& h : components) {
      Component* c = h.Get();
      if (!c) continue;
      if (c->inUpdateList_) DisableComponent(*c);
      StopRoutinesOf(*c);
      c->OnDestroy();
      auto& list = c->owner_->components_;
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& h : objects)
      if (SceneObject* o = h.Get()) DestroyNow(o);
  }
  CompactUpdateList();
  ReapRoutines();
}

void Engine::DestroyAllImmediate() {
  tearingDown_ = true;
  if (root_) {
    while (!root_->children_.empty()) DestroyNow(root_->children_.back().get());
  }
  if (staging_) {
    while (!staging_->children_.empty()) DestroyNow(staging_->children_.back().get());
  }
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  invokes_.clear();
  startQueue_.clear();
  updateList_.clear();
  updateListHoles_ = 0;
  for (auto& e : routines_) e.handle.destroy();
  routines_.clear();
  stoppedRoutines_ = 0;
  tearingDown_ = false;
}

}  // namespace tp

namespace tp {
size_t Engine::PendingInvokeCount() const { return invokes_.size(); }
}  // namespace tp
