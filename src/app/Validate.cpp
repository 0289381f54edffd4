/*
 * Holds the main scene, the level templates and the data templates against the shape the game code
 * expects, and gathers one line of text per problem. Run sets up a headless engine and calls All,
 * which takes the scene first because its TotalLevels says which templates must exist. A scene or
 * template must pass Prefabs::Validate before it is instantiated under the engine's staging
 * object, walked by the Check functions and destroyed. Those functions share one Checker, so a
 * problem in one part does not keep the others from being looked at.
 */
#include "app/Validate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <system_error>

#include "app/App.h"
#include "app/Cli.h"
#include "app/DemoSolution.h"
#include "app/Registration.h"
#include "app/ValidateScreens.h"
#include "hazards/AnimalsAnimationEvents.h"
#include "session/FollowMovingObject.h"
#include "session/HeadInWaterDetecter.h"
#include "hazards/SharkMovement.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SeaBackdrop.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/device/DataFolderLock.h"
#include "profile/ProfileDocuments.h"
#include "profile/UserProfile.h"
#include "session/CameraMovement.h"
#include "session/GameLayers.h"
#include "session/GamePlay.h"
#include "session/LevelManager.h"
#include "session/PlayerMovement.h"
#include "session/WayPointManager.h"
#include "ui/LevelMapScreen.h"
#include "ui/ScreenContainer.h"

namespace tp {

namespace {

// Direct children of a level's root that the session and the captures look up by name.
constexpr const char* kRequiredChildren[] = {"BoundryCubes",  "JoyStickCube", "CharacterParent", "FirstJumpPath",
                                             "WaterSplash",   "EndPoint",     "EndPointFinal_1", "EndPointFinal_2",
                                             "ConfettiBlast", "Chest",        "SmokeParticles",  "SeaAnimals"};

// Most pickups a level may hold: the star bar has three icons and the treasure earns one.
constexpr int kMaxStarPickups = 2;

// Gathers the problems of one file in the order found. The messages are finished strings, so they
// outlive the tree they describe.
class Checker {
 public:
  explicit Checker(std::string file) : file_(std::move(file)) {}

  // Builds file, place and problem into one line, such as LevelPrefab/Level_3 at
  // "SeaAnimals/Shark": a shark needs a trigger collider. With a null object the place is left
  // out, which suits problems about something that is nowhere in the tree.
  void Fail(const SceneObject* at, const std::string& what) {
    std::string where = at ? " at \"" + RelativePath(*at) + "\"" : "";
    errors_.push_back(file_ + where + ": " + what);
  }
  void Fail(const std::string& what) { Fail(nullptr, what); }
  // Moves the list out, so it belongs at the very end of a check, after the last Fail.
  std::vector<std::string> Take() { return std::move(errors_); }
  void SetRoot(const SceneObject* root) { root_ = root; }

