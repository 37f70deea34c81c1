// Colliders on scene objects: registration through the object's life, trigger enters to both objects
// from the frame loop's physics step, and queries that see the scene as code left it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "support/ProjectLayers.h"

using namespace engine;

namespace {

// Both behaviours below write to this one log, so their entries show the order of calls across
// objects. SetUp clears it, since it outlives each test's scene.
std::vector<std::string> g_log;

// Writes "<object>.Enter(<other object>)" for each trigger enter it is told of.
class ContactLog : public Behaviour {
    ENGINE_COMPONENT(ContactLog)
public:
    // The colliders themselves, in the order told; the log holds only their objects' names.
    std::vector<Collider*> others;
    bool switchOffOnContact = false;
    bool addLogOnContact = false;
    void OnTriggerEnter(Collider* other) override {
        // Recorded before the switches below act, so the contact is on record even when the
        // handler turns its own object off.
        others.push_back(other);
        g_log.push_back(name() + ".Enter(" + other->name() + ")");
        if (switchOffOnContact) gameObject()->SetActive(false);
        if (addLogOnContact) gameObject()->AddComponent<ContactLog>();  // grows the list being told
    }
};

// Moves its object to a spot in its first FixedUpdate.
class MoveInFixedUpdate : public Behaviour {
    ENGINE_COMPONENT(MoveInFixedUpdate)
public:
    Vector3 target;
    bool moved = false;
    void FixedUpdate() override {
        g_log.push_back(name() + ".FixedUpdate");
        if (!moved) transform()->SetPosition(target);
        moved = true;
    }
};

class ColliderSceneTest : public ::testing::Test {
protected:
    // The Physics functions used below are handed no scene, so the fixture's scene is made current
    // before a test runs. The layers are registered here for the tests that build masks from
    // names.
    void SetUp() override {
        g_log.clear();
        scene.MakeCurrent();
        testsupport::RegisterProjectLayers();
    }
    // Places the object and sets its layer before the collider is added, then marks it as a
    // trigger if asked. Left at its default size a box is 1 unit wide, so it reaches 0.5 each way
    // from the given point; the distances in the tests build on that.
    template <class C = BoxCollider>
    C* Make(const std::string& name, Vector3 at, bool trigger = false, int layer = 0) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform()->SetPosition(at);
        go->SetLayer(layer);
        C* c = go->AddComponent<C>();
        c->SetIsTrigger(trigger);
        return c;
    }
    // May be called twice for one object, which then carries two logs that are told separately.
    ContactLog* Log(Collider* c) { return c->gameObject()->AddComponent<ContactLog>(); }
    PhysicsSystem& physics() { return scene.Service<PhysicsSystem>(); }
    // One frame holding exactly one fixed step.
    void FixedStep() { loop.RunFrame(Time::kFixedDeltaTime); }

    Scene scene;
    // Built on scene, so it has to be declared after it.
    FrameLoop loop{scene};
    std::vector<Collider*> found;
};

}  // namespace

TEST_F(ColliderSceneTest, BothObjectsAreToldOnceOfEachOther) {
    // Only the bullet is a trigger: one trigger in a pair is enough for both objects to be told.
    BoxCollider* bullet = Make("bullet", {0, 0, 0}, true);
    SphereCollider* tank = Make<SphereCollider>("tank", {0.9f, 0, 0});
    ContactLog* bulletLog = Log(bullet);
    ContactLog* tankLog = Log(tank);
    FixedStep();
    EXPECT_EQ(g_log, (std::vector<std::string>{"bullet.Enter(tank)", "tank.Enter(bullet)"}));
    EXPECT_EQ(bulletLog->others, std::vector<Collider*>{tank});
    EXPECT_EQ(tankLog->others, std::vector<Collider*>{bullet});
    FixedStep();
    FixedStep();
    EXPECT_EQ(g_log.size(), 2u) << "still overlapping: no new enter";

    // The step at x = 5 lets the contact end; coming back then counts as a new one and adds one
    // entry for each side.
    tank->transform()->SetPosition({5, 0, 0});
    FixedStep();
    tank->transform()->SetPosition({0.9f, 0, 0});
    FixedStep();
    EXPECT_EQ(g_log.size(), 4u) << "left and came back";
}

