#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace tp {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_->ActiveInHierarchy()) return;
  Engine& e = Engine::Current();
  if (enabled && !inUpdateList_)
    e.EnableComponent(*this);
  else if (!enabled && inUpdateList_)
    e.DisableComponent(*this);
}

const TypeInfo* Component::Type() const {
  if (!type_) type_ = TypeRegistry::Find(std::type_index(typeid(*this)));
  return type_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return Engine::Current().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) { Engine::Current().StopRoutine(handle); }
void Component::StopAllRoutines() { Engine::Current().StopRoutinesOf(*this); }

bool Component::Invoke(std::string_view method, float seconds) {
  return Engine::Current().Invoke(*this, method, seconds);
}
void Component::CancelInvoke(std::string_view method) { Engine::Current().CancelInvoke(*this, method); }
void Component::CancelInvoke() { Engine::Current().CancelInvoke(*this, {}); }
bool Component::IsInvoking(std::string_view method) const { return Engine::Current().IsInvoking(*this, method); }

bool Component::CallMethod(std::string_view method, const MethodArg& arg) {
  const TypeInfo* type = Type();
  const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
  if (!m) {
    Log::Error(std::string(type ? type->name : "component") + " on \"" + owner_->Path() + "\" has no method \"" +
               std::string(method) + "\"");
    return false;
  }
  ArgKind given = KindOf(arg);
  if (m->arg != ArgKind::None && given != m->arg) {
    Log::Error(type->name + "." + m->name + " takes " + ArgKindName(m->arg) + ", was given " + ArgKindName(given));
    return false;
  }
  m->call(*this, arg);
  return true;
}

}  // namespace tp