  // Climbs the parents and puts each name in front, stopping below the root: a Shark under
  // SeaAnimals gives "SeaAnimals/Shark". The root itself gives its own name, since its path would
  // otherwise be empty. SetRoot has to come first, or the climb goes on through the staging object
  // the tree hangs under.
  std::string RelativePath(const SceneObject& o) const {
    if (&o == root_) return o.Name();
    std::string path = o.Name();
    for (const SceneObject* p = o.Parent(); p && p != root_; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
  }

 private:
  std::string file_;
  // Borrowed, not owned: the tree must still exist whenever Fail is given an object, because the
  // path is read from it at that moment.
  const SceneObject* root_ = nullptr;
  std::vector<std::string> errors_;
};

// Visits an object before its children, starting with the given one, so a check on the root or on
// the character's own object is part of the walk. The callback must not add or remove children
// while the loop runs over them.
void Walk(const SceneObject& o, const std::function<void(const SceneObject&)>& f) {
  f(o);
  for (auto& c : o.Children()) Walk(*c, f);
}

// An object counts as being under itself, so a reference to the root passes too.
bool IsUnder(const SceneObject& o, const SceneObject& root) {
  for (const SceneObject* p = &o; p; p = p->Parent())
    if (p == &root) return true;
  return false;
}

// Looks at the object's own colliders and not at its children's. A solid collider beside the
// trigger does no harm, as the first trigger found is enough.
const Collider* TriggerOn(const SceneObject& o) {
  for (Collider* c : o.GetComponents<Collider>())
    if (c->isTrigger) return c;
  return nullptr;
}

// An empty handle and one that points out of the tree both give false, so callers report the two
// with one message. A component is judged by the object it sits on, and a SceneObject by itself.
template <class T>
bool Inside(const Handle<T>& h, const SceneObject& root) {
  const T* t = h.Get();
  if (!t) return false;
  if constexpr (std::is_same_v<T, SceneObject>)
    return IsUnder(*t, root);
  else
    return IsUnder(t->GetSceneObject(), root);
}

// Each tile of the map has the parts the map shows, and its button names its own place on the
// page: a tile that called with another place would start another level than it shows.
void CheckLevelMap(Checker& c, const SceneObject& root) {
  std::vector<LevelMapScreen*> maps;
  root.GetComponentsInChildren(maps, true);
  for (const LevelMapScreen* map : maps) {
    const SceneObject* tiles = map->Tiles.Get();
    if (!tiles || !IsUnder(*tiles, root) || tiles->ChildCount() == 0) {
      // Without tiles there is nothing to compare, so this map is left and the next one is looked
      // at.
      c.Fail(&map->GetSceneObject(), "LevelMapScreen.Tiles must point at an object whose children are the tiles");
      continue;
    }
    for (int i = 0; i < tiles->ChildCount(); ++i) {
      // The order of the children is the numbering: the tile at index 2 is place 3 and its button
      // must pass 3. Moving a tile among its siblings therefore means changing its argument as
      // well.
      const SceneObject* tile = tiles->GetChild(i);
      for (const char* part : {"Number", "Stars", "Current", "Lock"})
        if (!tile->Find(part)) c.Fail(tile, std::string("a map tile needs a child \"") + part + "\"");
      const Button* button = tile->GetComponent<Button>();
      // One matching call among the button's clicks is enough, and further calls are allowed. A
      // tile without a Button leaves this false and gets the same message.
      bool calls = false;
      if (button)
        for (const UiCall& call : button->onClick)
          calls = calls || (call.method == "OnTileButtonPressed" && call.argument == MethodArg(i + 1));
      if (!calls)
        c.Fail(tile, "a map tile's Button must call LevelMapScreen.OnTileButtonPressed with its place, " +
                         std::to_string(i + 1));
    }
  }
}

void CheckCharacter(Checker& c, const SceneObject& root, const LevelManager& lm) {
  const SceneObject* player = lm.MyPlayer.Get();
  // LevelTree has already reported an empty MyPlayer, so this returns without a second message.
  if (!player) return;
  const WayPointManager* follower = player->GetComponent<WayPointManager>();
  if (!follower) {
    c.Fail(player, "the character (LevelManager.MyPlayer) needs a WayPointManager");
  } else if (!Inside(follower->Pos_0, root)) {
    c.Fail(player, "WayPointManager.Pos_0 (the jump-in point) must point at an object of the level");
  }
  if (!TriggerOn(*player))
    c.Fail(player, "the character needs a trigger collider on its own object (treasure and shark contacts)");
  if (!player->GetComponent<Animator>()) c.Fail(player, "the character needs an Animator (\"AnimationIndex\")");
  const SceneObject* mesh = player->Find("Stick_Man");
  if (!mesh)
    c.Fail(player, "the character needs a child \"Stick_Man\"");
  else if (!mesh->GetComponent<SkinnedMeshRenderer>())
    c.Fail(mesh, "\"Stick_Man\" needs a SkinnedMeshRenderer (dress textures)");

  // More than one head is accepted, but each must have a trigger on its own object. The count is
  // there for the opposite case, a character in which the walk meets no head at all.
  int heads = 0;
  Walk(*player, [&](const SceneObject& o) {
    if (!o.GetComponent<HeadInWaterDetecter>()) return;
    ++heads;
    if (!TriggerOn(o)) c.Fail(&o, "the head (HeadInWaterDetecter) needs a trigger collider on the same object");
  });
  if (heads == 0) c.Fail(player, "the character needs a head object with a HeadInWaterDetecter");

  const SceneObject* holder = root.Find("CharacterParent");
  // A missing holder is reported by LevelTree's list of required children, so the place of the
  // character is judged only when there is one.
  if (holder && !IsUnder(*player, *holder))
    c.Fail(player, "the character must sit under \"CharacterParent\" (the octopus carries the holder)");
}

// Recognises the parts of a level by object name during one walk, checks each on the spot and
// counts what it meets. What can be judged only for the whole level, such as a missing water
// surface or the marks that the creatures found need, follows after the walk.
void CheckCreatures(Checker& c, const SceneObject& root) {
  int stars = 0, surfaces = 0, drawing = 0, treasure = 0;
  bool kraken = false, puffer1 = false, puffer2 = false;
  Walk(root, [&](const SceneObject& o) {
    const std::string& n = o.Name();
    // A name alone does not make a part: the object must also carry a collider. A ChestBase
    // without one is passed over here, and if no other treasure volume exists the level fails
    // below for having no treasure.
    const bool volume = !o.GetComponents<Collider>().empty();
    if (n == "ColliderCube" && volume) {
      // Counted before the layer is checked, so a surface on the wrong layer gives that one
      // message and not also the one about a missing surface.
      ++drawing;
      if (o.Layer() != GameLayers::ColliderCube)
        c.Fail(&o, "the drawing surface must be on the layer \"ColliderCube\"");
    }
    if (n == "SurfaceCollider" && volume) {
      ++surfaces;
      if (!TriggerOn(o)) c.Fail(&o, "the water surface needs a trigger collider");
    }
    if ((n == "ChestBase" || n == "ChestTop") && volume) {
      ++treasure;
      if (!TriggerOn(o)) c.Fail(&o, "the treasure volume needs a trigger collider");
    }
    if (n == "BubbleSphere" && volume) {
      if (!TriggerOn(o)) c.Fail(&o, "a bubble sphere needs a trigger collider");
      if (o.ChildCount() < 1) c.Fail(&o, "a bubble sphere needs a child 0 (the visual shown while inside)");
    }
    if (n == "StarParent" && volume) {
      ++stars;
      // The star's visuals are looked for beside the volume, under their common parent, so the
      // volume itself is one of the two children asked for.
      const SceneObject* parent = o.Parent();
      if (!parent || parent->ChildCount() < 2)
        c.Fail(&o, "a star's parent needs at least two children (child 1 is its second visual)");
      else if (!parent->Find("StarParticle"))
        c.Fail(&o, "a star's parent needs a child \"StarParticle\"");
    }
    if (n == "Shark" && volume) {
      if (!TriggerOn(o)) c.Fail(&o, "a shark needs a trigger collider");
      if (!o.Find("BubbleParticles")) c.Fail(&o, "a shark needs a child \"BubbleParticles\"");
      const SharkMovement* m = nullptr;
      // Starts at the shark's own object and climbs, so the nearest SharkMovement is the one whose
      // way points are checked.
      for (const SceneObject* p = &o; p && !m; p = p->Parent()) m = p->GetComponent<SharkMovement>();
      if (!m)
        c.Fail(&o, "a shark needs a SharkMovement (on it or above it)");
      else if (!Inside(m->wayPoint_1, root) || !Inside(m->wayPoint_2, root))
        c.Fail(&o, "SharkMovement needs wayPoint_1 and wayPoint_2 inside the level");
    }
    // The three kinds exclude each other, and the earlier one wins: a name holding both "Krake_"
    // and "Puffe_" counts as a kraken. The part may stand anywhere in the name, so a prefix or a
    // number after it changes nothing.
    const bool isKrake = n.find("Krake_") != std::string::npos;
    const bool isPuffe = !isKrake && n.find("Puffe_") != std::string::npos;
    const bool isOctopus = !isKrake && !isPuffe && n.find("Octopus_") != std::string::npos;
    if ((isKrake || isPuffe || isOctopus) && volume) {
      if (!TriggerOn(o)) c.Fail(&o, "a creature needs a trigger collider");
      const AnimalsAnimationEvents* a = o.GetComponent<AnimalsAnimationEvents>();
      if (!a) {
        c.Fail(&o, "a creature needs AnimalsAnimationEvents on the object of its volume");
      } else {
        // An empty list would slip through the loop below without a word, so it is asked about
        // separately.
        if (a->WayPaths.empty()) c.Fail(&o, "a creature needs at least one patrol point (WayPaths)");
        for (auto& w : a->WayPaths)
          if (!Inside(w, root)) c.Fail(&o, "a patrol point (WayPaths) is empty or outside the level");
      }
      if (!o.GetComponent<Animator>()) c.Fail(&o, "a creature needs an Animator (\"AnimationIndex\")");
      if (isOctopus && !o.Find("OctopusUpPosition")) c.Fail(&o, "an octopus needs a child \"OctopusUpPosition\"");
      kraken = kraken || isKrake;
      // A digit 1 anywhere in the name selects the first pair of side marks, and any other puffer
      // name the second. "Puffe_1" thus needs PuffeLeftPos_1 and PuffeRightPos_1, while "Puffe_2"
      // needs the pair ending in _2.
      if (isPuffe) (n.find('1') != std::string::npos ? puffer1 : puffer2) = true;
    }
  });
  if (drawing == 0)
    c.Fail("no drawing surface: an object \"ColliderCube\" with a collider on the layer \"ColliderCube\"");
  if (surfaces == 0) c.Fail("no water surface: an object \"SurfaceCollider\" with a trigger collider");
  if (treasure == 0) c.Fail("no treasure: an object \"ChestBase\" or \"ChestTop\" with a trigger collider");
  if (stars > kMaxStarPickups)
    c.Fail(std::to_string(stars) + " star pickups; the star bar has room for " + std::to_string(kMaxStarPickups) +
           " besides the treasure");
  // These paths start at the root. They are asked for only when the walk found a creature of that
  // kind with a volume, so a level without a kraken needs no KrakeUpPosition.
  auto need = [&](const char* path) {
    if (!root.Find(path)) c.Fail(std::string("its creatures need \"") + path + "\"");
  };
  if (kraken) need("SeaAnimals/KrakeUpPosition");
  if (puffer1) {
    need("SeaAnimals/PuffeLeftPos_1");
    need("SeaAnimals/PuffeRightPos_1");
  }
  if (puffer2) {
    need("SeaAnimals/PuffeLeftPos_2");
    need("SeaAnimals/PuffeRightPos_2");
  }
}

void CheckJoyStick(Checker& c, const SceneObject& root) {
  std::vector<PlayerMovement*> movers;
  root.GetComponentsInChildren(movers, true);
  if (movers.empty()) c.Fail("a joystick template needs a PlayerMovement");
  for (PlayerMovement* m : movers)
    if (!Inside(m->mController, root))
      c.Fail(&m->GetSceneObject(), "PlayerMovement.mController must point at a CharacterMover of the level");
  std::vector<FollowMovingObject*> followers;
  root.GetComponentsInChildren(followers, true);
  const SceneObject* marker = root.Find("JoyStickCube");
  // One follower on the marker is enough. The transforms are compared by address, so a follower of
  // another object with the same name does not count; without a marker this stays false.
  bool trails = false;
  for (FollowMovingObject* f : followers)
    if (marker && f->playerMarker.Get() == &marker->GetTransform()) trails = true;
  if (!trails) c.Fail("a joystick template needs a FollowMovingObject whose playerMarker is \"JoyStickCube\"");
}

void CheckDemo(Checker& c, const SceneObject& root, LevelVariant variant) {
  const DemoSolution* demo = root.GetComponent<DemoSolution>();
  if (!demo) {
    c.Fail(&root, "the root needs a DemoSolution (the designer's way through the level)");
    return;
  }
  // An empty string means the demo is in order. The rules live in DemoProblem, which needs just
  // the component and the variant and no tree.
  if (std::string problem = Validate::DemoProblem(*demo, variant); !problem.empty()) c.Fail(&root, problem);
}

// Every object within reach and of some size: one beyond the limit, or scaled to nothing on
// an axis, leaves the game nothing to meet or see there, and its volumes degenerate.
void CheckTransforms(Checker& c, const SceneObject& root) {
  Walk(root, [&](const SceneObject& o) {
    const Transform& t = o.GetTransform();
    const Vec3 p = t.LocalPosition(), s = t.LocalScale();
    for (int i = 0; i < 3; ++i) {
      // isfinite has to be asked as well, because a NaN compares false with any limit and would
      // pass the second test. The loop ends at the first bad axis, so an object gets one message
      // about its position however many axes are off.
      if (!std::isfinite(p[i]) || std::fabs(p[i]) > Validate::kWorldLimit) {
        c.Fail(&o, "its position lies beyond " + std::to_string(static_cast<int>(Validate::kWorldLimit)) +
                       " units of the origin");
        break;
      }
    }
    for (int i = 0; i < 3; ++i) {
      // A negative scale passes, since it mirrors the object without flattening it. A NaN is not
      // equal to 0, hence the separate test.
      if (!std::isfinite(s[i]) || s[i] == 0) {
        c.Fail(&o, "its scale is 0 (or not a number) on an axis: the object and its volumes vanish");
        break;
      }
    }
  });
}

}  // namespace

// Returns the first problem found, or an empty string. Stick input and the tap point are checked
// for both joystick variants and strokes for the path variant, so leftovers of the other kind in
// the same component are not looked at.
std::string Validate::DemoProblem(const DemoSolution& demo, LevelVariant variant) {
  // Writing the test as "not above 0" turns away a NaN along with 0 and negative values; infinity
  // is above 0 and needs the second test.
  if (!(demo.TimeLimit > 0) || !std::isfinite(demo.TimeLimit)) return "DemoSolution.TimeLimit must be positive";
  if (variant != LevelVariant::Path) {
    if (demo.JoyStickInputs.empty()) return "DemoSolution.JoyStickInputs is empty: a joystick level needs stick input";
    for (int k = 0; k < 3; ++k)
      if (!std::isfinite(demo.TapPoint[k]) || std::fabs(demo.TapPoint[k]) > kWorldLimit)
        return "DemoSolution.TapPoint lies beyond " + std::to_string(static_cast<int>(kWorldLimit)) +
               " units of the origin";
    return {};
  }
  if (demo.Strokes.empty()) return "DemoSolution.Strokes is empty: a path level needs a path to draw";
  // The autoplay draws one point a frame at 60 frames a second, a fifth of a unit apart, and
  // lifts the finger for a frame after each stroke.
  constexpr double kFrame = 1.0 / 60.0, kSpacing = 0.2;
  double seconds = 0;
  for (const DemoStroke& stroke : demo.Strokes) {
    if (stroke.Points.empty()) return "DemoSolution has a stroke without points";
    for (size_t i = 0; i < stroke.Points.size(); ++i) {
      const Vec3& p = stroke.Points[i];
      for (int k = 0; k < 3; ++k)
        if (!std::isfinite(p[k]) || std::fabs(p[k]) > kWorldLimit)
          return "DemoSolution has a stroke point beyond " + std::to_string(static_cast<int>(kWorldLimit)) +
                 " units of the origin";
      // The first point costs no step of its own, because the press below covers it. Two points
      // 1.1 apart take 1.1 / 0.2 = 5.5, rounded up to 6 frames; with press and lift the stroke
      // lasts 8 frames, about 0.13 s. A repeated point still costs one frame. Only y and z count,
      // the axes of the drawing plane.
      if (i > 0) {
        const double dy = p.y - stroke.Points[i - 1].y, dz = p.z - stroke.Points[i - 1].z;
        seconds += std::max(1.0, std::ceil(std::hypot(dy, dz) / kSpacing)) * kFrame;
      }
    }
    seconds += 2 * kFrame;  // the press and the lift
    // The sum can only grow, so the answer is settled here. A total exactly equal to the limit
    // passes.
    if (seconds > demo.TimeLimit) break;
  }
  if (seconds > demo.TimeLimit) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "DemoSolution's %zu strokes take more than its TimeLimit of %g s to draw, at one point a frame",
                  demo.Strokes.size(), static_cast<double>(demo.TimeLimit));
    return line;
  }
  return {};
}