TEST_F(ColliderSceneTest, EveryBehaviourOfTheObjectIsToldEvenASwitchedOffOne) {
    BoxCollider* a = Make("a", {0, 0, 0}, true);
    Make("b", {0, 0, 0.5f});
    ContactLog* first = Log(a);
    ContactLog* off = Log(a);
    // Disabling the behaviour does not silence it: it still gives the second of the two entries
    // expected below.
    off->SetEnabled(false);
    // The handler adds a third log while the object's behaviours are being told. That one must not
    // hear of this contact, so the count stays at two.
    first->addLogOnContact = true;
    FixedStep();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Enter(b)", "a.Enter(b)"}))
        << "the one added meanwhile waits";
}

TEST_F(ColliderSceneTest, SwitchingOffAndOnGivesANewEnter) {
    BoxCollider* a = Make("a", {0, 0, 0}, true);
    BoxCollider* b = Make("b", {0, 0.5f, 0});
    Log(a);
    FixedStep();
    ASSERT_EQ(g_log, std::vector<std::string>{"a.Enter(b)"});

    // Off and on again with no step in between still ends the old contact, so the next step
    // reports a fresh one although neither object moved.
    b->gameObject()->SetActive(false);  // the object
    b->gameObject()->SetActive(true);
    FixedStep();
    EXPECT_EQ(g_log.size(), 2u);

    a->SetEnabled(false);  // the collider itself, for a whole step
    FixedStep();
    EXPECT_EQ(g_log.size(), 2u) << "a switched-off collider touches nothing";
    a->SetEnabled(true);
    FixedStep();
    EXPECT_EQ(g_log.size(), 3u);

    // Both off: nothing.
    a->gameObject()->SetActive(false);
    // With both off the pair cannot touch, and the log stays at its three entries.
    b->gameObject()->SetActive(false);
    FixedStep();
    EXPECT_EQ(g_log.size(), 3u);
}

TEST_F(ColliderSceneTest, ObjectSwitchedOnOrSpawnedWhileOverlappingEntersAtTheNextStep) {
    SphereCollider* zone = Make<SphereCollider>("zone", {0, 0, 50}, true);
    Log(zone);
    FixedStep();

    // A pooled object: made off, placed, then switched on inside the zone.
    GameObject* pooled = scene.CreateGameObject("pooled");
    // Switched off before the collider is added, so the collider begins life on an inactive object
    // and has to stay out of contacts until SetActive(true).
    pooled->SetActive(false);
    pooled->AddComponent<BoxCollider>();
    pooled->transform()->SetPosition({0, 0, 50});
    FixedStep();
    EXPECT_TRUE(g_log.empty()) << "switched off";
    pooled->SetActive(true);
    FixedStep();
    EXPECT_EQ(g_log, std::vector<std::string>{"zone.Enter(pooled)"});

    // It overlaps the pooled box as well, but neither of those two objects carries a log, so the
    // entry from the zone is the one to look for.
    Make("spawned", {0, 0.2f, 50});
    FixedStep();
    EXPECT_EQ(g_log.back(), "zone.Enter(spawned)");
}

TEST_F(ColliderSceneTest, StepRunsAfterFixedUpdateAndSeesItsMoves) {
    BoxCollider* mover = Make("mover", {0, 0, -20}, true);
    Make("wall", {0, 0, 0});
    auto* m = mover->gameObject()->AddComponent<MoveInFixedUpdate>();
    // At z = 0.5 the mover's box spans 0 to 1 and overlaps the wall, which ends at 0.5. From its
    // start at z = -20 it touches nothing, so an enter in this same step shows that contacts are
    // worked out after the move.
    m->target = {0, 0, 0.5f};
    Log(mover);
    loop.RunFrame(0.0);  // Start runs; no fixed step yet
    FixedStep();
    EXPECT_EQ(g_log, (std::vector<std::string>{"mover.FixedUpdate", "mover.Enter(wall)"}));
}

