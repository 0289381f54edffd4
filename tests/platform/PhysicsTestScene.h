/*
 * Builds small collider scenes for physics tests on an engine with a headless platform. A
 * ShapeSpec describes a shape, and the fixture's Make turns it into a placed scene object with one
 * collider and a ContactRecorder. The recorders of one fixture append to the same string list, so
 * its order is the order of the calls across objects. TakeLog hands the list over and starts an
 * empty one, which lets a test check one phase at a time.
 */
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace tp::test {

// Writes every trigger call its object receives as "<object> enter|stay|exit <other>".
class ContactRecorder : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(Collider& o) override { Write("enter", o); }
  void OnTriggerStay(Collider& o) override { Write("stay", o); }
  void OnTriggerExit(Collider& o) override { Write("exit", o); }

 private:
  void Write(const char* what, Collider& o) {
    // Without a list the call is dropped, so a recorder may exist before its log is set.
    if (log) log->push_back(Name() + " " + what + " " + o.Name());
  }
};

// A collider description for tables of cases.
struct ShapeSpec {
  enum Kind { Box, Sphere, Capsule } kind = Sphere;
  Vec3 size{1, 1, 1};  // box
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  Vec3 euler{0, 0, 0};
  Vec3 scale{1, 1, 1};
};

inline ShapeSpec BoxSpec(Vec3 size, Vec3 euler = {0, 0, 0}) { return {ShapeSpec::Box, size, 0.5f, 2, 1, euler}; }
inline ShapeSpec SphereSpec(float r, Vec3 scale = {1, 1, 1}) {
  return {ShapeSpec::Sphere, {1, 1, 1}, r, 2, 1, {0, 0, 0}, scale};
}
inline ShapeSpec CapsuleSpec(float r, float h, Vec3 euler = {0, 0, 0}, int dir = 1) {
  return {ShapeSpec::Capsule, {1, 1, 1}, r, h, dir, euler};
}

class PhysicsScene : public ::testing::Test {
 protected:
  Engine engine{std::make_shared<AssetDatabase>()};
  // Constructed from engine, so it has to stay declared after it.
  HeadlessPlatform platform{engine};
  std::vector<std::string> log;

  SceneObject* Make(const std::string& name, const ShapeSpec& shape, Vec3 position, bool trigger,
                    SceneObject* parent = nullptr) {
    SceneObject* o = engine.CreateObject(name, parent);
    o->GetTransform().SetPosition(position);
    o->GetTransform().SetLocalEulerAngles(shape.euler);
    o->GetTransform().SetLocalScale(shape.scale);
    // Each case below must set this: it is dereferenced after the switch, so a new Kind without a
    // case would leave it null.
    Collider* c = nullptr;
    switch (shape.kind) {
      case ShapeSpec::Box: {
        auto* b = o->AddComponent<BoxCollider>();
        b->size = shape.size;
        c = b;
        break;
      }
      case ShapeSpec::Sphere: {
        auto* s = o->AddComponent<SphereCollider>();
        s->radius = shape.radius;
        c = s;
        break;
      }
      case ShapeSpec::Capsule: {
        auto* k = o->AddComponent<CapsuleCollider>();
        k->radius = shape.radius;
        k->height = shape.height;
        k->direction = shape.direction;
        c = k;
        break;
      }
    }
    c->isTrigger = trigger;
    o->AddComponent<ContactRecorder>()->log = &log;
    return o;
  }

  // Recorders keep pointing at the same vector object, which is only emptied here, so they go on
  // writing after a take.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
};

}  // namespace tp::test