// Reads the variant from the end of the name, and whatever has neither suffix is a path level. The
// length is compared first because the unsigned subtraction would wrap for a path shorter than the
// suffix. The order of the two tests is free: a name ending in "_JoyStick_InWater" does not end in
// "_JoyStick".
LevelVariant Validate::VariantOf(std::string_view path) {
  auto ends = [&](std::string_view s) { return path.size() >= s.size() && path.substr(path.size() - s.size()) == s; };
  if (ends("_JoyStick_InWater")) return LevelVariant::JoyStickInWater;
  if (ends("_JoyStick")) return LevelVariant::JoyStick;
  return LevelVariant::Path;
}

// The counterpart of VariantOf, so a suffix changed in one must change in the other. Level 3 in
// the water gives "LevelPrefab/Level_3_JoyStick_InWater", without the extension, which All adds
// when it looks for the file.
std::string Validate::TemplatePath(int level, LevelVariant variant) {
  std::string p = "LevelPrefab/Level_" + std::to_string(level);
  if (variant == LevelVariant::JoyStick) p += "_JoyStick";
  if (variant == LevelVariant::JoyStickInWater) p += "_JoyStick_InWater";
  return p;
}

// Checks a tree that is already built and leaves it unchanged; building and destroying it is the
// caller's task. The path serves as the label of the messages, while the variant decides whether
// the joystick checks run and which demo rules apply.
std::vector<std::string> Validate::LevelTree(const SceneObject& root, std::string_view path, LevelVariant variant) {
  Checker c{std::string(path)};
  c.SetRoot(&root);
  for (const char* name : kRequiredChildren) {
    bool found = false;
    // Compares the names of direct children, so an object of the same name deeper in the tree does
    // not satisfy the rule.
    for (auto& ch : root.Children()) found = found || ch->Name() == name;
    if (!found) c.Fail(std::string("missing the child \"") + name + "\" directly under the root");
  }
  if (const SceneObject* jump = root.Find("FirstJumpPath"); jump && jump->ChildCount() < 3)
    c.Fail(jump, "\"FirstJumpPath\" needs at least three jump-in points");

  const LevelManager* lm = root.GetComponent<LevelManager>();
  if (!lm) {
    c.Fail(&root, "the root needs a LevelManager");
  } else {
    if (!Inside(lm->MyPlayer, root)) c.Fail(&root, "LevelManager.MyPlayer must point at the level's character");
    if (!Inside(lm->MyLineRenderer, root)) c.Fail(&root, "LevelManager.MyLineRenderer must point at a LineRenderer");
    if (!Inside(lm->Particle_Bubble, root)) c.Fail(&root, "LevelManager.Particle_Bubble must point inside the level");
    if (!Inside(lm->Particle_Blood, root)) c.Fail(&root, "LevelManager.Particle_Blood must point inside the level");
    if (!Inside(lm->Object_Chest, root)) c.Fail(&root, "LevelManager.Object_Chest must point inside the level");
    // The character is reached through the LevelManager, so without that component its checks are
    // left out, while those of creatures, transforms and demo still run.
    CheckCharacter(c, root, *lm);
  }
  CheckCreatures(c, root);
  CheckTransforms(c, root);
  if (variant != LevelVariant::Path) CheckJoyStick(c, root);
  CheckDemo(c, root, variant);
  return c.Take();
}