TEST_F(ColliderSceneTest, AHandlerSwitchingItsObjectOffStillLetsTheOtherSideKnowAndEndsItsOtherContacts) {
    // A bullet touching two enemies in the same step hits the first one only, and that enemy is told.
    SphereCollider* bullet = Make<SphereCollider>("bullet", {0, 0, 0}, true);
    // The two boxes begin 0.1 to either side of the bullet's centre, so both contacts arise in one
    // step.
    BoxCollider* first = Make("first", {0.6f, 0, 0});
    BoxCollider* second = Make("second", {-0.6f, 0, 0});
    // After the first contact the bullet's object is off. The first enemy still gets its call, but
    // the pair with the second is dropped for both sides, which is why the second carries a log
    // too.
    Log(bullet)->switchOffOnContact = true;
    Log(first);
    Log(second);
    FixedStep();
    EXPECT_EQ(g_log, (std::vector<std::string>{"bullet.Enter(first)", "first.Enter(bullet)"}));
}

TEST_F(ColliderSceneTest, CollidersOfOneObjectDoNotTouchEachOther) {
    BoxCollider* body = Make("tank", {0, 0, 0});
    // The sphere sits right on the box and is a trigger, so sharing one object is what keeps the
    // pair silent.
    body->gameObject()->AddComponent<SphereCollider>()->SetIsTrigger(true);
    Log(body);
    FixedStep();
    EXPECT_TRUE(g_log.empty());
}

TEST_F(ColliderSceneTest, QueriesHonourObjectLayersAndSeeMovesAtOnce) {
    BoxCollider* enemy = Make("enemy", {0, 0, 10}, false, testsupport::kEnemyLayer);
    SphereCollider* trigger = Make<SphereCollider>("pickup", {0, 0, 20}, true, testsupport::kEnemyLayer);
    BoxCollider* floor = Make("floor", {0, -0.5f, 0}, false, testsupport::kFloorLayer);
    // The top face lies at y = 0, level with the rays along z; the enemy mask keeps the floor out
    // of their way.
    floor->SetSize({20, 1, 200});
    const LayerMask enemies = Layers::GetMask({"Enemy"});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 1000, enemies));
    EXPECT_EQ(hit.collider, enemy);
    // The enemy is centred at z = 10, so its near face is at 9.5.
    EXPECT_FLOAT_EQ(hit.distance, 9.5f);
    // The sphere spans z = 9 to 21, which takes in the enemy at 10 and the pickup at 20.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 15}, 6, enemies, found), 2);
    EXPECT_EQ(found, (std::vector<Collider*>{enemy, trigger})) << "triggers are found too";
    EXPECT_EQ(Physics::OverlapBox({0, -2.4f, 50}, {1, 1, 1}, Quaternion::identity(), enemies, found), 0);

    // A parent's move, a scale, a layer change and a switch-off are all seen by the next query.
    GameObject* holder = scene.CreateGameObject("holder");
    // The holder is still at the origin, so the enemy's local z is 10, and moving the holder to
    // 100 puts it at 110. The pickup at 20 is then the nearest hit, trigger or not.
    enemy->transform()->SetParent(holder->transform());
    holder->transform()->SetPosition({0, 0, 100});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 1000, enemies));
    EXPECT_EQ(hit.collider, trigger);
    holder->transform()->SetLocalScale({1, 1, 4});
    // Starts at z = 50 to be past the pickup. The scaled enemy is centred at 140 with its near
    // face at 138, which is 88 from the start.
    ASSERT_TRUE(Physics::Raycast({0, 0, 50}, {0, 0, 1}, hit, 1000, enemies));
    EXPECT_EQ(hit.collider, enemy);
    EXPECT_FLOAT_EQ(hit.distance, 50 + 40 - 2);  // child at z = 10 * 4 from the holder, 4 long
    enemy->gameObject()->SetLayer(testsupport::kPlayerLayer);
    EXPECT_FALSE(Physics::Raycast({0, 0, 50}, {0, 0, 1}, hit, 1000, enemies));
    EXPECT_TRUE(Physics::Raycast({0, 0, 50}, {0, 0, 1}, hit, 1000, Layers::GetMask({"Player"})));
    holder->SetActive(false);
    // All layers are asked for, and the floor's top is level with this ray, so a hit on something
    // else is allowed; only the enemy must not be found. The && reads hit only when the ray has
    // hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 50}, {0, 0, 1}, hit, 1000, LayerMask::All()) &&
                 hit.collider == enemy);

    // Ground below, from high up.
    ASSERT_TRUE(Physics::Raycast({3, 50, 30}, {0, -1, 0}, hit, 400, Layers::GetMask({"Floor", "Enemy"})));
    EXPECT_EQ(hit.collider, floor);
    // The floor is centred at y = -0.5 and 1 thick, so its top is at 0.
    EXPECT_EQ(hit.point, Vector3(3, 0, 30));
}

