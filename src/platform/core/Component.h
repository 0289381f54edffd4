#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/MethodArg.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace tp {

class Collider;
struct TypeInfo;

// Behaviour attached to a scene object. Hooks are called only while the object is
// active in the hierarchy (and, for OnEnable..LateUpdate, while the component is enabled).
class Component : public Object {
 public:
  ~Component() override;

  SceneObject& GetSceneObject() const { return *owner_; }
  Transform& GetTransform() const { return owner_->GetTransform(); }
  const std::string& Name() const { return owner_->Name(); }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return enabled_ && owner_->ActiveInHierarchy(); }

  template <class T>
  T* GetComponent() const {
    return owner_->GetComponent<T>();
  }

  // The registered type of this component, or null when its type has no table.
  const TypeInfo* Type() const;

  // Stepped routines, owned by this component; they stop when its object is deactivated
  // or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Delayed calls of a method of this component's table, after `seconds` of game time.
  // They survive deactivation and are dropped when the object is destroyed.
  bool Invoke(std::string_view method, float seconds);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;

  // Calls a method of this component's table by name; false (with an error naming it)
  // when the name is unknown or the argument does not fit.
  bool CallMethod(std::string_view method, const MethodArg& arg = {});

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // The default hooks below note that this component's type does not handle them, so the
  // engine stops calling them (overrides do not call these).
  virtual void Update() { silentHooks_ |= kUpdateHook; }
  virtual void LateUpdate() { silentHooks_ |= kLateUpdateHook; }
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) { silentHooks_ |= kEnterHook; }
  virtual void OnTriggerStay(Collider&) { silentHooks_ |= kStayHook; }
  virtual void OnTriggerExit(Collider&) { silentHooks_ |= kExitHook; }
  virtual void OnApplicationPause(bool) {}

  enum Hook : uint8_t { kEnterHook = 1, kStayHook = 2, kExitHook = 4, kUpdateHook = 8, kLateUpdateHook = 16 };
  // False once the default hook ran: the component has no handler for it.
  bool MayHandle(Hook hook) const { return (silentHooks_ & hook) == 0; }

 protected:
  Component() = default;

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* owner_ = nullptr;
  mutable const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool inUpdateList_ = false;
  uint8_t silentHooks_ = 0;
  size_t updateIndex_ = 0;
  uint64_t order_ = 0;  // creation order: the stable order of Update
};

// The one-instance helper: `static inline Handle<T> Instance` set at Awake when empty.
template <class T>
class OneInstance {
 public:
  static T* Instance() { return instance_.Get(); }

 protected:
  // Returns true when `self` became the instance.
  static bool RegisterInstance(T* self) {
    if (instance_) return false;
    instance_ = Handle<T>(self);
    return true;
  }

 private:
  static inline Handle<T> instance_;
};

}  // namespace tp