std::vector<std::string> Validate::LevelTemplate(std::string_view path) {
  std::vector<std::string> errors = Prefabs::Validate(path);
  // A template with problems at this stage is not built, so its tree checks report nothing until
  // these are solved.
  if (!errors.empty()) return errors;
  Engine& engine = Engine::Current();
  Result<SceneObject*> built = Prefabs::Instantiate(path, &engine.Staging());
  if (!built) return {built.ErrorMessage()};
  // The variant comes from the name: a template whose name ends in neither joystick suffix is held
  // to the rules of a path level.
  errors = LevelTree(*built.Value(), path, VariantOf(path));
  engine.Destroy(built.Value());
  return errors;
}

std::vector<std::string> Validate::MainScene(std::string_view path, int* totalLevels) {
  // Set before anything can return early, so the caller has a usable count of 10 even when the
  // scene cannot be built. The pointer may be null when the count is not wanted.
  if (totalLevels) *totalLevels = 10;
  std::vector<std::string> errors = Prefabs::Validate(path);
  if (!errors.empty()) return errors;
  Engine& engine = Engine::Current();
  Result<SceneObject*> built = Prefabs::Instantiate(path, &engine.Staging());
  if (!built) return {built.ErrorMessage()};
  SceneObject& root = *built.Value();
  Checker c{std::string(path)};
  c.SetRoot(&root);

  std::vector<UserProfile*> profiles;
  root.GetComponentsInChildren(profiles, true);
  if (profiles.empty())
    c.Fail("no UserProfile in the scene");
  else if (totalLevels)
    *totalLevels = profiles.front()->TotalLevels;
  const int levels = profiles.empty() ? 10 : profiles.front()->TotalLevels;
  // Reading front() is allowed here: without a profile, levels is 10 and this test is false.
  if (levels < 1) c.Fail(&profiles.front()->GetSceneObject(), "UserProfile.TotalLevels must be at least 1");

  std::vector<GamePlay*> sessions;
  root.GetComponentsInChildren(sessions, true);
  if (sessions.size() != 1) c.Fail("the scene needs exactly one GamePlay, found " + std::to_string(sessions.size()));
  // With several sessions the count is reported above and each one is still checked; with none the
  // loop does nothing.
  for (GamePlay* g : sessions) {
    const SceneObject* at = &g->GetSceneObject();
    if (!Inside(g->LevelParent, root)) c.Fail(at, "GamePlay.LevelParent must point at an object of the scene");
    const Camera* cam = g->MainCamera_GamePlay.Get();
    if (!cam || !IsUnder(cam->GetSceneObject(), root)) {
      // The name declared in this condition stays in scope for the next branch, which is reached
      // only when the camera has a CameraMovement.
      c.Fail(at, "GamePlay.MainCamera_GamePlay must point at the level camera");
    } else if (const CameraMovement* follow = cam->GetSceneObject().GetComponent<CameraMovement>(); !follow) {
      c.Fail(&cam->GetSceneObject(), "the level camera needs a CameraMovement");
    } else if (!follow->thisTransform.Get()) {
      c.Fail(&cam->GetSceneObject(), "CameraMovement.thisTransform must point at the camera");
    }
    if (!Inside(g->MainCamera_UI, root)) c.Fail(at, "GamePlay.MainCamera_UI must point at the interface camera");
    if (!Inside(g->Slider_Health, root)) c.Fail(at, "GamePlay.Slider_Health must point at the breath bar");
    if (const Slider* stars = g->Slider_Star.Get(); !stars || !IsUnder(stars->GetSceneObject(), root)) {
      c.Fail(at, "GamePlay.Slider_Star must point at the star bar");
    } else if (const SceneObject* icons = stars->GetSceneObject().Find("StarParent"); !icons) {
      c.Fail(&stars->GetSceneObject(), "the star bar needs a child \"StarParent\" with the star icons");
    } else {
      if (icons->ChildCount() < 3) c.Fail(icons, "the star bar needs three star icons");
      for (auto& icon : icons->Children())
        if (!icon->Find("Particle") || !icon->Find("Image"))
          c.Fail(icon.get(), "a star icon needs the children \"Particle\" and \"Image\"");
    }
    if (const SceneObject* fade = g->Image_FadeInout.Get(); !fade || !IsUnder(*fade, root))
      c.Fail(at, "GamePlay.Image_FadeInout must point at the warning flash");
    else if (!fade->GetComponent<Image>())
      c.Fail(fade, "the warning flash needs an Image");
    if (g->TotalHealth <= 0) c.Fail(at, "GamePlay.TotalHealth must be positive (10 refills to full breath)");
    std::set<int> seen;
    for (const CameraStartClass& e : g->ListOfCameraAnimation) {
      // insert gives false in second when the level is already in the set, which marks a repeated
      // entry. The set then serves the search for gaps below.
      if (!seen.insert(e.LevelNumber).second)
        c.Fail(at, "ListOfCameraAnimation has a second entry for level " + std::to_string(e.LevelNumber) +
                       " (only the first is used)");
      // The y axis points up, so a start at 5 and an end at -3 pass, and so do equal heights.
      if (e.StartPos.y < e.EndPos.y)
        c.Fail(at, "ListOfCameraAnimation entry for level " + std::to_string(e.LevelNumber) +
                       ": StartPos must not lie below EndPos (the follow band runs from EndPos.y up to StartPos.y)");
    }
    // Looks for gaps from 1 up to TotalLevels. Entries for higher levels are allowed and not
    // mentioned.
    for (int n = 1; n <= levels; ++n)
      if (!seen.count(n)) c.Fail(at, "ListOfCameraAnimation has no entry for level " + std::to_string(n));
  }

  // The sky and sea behind the level, at the height of the levels' water surface.
  std::vector<SeaBackdrop*> seas;
  root.GetComponentsInChildren(seas, true);
  if (seas.empty())
    c.Fail("no SeaBackdrop in the scene (the sky and sea behind the level)");
  else if (seas.front()->surfaceObject != "SurfaceCollider")
    c.Fail(&seas.front()->GetSceneObject(),
           "SeaBackdrop.surfaceObject must be \"SurfaceCollider\", the levels' water surface");

  std::vector<ScreenContainer*> containers;
  root.GetComponentsInChildren(containers, true);
  if (containers.empty()) c.Fail("no ScreenContainer in the scene");
  for (ScreenContainer* s : containers) {
    // Pairs each handle with its field name, so one loop can check them and still say which one is
    // not set. A screen added to ScreenContainer needs its own row here to be checked.
    const std::pair<const char*, const Handle<SceneObject>*> screens[] = {
        {"StartScreen", &s->StartScreen},
        {"LevelCompleteScreen", &s->LevelCompleteScreen},
        {"LevelFailedScreen", &s->LevelFailedScreen},
        {"LoadingScreen", &s->LoadingScreen},
        {"GamePlayScreen", &s->GamePlayScreen},
        {"StoreScreen", &s->StoreScreen},
        {"SettingScreen", &s->SettingScreen}};
    for (auto& [name, h] : screens)
      if (!Inside(*h, root)) c.Fail(&s->GetSceneObject(), std::string("ScreenContainer.") + name + " is not set");
    for (const auto& [at, what] : ScreenProblems(root, *s)) c.Fail(at, what);
  }
  CheckLevelMap(c, root);
  // Must follow the last Fail that names an object, since the path is read from the living tree.
  // Take can come afterwards, as it hands over plain strings.
  engine.Destroy(&root);
  return c.Take();
}

