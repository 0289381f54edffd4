#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MethodArg.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Devices.h"
#include "platform/core/InputState.h"

namespace tp {

class AssetDatabase;

// Hooks that the world's systems (physics, animation, rendering, capture) plug into the
// frame. Each is called at its place in Engine::Step.
struct FrameSystems {
  std::function<void(InputState&)> collectInput;  // step 2
  std::vector<std::function<void()>> contacts;    // step 3
  std::vector<std::function<void()>> animation;   // between routines and LateUpdate
  std::vector<std::function<void()>> render;      // step 9: draw, then screen captures
};

// Owns the scene and runs the frame loop. One engine is current at a time; the
// game's static helpers (Time, Input, Random, the one instances) read the current one.
class Engine {
 public:
  Engine();
  explicit Engine(std::shared_ptr<AssetDatabase> assets);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // Creates an object under `parent` (the scene root when null). It starts active, so
  // under an active parent its components' Awake/OnEnable run as they are added.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // An inactive holder outside the scene: loaders build a whole tree under it, then
  // move it to its parent with SetParent, so that nothing wakes before every field is set.
  SceneObject& Staging() { return *staging_; }

  // Destroys at the end of this frame; until then the object stays findable.
  void Destroy(SceneObject* object);
  void DestroyComponent(Component* component);
  // Destroys everything now; only for shutdown and tests.
  void DestroyAllImmediate();
  // True while DestroyAllImmediate takes the scene down (components may skip follow-ups).
  bool TearingDown() const { return tearingDown_; }

  SceneObject& Root() { return *root_; }
  // Slash path from the scene root; inactive objects are found too.
  SceneObject* Find(std::string_view path) const;

  // One frame of `deltaTime` seconds. The frame order lives here and only here.
  void Step(float deltaTime);

  float DeltaTime() const { return deltaTime_; }
  // How fast the scenery's own motion runs (idle animations, spinning props, particles):
  // 1 in play; a window left at rest eases it to 0 so the picture holds still but for the sea.
  // Game time, routines and timers are not touched.
  float SceneryPace() const { return sceneryPace_; }
  void SetSceneryPace(float pace) { sceneryPace_ = pace; }
  double GameTime() const { return gameTime_; }
  uint64_t FrameCount() const { return frame_; }

  // Focus loss / background: OnApplicationPause on every active component.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  FrameSystems& Systems() { return systems_; }
  Devices& GetDevices() { return devices_; }
  InputState& GetInput() { return input_; }
  // The asset database is handed in by whoever builds the engine (the program, a test):
  // asking for it before then is a programming error, reported and stopped.
  AssetDatabase& Assets();
  void SetAssets(std::shared_ptr<AssetDatabase> assets);

  // One world of each kind per engine (physics, rendering, UI), made by `make(engine)` on
  // first use; `make` also hooks the world's passes into Systems(). Worlds are freed after
  // every object and every pass, so a pass may hold a plain pointer to its world.
  template <class W, class Make>
  std::shared_ptr<W> World(Make&& make) {
    std::shared_ptr<void>& slot = worlds_[std::type_index(typeid(W))];
    if (!slot) slot = make(*this);
    return std::static_pointer_cast<W>(slot);
  }

  // Routines and delayed calls (used through Component).
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Component& owner);
  size_t RunningRoutineCount() const;
  bool Invoke(Component& target, std::string_view method, float seconds, MethodArg arg = {});
  void CancelInvoke(const Component& target, std::string_view method);  // empty: all
  bool IsInvoking(const Component& target, std::string_view method) const;
  size_t PendingInvokeCount() const;

 private:
  friend class SceneObject;
  friend class Component;
  struct RoutineEntry;
  struct InvokeEntry;

  void OnComponentAdded(Component& c);
  void RunActivation(SceneObject& o);
  void RunDeactivation(SceneObject& o);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void RunStarts();
  void RunUpdates(bool late);
  void RunDueInvokes();
  void ResumeRoutines(bool endOfFrame);
  void Resume(size_t index);
  void ReapRoutines();
  void FlushDestroyed();
  void DestroyNow(SceneObject* o);
  void CompactUpdateList();

  std::unique_ptr<SceneObject> root_;
  std::unique_ptr<SceneObject> staging_;
  std::shared_ptr<AssetDatabase> assets_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> worlds_;
  FrameSystems systems_;
  Devices devices_;
  InputState input_;
  float deltaTime_ = 0;
  float sceneryPace_ = 1;
  double gameTime_ = 0;
  uint64_t frame_ = 0;
  bool paused_ = false;
  bool tearingDown_ = false;
  uint64_t nextOrder_ = 1;
  // Active and enabled components, by creation order, each with the hooks its type turned
  // out not to handle: a pass skips those without touching the component's memory.
  struct UpdateEntry {
    Component* component;
    uint8_t silent;
  };
  std::vector<UpdateEntry> updateList_;
  bool updateListDirty_ = false;
  size_t updateListHoles_ = 0;
  std::vector<Component*> startQueue_;
  std::vector<Handle<SceneObject>> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  std::vector<RoutineEntry> routines_;  // by value: the per-frame scan stays in one block
  size_t stoppedRoutines_ = 0;
  uint64_t nextRoutineId_ = 1;
  std::vector<InvokeEntry> invokes_;  // a min-heap by (due, sequence)
  uint64_t nextInvokeSeq_ = 1;
  Engine* previous_ = nullptr;
};

}  // namespace tp