TEST_F(ColliderSceneTest, DestroyedCollidersLeaveTheWorld) {
    BoxCollider* a = Make("a", {0, 0, 0});
    Make("b", {0, 0, 5});
    ASSERT_EQ(physics().OverlapSphere({0, 0, 0}, 100, LayerMask::All(), found), 2);
    scene.Destroy(a->gameObject());
    // Destroy is queued, yet the query must stop finding the collider before any frame has run.
    EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 100, LayerMask::All(), found), 1)
        << "queued: no longer found";
    // A frame of zero length is enough to carry out the destruction; the world's own count is
    // checked after it.
    loop.RunFrame(0.0);
    EXPECT_EQ(physics().world().count(), 1);
    BoxCollider* c = Make("c", {0, 0, 9});
    scene.Destroy(c);  // the component alone
    loop.RunFrame(0.0);
    EXPECT_EQ(physics().world().count(), 1);
    EXPECT_NE(scene.Find("c"), nullptr) << "the object stays";
}

namespace {

// Records the field names a component lists, and sets the numbers it is given.
struct FieldNames : FieldVisitor {
    std::vector<std::string> names;
    Vector3 setVector{0, 0, 0};
    float setFloat = 0;
    void Field(const char* n, bool&) override { names.push_back(n); }
    void Field(const char* n, int&) override { names.push_back(n); }
    // Overwrites whatever float is listed. The sphere lists just one, its radius.
    void Field(const char* n, float& v) override {
        names.push_back(n);
        v = setFloat;
    }
    void Field(const char* n, std::string&) override { names.push_back(n); }
    void Field(const char* n, Vector2&) override { names.push_back(n); }
    void Field(const char* n, Vector3& v) override {
        names.push_back(n);
        // Center is a Vector3 as well; it is left alone so that the shape stays around its object
        // and the probe below keeps its meaning.
        if (std::string(n) == "size") v = setVector;
    }
    void Field(const char* n, Quaternion&) override { names.push_back(n); }
    void Field(const char* n, Color&) override { names.push_back(n); }
    void Field(const char* n, std::vector<int>&) override { names.push_back(n); }
    void Field(const char* n, std::vector<float>&) override { names.push_back(n); }
    void Field(const char* n, std::vector<std::string>&) override { names.push_back(n); }
    void Field(const char* n, std::vector<Vector3>&) override { names.push_back(n); }
    void Ref(const char* n, RefSlot) override { names.push_back(n); }
    void RefList(const char* n, RefSlot, std::vector<GameObject*>&,
                 void (*)(void*, const std::vector<GameObject*>&, bool&)) override {
        names.push_back(n);
    }
};

}  // namespace

TEST_F(ColliderSceneTest, ReflectListsTheShapeFieldsAndAppliesThem) {
    BoxCollider* box = Make("box", {0, 0, 0});
    FieldNames v;
    v.setVector = {4, 4, 4};
    box->Reflect(v);
    EXPECT_EQ(v.names, (std::vector<std::string>{"center", "size", "isTrigger"}));
    // A size of 4 reaches z = 2, so 1.9 is inside, while the default box would end at 0.5. The
    // test makes no call to announce the change: the query has to pick it up itself.
    EXPECT_EQ(physics().OverlapSphere({0, 0, 1.9f}, 0.01f, LayerMask::All(), found), 1)
        << "new size in the world";

    SphereCollider* ball = Make<SphereCollider>("ball", {0, 0, 50});
    FieldNames w;
    w.setFloat = 3;
    ball->Reflect(w);
    EXPECT_EQ(w.names, (std::vector<std::string>{"center", "radius", "isTrigger"}));
    // With radius 3 the ball reaches z = 53, so 52.9 is just inside.
    EXPECT_EQ(physics().OverlapSphere({0, 0, 52.9f}, 0.01f, LayerMask::All(), found), 1);
}