// Gathers everything into one list. If the main scene is missing, the search for templates goes on
// with 10 levels, which asks for 30 files.
std::vector<std::string> Validate::All() {
  Engine& engine = Engine::Current();
  std::vector<std::string> errors;
  int levels = 10;
  if (engine.Assets().Resolve("Scenes/Main", {".json"})) {
    errors = MainScene("Scenes/Main", &levels);
  } else {
    errors.push_back("Scenes/Main: the main scene is missing");
  }

  // A set, so a template found both by its number and in the folder is checked once. It sorts as
  // text, which puts Level_10 before Level_2 in the report.
  std::set<std::string> paths;
  for (int n = 1; n <= levels; ++n)
    for (LevelVariant v : {LevelVariant::Path, LevelVariant::JoyStick, LevelVariant::JoyStickInWater}) {
      std::string p = TemplatePath(n, v);
      // A template that is missing gets its message here and stays out of the set, so
      // LevelTemplate does not complain about it again.
      if (engine.Assets().Resolve(p, {".json"}))
        paths.insert(p);
      else
        errors.push_back(p + ": missing; level " + std::to_string(n) + " needs this template");
    }
  namespace fs = std::filesystem;
  std::error_code ec;
  // Adds the templates in the folder that the numbering did not ask for, such as one for a level
  // above TotalLevels. The error code keeps the iterator from throwing: if the folder cannot be
  // read the loop ends, and the paths found by number are still checked.
  for (fs::directory_iterator it(fs::path(engine.Assets().Root()) / "LevelPrefab", ec), end; !ec && it != end;
       it.increment(ec))
    if (it->path().extension() == ".json") paths.insert("LevelPrefab/" + it->path().stem().string());
  for (const std::string& p : paths) {
    std::vector<std::string> e = LevelTemplate(p);
    errors.insert(errors.end(), e.begin(), e.end());
  }
  std::vector<std::string> e = DataTemplates();
  errors.insert(errors.end(), e.begin(), e.end());
  return errors;
}

std::vector<std::string> Validate::DataTemplates() {
  // The profile starts a new game from these; one it would refuse as damaged is a new game
  // that cannot start.
  std::vector<std::string> errors;
  // Each template stands beside the function that judges its document, so a further data file with
  // such a check needs one more row.
  const std::pair<const char*, Status (*)(const pugi::xml_document&)> templates[] = {
      {"DataFiles/UserData", &ValidateUserDocument}, {"DataFiles/LevelData", &ValidateLevelDocument}};
  for (auto [path, check] : templates) {
    auto doc = UserProfile::ParseXML(path, false, true);
    if (!doc) {
      errors.push_back(path + std::string(": ") + doc.ErrorMessage());
      // Without a parsed document there is nothing to hand to the check.
      continue;
    }
    if (Status s = check(*doc.Value()); !s) errors.push_back(path + std::string(".xml: ") + s.ErrorMessage());
  }
  return errors;
}

// Returns 0 when no problem was found, 1 when there is no assets folder or something failed a
// check, and kDataFolderExit when the data folder could not be taken.
int Validate::Run(const CliOptions& options) {
  std::string problem;
  std::string root = App::AssetsRootFor(options, &problem);
  if (root.empty()) {
    std::fprintf(stderr, "tidepath: %s\n", problem.c_str());
    return 1;
  }
  // Declared before the engine and the platform, so it is destroyed after them and this function
  // keeps its hold on the folder until both are gone.
  std::shared_ptr<DataFolderLock> folder;
  if (!App::TakeDataFolder(options.dataDir, folder)) return App::kDataFolderExit;
  Engine engine{std::make_shared<AssetDatabase>()};
  HeadlessOptions ho;
  ho.dataDir = options.dataDir;
  HeadlessPlatform platform(engine, ho);
  engine.Assets().SetRoot(root);
  // Has to come before All, which builds prefabs: their components and layers are found through
  // what is registered here.
  RegisterAllTypes();
  std::vector<std::string> errors = All();
  // Clears the objects while the engine and the platform still exist. The errors are copies of
  // text and can be printed afterwards.
  engine.DestroyAllImmediate();
  for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (!errors.empty()) {
    std::fprintf(stderr, "tidepath --validate: %zu error(s) in %s\n", errors.size(), root.c_str());
    return 1;
  }
  std::printf(
      "tidepath --validate: the main scene, every level template and the data templates keep the contract (%s)\n",
      root.c_str());
  return 0;
}

}  // namespace tp
