// The scene's render components as the render world sees them, headless: meshes that follow their
// objects and leave with them, the main camera's projection, effects that end themselves on game
// time, trails, the sun and the vignette, and the UI's draw list handed to the canvas.
#include <gtest/gtest.h>

#include <cmath>

#include "ParticleLooks.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSync.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasDrawListBuilder.h"

namespace engine {
namespace {

// Gives each test its own scene, a loop to drive it and two named particle presets. Tests change
// scene objects, run frames, then look at what arrived in the RenderWorld. The loop holds on to
// the scene, so the scene must be declared first: members are built in order and destroyed in
// reverse.
class RenderComponentsTest : public ::testing::Test {
protected:
    RenderComponentsTest() {
        scene.MakeCurrent();
        Screen::SetSize(540, 1170);
        scene.Service<ParticlePresets>().Add("Sparks", particlelooks::Sparks());
        scene.Service<ParticlePresets>().Add("Explosion", particlelooks::Explosion());
    }
    // The screen size is static and outlives the fixture, so it goes back to its default for
    // whichever test runs next.
    ~RenderComponentsTest() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    // Runs n frames of 1/60 s each, so Frames(60) is one second of unscaled time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame(1.0 / 60.0);
    }
    RenderWorld& world() { return scene.Service<RenderSync>().world(); }

    Scene scene;
    FrameLoop loop{scene};
};

TEST_F(RenderComponentsTest, MeshFollowsItsObjectAndLeavesWhenSwitchedOffOrDestroyed) {
    GameObject* root = scene.CreateGameObject("tank");
    GameObject* part = scene.CreateGameObject("hull", root->transform());
    part->transform()->SetLocalPosition({0, 1, 0});
    part->transform()->SetLocalScale({2, 1, 4});
    auto* mesh = part->AddComponent<MeshRenderer>();
    mesh->SetColor({0.4f, 0.5f, 0.2f});
    // The entry exists as soon as the component is added; no frame has run yet. Only its pose
    // waits for one.
    ASSERT_NE(world().mesh(mesh->handle()), nullptr);

    root->transform()->SetPosition({3, 0, 10});
    root->transform()->SetEulerAngles({0, 90, 0});
    Frames(1);
    const MeshInstance* m = world().mesh(mesh->handle());
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->world.translation().x, 3.0f, 1e-5f);
    // The hull sits 1 above its parent, and a turn about y leaves that offset alone: (3, 0, 10) +
    // (0, 1, 0).
    EXPECT_NEAR(m->world.translation().y, 1.0f, 1e-5f);
    EXPECT_NEAR(m->world.translation().z, 10.0f, 1e-5f);
    // Turned a quarter about y: the hull's length (local z, 4) now runs along world x.
    Vector3 along = m->world.MultiplyVector({0, 0, 1});
    EXPECT_NEAR(along.x, 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m->material.color.g, 0.5f);

    // The handle is copied before the switch-off so that the lookup asks for the entry that was
    // there, whatever the component holds afterwards. Switching off the root must take the child's
    // mesh out at once, with no frame in between.
    MeshHandle h = mesh->handle();
    root->SetActive(false);
    EXPECT_EQ(world().mesh(h), nullptr);
    EXPECT_EQ(world().meshes().size(), 0u);
    root->SetActive(true);
    EXPECT_EQ(world().meshes().size(), 1u);
    scene.Destroy(root);
    // Unlike switching off, destruction is checked only after a frame has run.
    Frames(1);
    EXPECT_EQ(world().meshes().size(), 0u);
}

TEST_F(RenderComponentsTest, MainCameraProjectsOverTheWholeScreenAndItsRaysGoBackThroughThePoint) {
    GameObject* other = scene.CreateGameObject("Minimap");
    // Created first on purpose: creation order alone would make this the main camera, so the
    // assertion below shows that the name wins.
    other->AddComponent<Camera>();
    GameObject* go = scene.CreateGameObject("Main Camera");
    go->transform()->SetPosition({0, 9, -12});
    go->transform()->SetEulerAngles({26, 0, 0});
    auto* cam = go->AddComponent<Camera>();
    cam->SetFieldOfView(50.0f);
    ASSERT_EQ(Camera::main(), cam);

    // A point on the view axis lands in the middle of the screen at its distance.
    Vector3 ahead = go->transform()->position() + go->transform()->forward() * 20.0f;
    Vector3 s = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 270.0f, 0.01f);
    EXPECT_NEAR(s.y, 585.0f, 0.01f);
    EXPECT_NEAR(s.z, 20.0f, 1e-3f);

    const Vector3 points[] = {{4, 0, 10}, {-6, 1, 30}, {0, 0, 0}};
    for (Vector3 p : points) {
        Vector3 screen = cam->WorldToScreenPoint(p);
        CameraRay ray = cam->ScreenPointToRay({screen.x, screen.y});
        Vector3 toPoint = p - ray.origin;
        // The dot product with the unit direction finds the spot on the ray nearest to p, so the
        // next line measures how far the ray misses the point.
        float along = Vector3::Dot(toPoint, ray.direction);
        EXPECT_LT((ray.GetPoint(along) - p).magnitude(), 1e-3f);
    }
    // The renderer looks through the same camera.
    Frames(1);
    EXPECT_FLOAT_EQ(world().camera().fieldOfView, 50.0f);
    EXPECT_EQ(world().camera().pixelWidth, 540);
}