// Whatever moves the trees holding colliders (own moves, parents' moves while the parts are still marked,
// re-parenting, a new transform for the object, switching off and on), the next query finds every
// collider in the world exactly where its transform is.
TEST_F(ColliderSceneTest, TheWorldHoldsEveryColliderWhereItsTransformIsAfterAnyMoves) {
    // The seed is fixed, so a run can be repeated and the op number in a failure message leads
    // back to the same moves.
    std::mt19937 rng(11);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    // Gives an index from 0 to n - 1. n must not be 0, as the unsigned subtraction would wrap
    // round.
    auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
    std::vector<GameObject*> objects;
    std::vector<Collider*> colliders;
    for (int i = 0; i < 60; ++i) {
        // The first five objects are roots and the others hang under any earlier object, giving
        // trees of uneven depth; the list is never empty when a parent is picked.
        GameObject* parent = i < 5 ? nullptr : objects[pick(objects.size())];
        GameObject* go =
            scene.CreateGameObject("o" + std::to_string(i), parent ? parent->transform() : nullptr);
        objects.push_back(go);
        // About one object in three gets no collider, so moves also have to pass down through
        // plain objects to the colliders below them.
        if (pick(3) != 0) {
            Collider* c = pick(2) ? static_cast<Collider*>(go->AddComponent<BoxCollider>())
                                  : static_cast<Collider*>(go->AddComponent<SphereCollider>());
            colliders.push_back(c);
        }
    }
    // A failed ASSERT leaves only this lambda, not the test, so the loop below goes on with its
    // moves after a failure.
    auto check = [&](int op) {
        physics().Sync();
        for (Collider* c : colliders) {
            // A collider that is off, by itself or through a parent, is not compared.
            if (!c->isActiveAndEnabled()) continue;
            const ColliderDesc* d = physics().world().desc(c->id());
            ASSERT_NE(d, nullptr);
            Transform* t = c->transform();
            Vector3 p = t->position(), s = t->lossyScale();
            Quaternion q = t->rotation();
            // Compared exactly, with no tolerance: the world must hold the very values the
            // transform gives, not a result worked out another way.
            ASSERT_TRUE(d->position.x == p.x && d->position.y == p.y && d->position.z == p.z)
                << c->name() << " after op " << op;
            ASSERT_TRUE(d->rotation.x == q.x && d->rotation.y == q.y && d->rotation.z == q.z &&
                        d->rotation.w == q.w)
                << c->name() << " after op " << op;
            ASSERT_TRUE(d->scale.x == s.x && d->scale.y == s.y && d->scale.z == s.z)
                << c->name() << " after op " << op;
        }
    };
    for (int op = 0; op < 2000; ++op) {
        // The transform is fetched afresh for each op, since an earlier one may have replaced it.
        GameObject* go = objects[pick(objects.size())];
        Transform* t = go->transform();
        switch (pick(8)) {
            case 0:
                t->SetLocalPosition({uniform(-9, 9), uniform(-2, 2), uniform(0, 80)});
                break;
            case 1:
                t->SetLocalRotation(Quaternion::Euler(0, uniform(0, 360), uniform(-20, 20)));
                break;
            case 2:
                t->SetLocalScale(Vector3::one() * uniform(0.5f, 2));
                break;
            case 3:
                t->SetPosition({uniform(-9, 9), 0, uniform(0, 80)});
                break;
            case 4:
                // The new parent may be the object itself or one of its descendants, so SetParent
                // is also asked for links that would close a loop.
                t->SetParent(pick(3) == 0 ? nullptr : objects[pick(objects.size())]->transform());
                break;
            case 5:
                go->SetActive(!go->activeSelf());
                break;
            case 6:
                // Rare on purpose of the odds: 1 in 8 times 1 in 20, so about a dozen times in
                // 2000 ops.
                if (pick(20) == 0) go->ReplaceTransform<Transform>();
                break;
            default:
                (void)t->position();  // a read in between: the next moves must still be seen
        }
        // Queries now and then, with several moves between them.
        if (pick(3) == 0) check(op);
    }
    // Covers the moves made since the last random check; -1 marks this pass in the messages.
    check(-1);
}
