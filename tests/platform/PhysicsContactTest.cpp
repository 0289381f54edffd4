/*
 * These tests check which contacts the physics world reports, to whom and in what order. Most of
 * them place colliders with Make, step the platform and compare the strings from TakeLog, which
 * hands over only what was logged since it was last called. A missing or extra step therefore
 * shifts what the next comparison sees. Tables of cases drive the parameterised tests, covering
 * shapes, ways a contact can end, pairs that never meet and changes to a shape. The broadphase
 * tests leave the log aside: they run contact passes directly and compare the world's contact list
 * under its two search methods.
 */
#include <algorithm>
#include <functional>
#include <random>

#include "PhysicsTestScene.h"
#include "TestLayers.h"

namespace tp::test {
namespace {

using Strings = std::vector<std::string>;

struct PairCase {
  const char* name;
  ShapeSpec a;
  ShapeSpec b;
  Vec3 touching;  // where B overlaps A
  Vec3 nearMiss;  // bounds overlap, shapes do not
};

// Two spheres of radius 0.5 meet below a distance of 1: 0.9 touches, while (0.72, 0.72) is about
// 1.02 away although each axis alone is under 1. The turned box reaches 0.707 along x, so a sphere
// of 0.25 touches at 0.9, which it would not do if the rotation were ignored (0.5 + 0.25 = 0.75).
// The scaled sphere takes its largest axis scale, giving radius 1: 1.4 is under 1.5 and touches,
// (1.2, 1.2) is about 1.7 away.
const PairCase kPairs[] = {
    {"SphereSphere", SphereSpec(0.5f), SphereSpec(0.5f), {0.9f, 0, 0}, {0.72f, 0.72f, 0}},
    {"SphereBoxFace", BoxSpec({1, 1, 1}), SphereSpec(0.5f), {0.9f, 0, 0}, {0.9f, 0.9f, 0}},
    {"SphereRotatedBox", BoxSpec({1, 1, 1}, {0, 0, 45}), SphereSpec(0.25f), {0.9f, 0, 0}, {0.6f, 0.6f, 0}},
    {"SphereScaled", SphereSpec(0.5f, {2, 1, 1}), SphereSpec(0.5f), {1.4f, 0, 0}, {1.2f, 1.2f, 0}},
    {"CapsuleSphere", CapsuleSpec(0.25f, 2), SphereSpec(0.25f), {0.4f, 0.9f, 0}, {0.45f, 1.1f, 0}},
    {"CapsuleBox", BoxSpec({1, 1, 1}), CapsuleSpec(0.25f, 2, {0, 0, 45}), {0.6f, 0.6f, 0}, {0.9f, 0.9f, 0}},
    {"CapsuleCapsule", CapsuleSpec(0.25f, 2), CapsuleSpec(0.25f, 2, {0, 0, 45}), {0.65f, 0.65f, 0}, {0.75f, 0.75f, 0}},
    {"CapsuleAlongZ", CapsuleSpec(0.25f, 3, {0, 0, 0}, 2), SphereSpec(0.25f), {0, 0, 1.6f}, {0.36f, 0.36f, 1.3f}},
    {"BoxBoxRotated", BoxSpec({1, 1, 1}), BoxSpec({1, 1, 1}, {0, 0, 45}), {1.2f, 0, 0}, {0.9f, 0.9f, 0}},
};

class PhysicsContactPairs : public PhysicsScene, public ::testing::WithParamInterface<PairCase> {};

// One pair goes through a whole contact: nothing while only the bounds overlap, enter in the first
// step of touching, stay in the next, exit once after moving apart, then silence. Both objects are
// told each time, A first because it was made first.
TEST_P(PhysicsContactPairs, EnterStayExitReachBothObjects) {
  const PairCase& c = GetParam();
  Make("A", c.a, {0, 0, 0}, true);
  // B starts far off on x, so no contact exists before the test places it.
  SceneObject* b = Make("B", c.b, {100, 0, 0}, false);

  b->GetTransform().SetPosition(c.nearMiss);
  ASSERT_TRUE(b->GetComponent<Collider>()->Bounds().Overlaps(engine.Find("A")->GetComponent<Collider>()->Bounds()))
      << "the near miss must get past the bounds test";
  platform.Step();
  EXPECT_EQ(TakeLog(), Strings{});

  b->GetTransform().SetPosition(c.touching);
  platform.Step();
  EXPECT_EQ(TakeLog(), (Strings{"A enter B", "B enter A"}));
  platform.Step();
  EXPECT_EQ(TakeLog(), (Strings{"A stay B", "B stay A"}));

  b->GetTransform().SetPosition({100, 0, 0});
  platform.Step();
  EXPECT_EQ(TakeLog(), (Strings{"A exit B", "B exit A"}));
  platform.Step();
  EXPECT_EQ(TakeLog(), Strings{});
}

// The last argument turns each case's name into part of the test's name. GoogleTest needs these to
// be unique and made of letters, digits and underscores, which applies to new cases in the table
// as well.
INSTANTIATE_TEST_SUITE_P(Shapes, PhysicsContactPairs, ::testing::ValuesIn(kPairs),
                         [](const auto& p) { return std::string(p.param.name); });

// Both functions get the engine as well as B, because destroying goes through the engine while
// switching off goes through the object.
struct EndCase {
  const char* name;
  std::function<void(Engine&, SceneObject& b)> end;
  std::function<void(Engine&, SceneObject& b)> restore;  // null: B is gone for good
};

// The parent cases act on Holder and leave B itself alone, so they check that a change higher up
// reaches the contact. After the two destroying cases b no longer points to a live object, so
// there is nothing to restore.
const EndCase kEnds[] = {
    {"Deactivated", [](Engine&, SceneObject& b) { b.SetActive(false); },
     [](Engine&, SceneObject& b) { b.SetActive(true); }},
    {"ParentDeactivated", [](Engine&, SceneObject& b) { b.Parent()->SetActive(false); },
     [](Engine&, SceneObject& b) { b.Parent()->SetActive(true); }},
    {"ColliderDisabled", [](Engine&, SceneObject& b) { b.GetComponent<Collider>()->SetEnabled(false); },
     [](Engine&, SceneObject& b) { b.GetComponent<Collider>()->SetEnabled(true); }},
    {"Destroyed", [](Engine& e, SceneObject& b) { e.Destroy(&b); }, nullptr},
    {"ParentDestroyed", [](Engine& e, SceneObject& b) { e.Destroy(b.Parent()); }, nullptr},
};

class PhysicsContactEnds : public PhysicsScene, public ::testing::WithParamInterface<EndCase> {};

// Unlike moving apart, switching off or destroying an object sends no exit to either side. The
// contact is also forgotten, so an object that comes back while still overlapping gets a new enter
// and not a stay.
TEST_P(PhysicsContactEnds, EndsWithoutExitAndReentersWhenBack) {
  Make("A", SphereSpec(0.5f), {0, 0, 0}, true);
  SceneObject* holder = engine.CreateObject("Holder");
  SceneObject* b = Make("B", CapsuleSpec(0.3f, 2), {0.5f, 0, 0}, false, holder);
  // Two frames bring the contact past its enter into stay, so it is well established when it ends.
  platform.StepFrames(2);
  ASSERT_EQ(TakeLog(), (Strings{"A enter B", "B enter A", "A stay B", "B stay A"}));

  GetParam().end(engine, *b);
  platform.StepFrames(3);
  EXPECT_EQ(TakeLog(), Strings{});
  EXPECT_TRUE(Physics::Get().Contacts().empty());

  // An empty std::function tests as false, which skips this part for the destroyed objects.
  if (GetParam().restore) {
    GetParam().restore(engine, *b);
    platform.Step();
    EXPECT_EQ(TakeLog(), (Strings{"A enter B", "B enter A"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, PhysicsContactEnds, ::testing::ValuesIn(kEnds),
                         [](const auto& p) { return std::string(p.param.name); });

// Deactivates whatever enters it, the way a collected star goes away.
class Collect : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { other.GetSceneObject().SetActive(false); }
};

using PhysicsContactOrder = PhysicsScene;

// The second round swaps the z positions of First and Second but makes them in the same order. An
// order that followed position, or the order in which a search happens to find pairs, would fail
// in one of the rounds.
TEST_F(PhysicsContactOrder, TwoEntersInOneStepComeInCreationOrderWherever) {
  for (float side : {1.0f, -1.0f}) {
    Make("First", SphereSpec(0.5f), {0, 0, 2 * side}, true);
    Make("Second", BoxSpec({1, 1, 1}), {0, 0, -2 * side}, true);
    // The capsule lies along z and reaches 2.5 each way, enough for both targets at 2 and -2. It
    // spends its first step high above them, so both contacts begin in one later step.
    SceneObject* head = Make("Head", CapsuleSpec(0.5f, 5, {0, 0, 0}, 2), {0, 50, 0}, true);
    platform.Step();
    head->GetTransform().SetPosition({0, 0, 0});
    platform.Step();
    EXPECT_EQ(TakeLog(), (Strings{"First enter Head", "Head enter First", "Second enter Head", "Head enter Second"}))
        << "first collider on the " << (side > 0 ? "+z" : "-z") << " side";
    // Clearing the scene keeps the first round's objects out of the second round's log.
    engine.DestroyAllImmediate();
  }
}

// The bubbles are 3 apart and the head reaches only 0.7 from a centre, so the move leaves one and
// enters the other within a single step.
TEST_F(PhysicsContactOrder, ExitsComeBeforeEntersOfTheSameStep) {
  Make("BubbleA", SphereSpec(0.5f), {0, 0, 0}, true);
  Make("BubbleB", SphereSpec(0.5f), {0, 0, 3}, true);
  SceneObject* head = Make("Head", SphereSpec(0.2f), {0, 0, 0}, false);
  platform.Step();
  // Drops the enter from BubbleA, which is not what this test is about.
  TakeLog();
  head->GetTransform().SetPosition({0, 0, 3});
  platform.Step();
  EXPECT_EQ(TakeLog(), (Strings{"BubbleA exit Head", "Head exit BubbleA", "BubbleB enter Head", "Head enter BubbleB"}));
}

// All three spheres overlap each other. StarParent logs its enter first, then Head's handler
// switches it off. Head's enter with Also is still delivered and switches Also off before Also is
// told, which is why no "Also enter Head" appears.
TEST_F(PhysicsContactOrder, AHandlerThatDeactivatesTheOtherEndsItsContactSilently) {
  SceneObject* star = Make("StarParent", SphereSpec(0.5f), {0, 0, 0}, true);
  SceneObject* head = Make("Head", SphereSpec(0.5f), {0, 0, 0.5f}, true);
  SceneObject* also = Make("Also", SphereSpec(0.5f), {0, 0, 0.8f}, true);
  head->AddComponent<Collect>();
  platform.Step();
  // The star's pair with Also is skipped once the star is gone; Head's next contact is not.
  EXPECT_EQ(TakeLog(), (Strings{"StarParent enter Head", "Head enter StarParent", "Head enter Also"}));
  EXPECT_FALSE(star->ActiveSelf());
  EXPECT_FALSE(also->ActiveSelf());
  platform.StepFrames(2);
  EXPECT_EQ(TakeLog(), Strings{});
}

struct NoContactCase {
  const char* name;
  bool aTrigger, bTrigger;
  enum { Apart, Child, SameObject } where;
};

// The colliders in the first two cases overlap, so distance cannot explain the silence. Two solids
// do not report because neither is a trigger; the other cases use triggers throughout, so only the
// family tie or the shared object can hold the contact back.
const NoContactCase kNoContacts[] = {
    {"SolidAgainstSolid", false, false, NoContactCase::Apart},
    {"ParentAndChild", true, true, NoContactCase::Child},
    {"SameObject", true, true, NoContactCase::SameObject},
};

class PhysicsNoContact : public PhysicsScene, public ::testing::WithParamInterface<NoContactCase> {};

TEST_P(PhysicsNoContact, NothingIsDelivered) {
  const NoContactCase& c = GetParam();
  SceneObject* a = Make("A", SphereSpec(0.5f), {0, 0, 0}, c.aTrigger);
  // Here the second collider goes onto A itself and no B is made.
  if (c.where == NoContactCase::SameObject)
    a->AddComponent<BoxCollider>()->isTrigger = c.bTrigger;
  else
    Make("B", SphereSpec(0.5f), {0.2f, 0, 0}, c.bTrigger, c.where == NoContactCase::Child ? a : nullptr);
  platform.StepFrames(2);
  EXPECT_EQ(TakeLog(), Strings{});
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsNoContact, ::testing::ValuesIn(kNoContacts),
                         [](const auto& p) { return std::string(p.param.name); });

// The layer contact matrix: a world starts from the program's, and its own changes stay its own.
class PhysicsLayerContacts : public PhysicsScene {
 protected:
  // The default matrix belongs to the program and outlives the test's engine, so a change left in
  // it would reach the worlds of later tests.
  void TearDown() override { Physics::ResetDefaultLayerContacts(); }
  // Three overlapping triggers on three layers; the contacts each of them gets.
  Strings Meet() {
    Make("Piece", SphereSpec(0.5f), {0, 0, 0}, true)->SetLayer(TestLayers::Pieces);
    Make("Creature", SphereSpec(0.5f), {0.2f, 0, 0}, true)->SetLayer(TestLayers::Creatures);
    Make("Wall", SphereSpec(0.5f), {-0.2f, 0, 0}, true)->SetLayer(TestLayers::Walls);
    platform.Step();
    Strings got = TakeLog();
    // Sorting makes the result depend on who met whom and not on delivery order, which other tests
    // cover.
    std::sort(got.begin(), got.end());
    return got;
  }
};

// Three pairs with two messages each give the six strings.
TEST_F(PhysicsLayerContacts, EveryPairMeetsUntilTheProgramSaysOtherwise) {
  EXPECT_TRUE(Physics::Get().LayerContacts(TestLayers::Pieces, TestLayers::Creatures));
  EXPECT_EQ(Meet(), (Strings{"Creature enter Piece", "Creature enter Wall", "Piece enter Creature", "Piece enter Wall",
                             "Wall enter Creature", "Wall enter Piece"}));
}

// The default is changed before the test body first asks for the world. It is set as Pieces with
// Creatures and read the other way round, so the matrix must be symmetric. Losing that one pair
// takes away two of the six messages.
TEST_F(PhysicsLayerContacts, AWorldStartsFromTheProgramsMatrix) {
  Physics::SetDefaultLayerContacts(TestLayers::Pieces, TestLayers::Creatures, false);
  EXPECT_FALSE(Physics::DefaultLayerContacts(TestLayers::Creatures, TestLayers::Pieces));
  EXPECT_FALSE(Physics::Get().LayerContacts(TestLayers::Creatures, TestLayers::Pieces));
  EXPECT_TRUE(Physics::Get().LayerContacts(TestLayers::Pieces, TestLayers::Walls));
  EXPECT_EQ(Meet(), (Strings{"Creature enter Wall", "Piece enter Wall", "Wall enter Creature", "Wall enter Piece"}));
}

TEST_F(PhysicsLayerContacts, AWorldsOwnChangeLeavesTheProgramsMatrix) {
  Physics::Get().SetLayerContacts(TestLayers::Walls, TestLayers::Walls, false);
  EXPECT_FALSE(Physics::Get().LayerContacts(TestLayers::Walls, TestLayers::Walls));
  EXPECT_TRUE(Physics::DefaultLayerContacts(TestLayers::Walls, TestLayers::Walls));
  // Creating a second engine makes Physics::Get() return that engine's world, which starts from
  // the untouched default.
  Engine other;
  EXPECT_TRUE(Physics::Get().LayerContacts(TestLayers::Walls, TestLayers::Walls)) << "the other engine's world";
}

// World shapes are kept between passes; every kind of change must still reach the next one.
struct ShapeChangeCase {
  const char* name;
  ShapeSpec shape;
  void (*change)(SceneObject& moving, SceneObject& holder);
};

// The target is a sphere of radius 0.5 at z 3, so its near side is at 2.5. Each change must reach
// that far along z: radius 2.7, a box of size 6 reaching 3, a sphere scaled to radius 3. Moving
// the centre or the parent by 2 leaves the spheres exactly 1 apart, the sum of their radii, so
// bare touching has to count as contact.
const ShapeChangeCase kShapeChanges[] = {
    {"SphereRadius", SphereSpec(0.5f),
     [](SceneObject& o, SceneObject&) { o.GetComponent<SphereCollider>()->radius = 2.7f; }},
    {"BoxSize", BoxSpec({1, 1, 1}),
     [](SceneObject& o, SceneObject&) {
       o.GetComponent<BoxCollider>()->size = {1, 1, 6};
     }},
    {"CapsuleHeight", CapsuleSpec(0.5f, 1, {0, 0, 0}, 2),
     [](SceneObject& o, SceneObject&) { o.GetComponent<CapsuleCollider>()->height = 6.0f; }},
    {"CapsuleDirection", CapsuleSpec(0.5f, 6, {0, 0, 0}, 1),
     [](SceneObject& o, SceneObject&) { o.GetComponent<CapsuleCollider>()->direction = 2; }},
    {"Center", SphereSpec(0.5f),
     [](SceneObject& o, SceneObject&) {
       o.GetComponent<Collider>()->center = {0, 0, 2};
     }},
    {"OwnScale", SphereSpec(0.5f),
     [](SceneObject& o, SceneObject&) {
       o.GetTransform().SetLocalScale({6, 6, 6});
     }},
    {"ParentMoves", SphereSpec(0.5f),
     [](SceneObject&, SceneObject& holder) {
       holder.GetTransform().SetPosition({0, 0, 2});
     }},
    {"ParentRotates", SphereSpec(0.5f),
     [](SceneObject&, SceneObject& holder) {
       holder.GetTransform().SetLocalEulerAngles({0, 90, 0});
     }},
};

class PhysicsShapeChange : public PhysicsScene, public ::testing::WithParamInterface<ShapeChangeCase> {};

TEST_P(PhysicsShapeChange, TheNextPassSeesIt) {
  Make("Target", SphereSpec(0.5f), {0, 0, 3}, true);
  SceneObject* holder = engine.CreateObject("Holder");
  SceneObject* moving = Make("Moving", GetParam().shape, {0, 0, 0}, false, holder);
  // From x -3 the sphere is clear of the target, and a quarter turn of the parent about y swings
  // it onto z 3. At the origin, turning the parent would not move it at all.
  if (std::string(GetParam().name) == "ParentRotates") moving->GetTransform().SetLocalPosition({-3, 0, 0});
  // These steps let the world build and keep its shapes before the change. Without them the next
  // pass would compute everything fresh and could not show a stale shape.
  platform.StepFrames(2);
  ASSERT_EQ(TakeLog(), Strings{});
  GetParam().change(*moving, *holder);
  platform.Step();
  EXPECT_EQ(TakeLog(), (Strings{"Target enter Moving", "Moving enter Target"}));
}

INSTANTIATE_TEST_SUITE_P(Changes, PhysicsShapeChange, ::testing::ValuesIn(kShapeChanges),
                         [](const auto& p) { return std::string(p.param.name); });

// The grid must find exactly the pairs that testing every pair finds.
class PhysicsBroadphase : public PhysicsScene, public ::testing::WithParamInterface<unsigned> {};

TEST_P(PhysicsBroadphase, GridFindsTheSamePairsAsAllPairs) {
  std::mt19937 rng(GetParam());
  std::uniform_real_distribution<float> pos(-12, 12), size(0.2f, 2.0f), angle(0, 360);
  for (int i = 0; i < 400; ++i) {
    // The x values are squeezed to between -6.2 and -3.8, which crowds the colliders together
    // around the surface at -5.
    Vec3 p{-5 + pos(rng) * 0.1f, pos(rng), pos(rng)};
    Vec3 euler{angle(rng), angle(rng), angle(rng)};
    ShapeSpec shape = i % 3 == 0   ? BoxSpec({size(rng), size(rng), size(rng)}, euler)
                      : i % 3 == 1 ? SphereSpec(size(rng) * 0.5f)
                                   : CapsuleSpec(size(rng) * 0.3f, size(rng) * 2, euler, i % 2 ? 1 : 2);
    // Every fourth collider is solid, so the scene also holds overlapping solid pairs that both
    // methods have to leave out.
    Make("C" + std::to_string(i), shape, p, i % 4 != 0);
  }
  Make("Surface", BoxSpec({0.2f, 30, 30}), {-5, 0, 0}, true);  // one collider larger than any cell
  // The keys are taken in the world's own order and not sorted, so the comparison also demands the
  // same order from both methods.
  auto keys = [&] {
    std::vector<std::pair<uint64_t, uint64_t>> k;
    for (auto& c : Physics::Get().Contacts()) k.emplace_back(c.lo, c.hi);
    return k;
  };
  PhysicsWorld& world = Physics::Get();
  // Testing every pair is the reference. Nothing moves between the two passes, so any difference
  // comes from the search method.
  world.SetBroadphase(PhysicsWorld::Broadphase::AllPairs);
  world.RunContactPass();
  auto expected = keys();
  world.SetBroadphase(PhysicsWorld::Broadphase::Grid);
  world.RunContactPass();
  // With few or no contacts the lists could agree without proving anything.
  EXPECT_GT(expected.size(), 100u) << "the scene should be dense enough to matter";
  EXPECT_EQ(keys(), expected);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PhysicsBroadphase, ::testing::Values(1u, 2u, 3u));

// A few colliders moving each pass are looked up in the kept grid instead of rebuilding it;
// the pairs must still be those of testing every pair, pass after pass, however many move.
struct MovingCase {
  const char* name;
  int moving;  // of 400
  float step;  // largest move along y and z per pass
};
// The cases differ in how many move and how far: from a single slow one, through jumps of up to 20
// on each axis, to 60 at once.
const MovingCase kMoving[] = {
    {"OneSmallSteps", 1, 0.5f},       {"FewCrossingCells", 6, 3.0f}, {"FewIntoEachOther", 8, 0.3f},
    {"ManyRebuildTheGrid", 60, 2.0f}, {"FewFarJumps", 4, 20.0f},
};

class PhysicsBroadphaseMoving : public PhysicsScene, public ::testing::WithParamInterface<MovingCase> {};

// The seed is fixed, so every case begins with the same 400 random colliders and differs only in
// the movement.
TEST_P(PhysicsBroadphaseMoving, GridFindsTheSamePairsAsAllPairsEveryPass) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-12, 12), size(0.2f, 2.0f), unit(-1, 1);
  std::vector<SceneObject*> all;
  for (int i = 0; i < 400; ++i) {
    Vec3 p{-5 + pos(rng) * 0.1f, pos(rng), pos(rng)};
    ShapeSpec shape = i % 3 == 0 ? BoxSpec({size(rng), size(rng), size(rng)}) : SphereSpec(size(rng) * 0.5f);
    all.push_back(Make("C" + std::to_string(i), shape, p, i % 4 != 0));
  }
  Make("Surface", BoxSpec({0.2f, 30, 30}), {-5, 0, 0}, true);
  // The moving ones start side by side, so those that move into each other meet.
  for (int m = 0; m < GetParam().moving; ++m) all[m]->GetTransform().SetPosition({-5, 0.4f * m, 0});
  auto keys = [&] {
    std::vector<std::pair<uint64_t, uint64_t>> k;
    for (auto& c : Physics::Get().Contacts()) k.emplace_back(c.lo, c.hi);
    return k;
  };
  PhysicsWorld& world = Physics::Get();
  size_t compared = 0;
  for (int pass = 0; pass < 12; ++pass) {
    for (int m = 0; m < GetParam().moving; ++m) {
      Vec3 p = all[m]->GetTransform().Position();
      // Only y and z change, so the movers stay at x -5 within the crowded layer.
      all[m]->GetTransform().SetPosition(p + Vec3{0, unit(rng), unit(rng)} * GetParam().step);
    }
    // Both passes see the same positions. The grid goes first, so it is the one that meets the
    // fresh moves.
    world.SetBroadphase(PhysicsWorld::Broadphase::Grid);
    world.RunContactPass();
    auto grid = keys();
    world.SetBroadphase(PhysicsWorld::Broadphase::AllPairs);
    world.RunContactPass();
    // An ASSERT stops at the first pass that differs, since later ones would add little.
    ASSERT_EQ(grid, keys()) << "pass " << pass;
    compared += grid.size();
  }
  // The sum over all 12 passes must average more than 100 contacts per pass.
  EXPECT_GT(compared, 12u * 100u) << "the scene should be dense enough to matter";
}

INSTANTIATE_TEST_SUITE_P(Moves, PhysicsBroadphaseMoving, ::testing::ValuesIn(kMoving),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tp::test