// The game projects its HUD through Camera::main() and the renderer draws from its main camera:
// both must pick the same one. Each camera is told apart by its field of view.
TEST(MainCameraRule, GameAndRendererPickTheSameCamera) {
    struct Cam {
        const char* name;
        bool enabled;
    };
    struct Case {
        const char* what;
        std::vector<Cam> cams;
        int expected;  // index into cams, -1: none
    };
    const Case cases[] = {
        {"named camera after another", {{"Minimap", true}, {"Main Camera", true}}, 1},
        {"two named: the first", {{"Main Camera", true}, {"Main Camera", true}}, 0},
        {"none named: the first", {{"A", true}, {"B", true}}, 0},
        {"named one switched off", {{"Main Camera", false}, {"B", true}}, 1},
        {"no camera", {}, -1},
    };
    Screen::SetSize(540, 1170);
    for (const Case& c : cases) {
        // Each case gets a fresh scene, made current, so cameras from the case before cannot be
        // picked.
        Scene scene;
        scene.MakeCurrent();
        FrameLoop loop{scene};
        std::vector<Camera*> made;
        for (size_t i = 0; i < c.cams.size(); ++i) {
            auto* cam = scene.CreateGameObject(c.cams[i].name)->AddComponent<Camera>();
            // The fields of view are 30, 35 and so on by index, which lets the renderer's copy be
            // traced back to one camera.
            cam->SetFieldOfView(30.0f + 5.0f * float(i));
            cam->SetEnabled(c.cams[i].enabled);
            made.push_back(cam);
        }
        // Camera::main() is asked directly, but the render world receives its camera during a
        // frame.
        loop.RunFrame(1.0 / 60.0);
        Camera* expected = c.expected < 0 ? nullptr : made[size_t(c.expected)];
        EXPECT_EQ(Camera::main(), expected) << c.what;
        // With no camera there is no field of view to compare, so that case checks only
        // Camera::main().
        if (expected) {
            EXPECT_FLOAT_EQ(scene.Service<RenderSync>().world().camera().fieldOfView, expected->fieldOfView())
                << c.what;
        }
    }
    // This test does not use the fixture, so it restores the shared screen size itself.
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

TEST_F(RenderComponentsTest, EffectPlaysOnGameTimeThenDestroysItsObject) {
    GameObject* fx = scene.CreateGameObject("BulletImpactMetalEffect");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->preset = "Sparks";
    ps->Play();
    // The effect destroys its own object, after which fx would dangle. The handle turns false
    // instead, so it can be asked at any time.
    Handle<GameObject> alive(fx);
    ASSERT_TRUE(ps->isPlaying());

    // Paused, the sparks hang in the air.
    scene.time().SetTimeScale(0.0f);
    // Two seconds of frames, four times the longest spark's life, yet at time scale 0 none of it
    // counts as game time.
    Frames(120);
    EXPECT_TRUE(alive);
    scene.time().SetTimeScale(1.0f);
    Frames(60);  // the longest spark lives 0.5 s
    EXPECT_FALSE(alive);
}

// A run nobody draws keeps no pictures: poses are not mirrored, but effects still run on game
// time and end their objects; a canvas source (someone draws) switches the mirroring back on.
TEST_F(RenderComponentsTest, UnwatchedRunStillEndsItsEffectsButMirrorsNoPoses) {
    RenderSync& sync = scene.Service<RenderSync>();
    // Switched off before the mesh is added: the mesh still gets its entry in the render world,
    // but later moves are not copied to it.
    sync.SetMirroring(false);
    GameObject* tank = scene.CreateGameObject("tank");
    auto* mesh = tank->AddComponent<MeshRenderer>();
    GameObject* fx = scene.CreateGameObject("BulletImpactMetalEffect");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->preset = "Sparks";
    ps->Play();
    Handle<GameObject> alive(fx);
    tank->transform()->SetPosition({3, 0, 10});
    Frames(60);
    EXPECT_FALSE(alive);
    ASSERT_NE(world().mesh(mesh->handle()), nullptr);
    // The tank stands at x = 3, but the render world still has the 0 from before the move.
    EXPECT_NEAR(world().mesh(mesh->handle())->world.translation().x, 0.0f, 1e-5f);

    sync.SetCanvasSource(&CanvasDrawListBuilder::instance());
    EXPECT_TRUE(sync.mirroring());
    // Setting the source turns mirroring on, but the pose catches up only when the next frame
    // runs.
    Frames(1);
    EXPECT_NEAR(world().mesh(mesh->handle())->world.translation().x, 3.0f, 1e-5f);
    sync.SetCanvasSource(nullptr);
}

TEST_F(RenderComponentsTest, EffectSwitchedOffWithItsCarrierDoesNotPlayAgain) {
    GameObject* unit = scene.CreateGameObject("en_ATGUN");
    GameObject* fx = scene.CreateGameObject("SmallExplosionEffect", unit->transform());
    // The object is off while the component is added, so the preset name is already set when it is
    // switched on. No Play() call is made here.
    fx->SetActive(false);
    fx->AddComponent<ParticleSystem>()->preset = "Explosion";
    fx->SetActive(true);
    Handle<GameObject> h(fx);
    Frames(2);
    // Only the parent is switched off. The effect must notice it through the hierarchy and end, so
    // that the unit does not come back from the pool with an old explosion.
    unit->SetActive(false);  // back to the pool
    Frames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(world().particleSystems().size(), 0u);
}

TEST_F(RenderComponentsTest, UnknownPresetIsLoggedAndKeepsTheObject) {
    GameObject* fx = scene.CreateGameObject("fx");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->preset = "Fireworks";
    // Log counts are shared by the whole process, so the test compares against the count before.
    // Exactly one more after three frames means the error is not repeated each frame.
    size_t before = Log::Count(LogLevel::Error, "Fireworks");
    ps->Play();
    Frames(3);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Fireworks"), before + 1);
    EXPECT_EQ(scene.Find("fx"), fx);
}

TEST_F(RenderComponentsTest, TrailLaysPointsWhileEmittingAndStartsCleanWhenSwitchedOnAgain) {
    GameObject* shot = scene.CreateGameObject("CannonBall");
    auto* trail = shot->AddComponent<TrailRenderer>();
    // Ten seconds is far longer than the few frames run here, so no point expires and the counts
    // depend on movement alone.
    trail->time = 10.0f;
    trail->minVertexDistance = 0.1f;
    for (int i = 0; i < 5; ++i) {
        // Each step of 1 unit exceeds the minimum distance of 0.1, so five frames lay five points.
        shot->transform()->SetPosition({0, 1, float(i)});
        Frames(1);
    }
    ASSERT_NE(world().trail(trail->handle()), nullptr);
    EXPECT_EQ(world().trail(trail->handle())->points.size(), 5u);
    EXPECT_EQ(world().trail(trail->handle())->material.blend, BlendMode::Additive);

    trail->SetEmitting(false);
    // A jump from z = 4 to 9 would lay a sixth point if the trail were still emitting.
    shot->transform()->SetPosition({0, 1, 9});
    Frames(1);
    EXPECT_EQ(world().trail(trail->handle())->points.size(), 5u);

    // Switching off drops the ribbon at once, so its handle is kept to prove that. After switching
    // on again, the handle must be read anew from the component.
    TrailHandle old = trail->handle();
    trail->SetEnabled(false);
    EXPECT_EQ(world().trail(old), nullptr);
    trail->SetEnabled(true);
    trail->SetEmitting(true);
    Frames(1);
    // Only the present position is laid; the five old points must not be joined to it by a streak.
    EXPECT_EQ(world().trail(trail->handle())->points.size(), 1u);
}

TEST_F(RenderComponentsTest, SunAndVignetteReachTheEnvironment) {
    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform()->SetEulerAngles({90, 0, 0});  // straight down
    sun->AddComponent<Light>()->intensity = 0.7f;
    auto* volume = scene.CreateGameObject("Main Camera")->AddComponent<PostProcessVolume>();
    volume->SetVignetteIntensity(1.5f);
    Frames(1);
    const RenderEnvironment& env = world().environment();
    // Light travels along the object's forward, and a pitch of 90 degrees turns +z to -y.
    EXPECT_NEAR(env.light.direction.y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(env.light.intensity, 0.7f);
    EXPECT_FLOAT_EQ(env.vignette.intensity, 1.0f);  // clamped
    volume->SetEnabled(false);
    Frames(1);
    // With the volume off, the vignette must fall back to 0 and not keep its last value.
    EXPECT_FLOAT_EQ(world().environment().vignette.intensity, 0.0f);
}

TEST(MaterialLibraryTest, ParsesMaterialsAndNamesWhatIsWrong) {
    Material m;
    std::string error;
    ASSERT_TRUE(MaterialLibrary::Parse(R"({"color": [1, 0.5, 0.2, 0.8], "blend": "alpha", "unlit": true})", m,
                                       error));
    EXPECT_EQ(m.blend, BlendMode::Alpha);
    EXPECT_TRUE(m.unlit);
    EXPECT_FLOAT_EQ(m.color.a, 0.8f);
    // Each broken text is paired with what the error must contain: the path of the offending key,
    // or, when the whole text has the wrong shape, the kind of value expected.
    const std::pair<const char*, const char*> bad[] = {
        {"[1, 2]", "expected a JSON object"}, {R"({"color": [1, 2]})", "/color"},
        {R"({"blend": "screen"})", "/blend"}, {R"({"unlit": 1})", "/unlit"},
        {R"({"texture": 3})", "/texture"},
    };
    for (const auto& [text, where] : bad) {
        EXPECT_FALSE(MaterialLibrary::Parse(text, m, error)) << text;
        EXPECT_NE(error.find(where), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine
