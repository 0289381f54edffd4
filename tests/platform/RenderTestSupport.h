/*
 * Provides the shared fixture for tests that need an engine and asset files, and a component that
 * records the calls made to it by name. The fixture's constructor makes a folder, points the
 * engine's assets at it, registers the types and redirects the log; its destructor undoes the
 * redirection and removes the folder. Tests write files, act on the engine, then read the errors
 * and calls gathered.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessPlatform.h"

namespace tp::test {

// Records the methods that animation events and UI bindings call, as "<Method> <arg>".
class Receiver : public Component {
 public:
  // One list for the whole process, shared by all receivers, so the fixture clears it before each
  // test.
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  void Ping() { Calls().push_back("Ping"); }
  void TakeInt(int v) { Calls().push_back("TakeInt " + std::to_string(v)); }
  void TakeString(const std::string& s) { Calls().push_back("TakeString " + s); }
  void TakeBool(bool b) { Calls().push_back(std::string("TakeBool ") + (b ? "true" : "false")); }
  void TakeObject(Object* o) {
    // A null object or one that is not a component is written as "?".
    auto* c = dynamic_cast<Component*>(o);
    Calls().push_back("TakeObject " + (c ? c->GetSceneObject().Name() : std::string("?")));
  }
  static void Register() {
    TypeBuilder<Receiver>("Receiver")
        .Method("Ping", &Receiver::Ping)
        .Method("TakeInt", &Receiver::TakeInt)
        .Method("TakeString", &Receiver::TakeString)
        .Method("TakeBool", &Receiver::TakeBool)
        .Method("TakeObject", &Receiver::TakeObject)
        .Register();
  }
};

// A fresh engine whose assets live in a temporary folder the test writes into.
class WorldTest : public ::testing::Test {
 protected:
  WorldTest() : platform(engine) {
    // The fixture's address and the test's name keep tests from sharing a folder.
    root = std::filesystem::temp_directory_path() /
           ("tidepath_world_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root);
    engine.Assets().SetRoot(root.string());
    RegisterAllTypes();
    Receiver::Register();
    Receiver::Calls().clear();
    previousSink = Log::SetSink([this](LogLevel level, std::string_view m) {
      if (level == LogLevel::Error) errors.emplace_back(m);
    });
  }
  ~WorldTest() override {
    // The sink captures this fixture, so it must be replaced before the members are destroyed.
    Log::SetSink(previousSink);
    engine.DestroyAllImmediate();
    std::error_code ec;
    // The error code form does not throw when removal fails.
    std::filesystem::remove_all(root, ec);
  }
  void Write(const std::string& relative, const std::string& text) {
    auto file = root / relative;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode writes the bytes as given, without changing line ends.
    std::ofstream(file, std::ios::binary) << text;
  }
  std::vector<std::string>& Calls() { return Receiver::Calls(); }

  Engine engine{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform;
  std::filesystem::path root;
  std::vector<std::string> errors;
  Log::Sink previousSink;
};

}  // namespace tp::test
