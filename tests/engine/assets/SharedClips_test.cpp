// Clips are assets: an event added at run time to a clip reaches every object that plays it.
#include <gtest/gtest.h>

#include "AssetTestKinds.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/assets/AnimComponents.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/loop/FrameLoop.h"

using namespace engine;
using namespace assettest;

namespace {

// Counts the "Launch" events its object's animation sends.
class Launcher : public Behaviour, public AnimationEventReceiver {
    ENGINE_COMPONENT(Launcher)
public:
    int launches = 0;
    void Awake() override {
        // The handler is bound in Awake, so an object must have been woken before its events can
        // be counted.
        OnAnimationEvent("Launch", [this] { ++launches; });
    }
};

class SharedClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        RegisterTestKinds(registry);
        RegisterAnimComponents(registry);
        registry.Register<Launcher>();
        // One clip resource named by two templates, and a template with its clip written inline.
        dir.Write("resources/Anim/atk.json", R"({"length": 1, "loop": true})");
        // The resource is named by its path, Anim/atk, but the component and AddEvent call the
        // clip atk. The Bunker template below sets no "clip", yet a plain Play must still start
        // its one clip.
        dir.Write("resources/Prefab/Gun.json", R"({"name": "Gun", "components": [
            {"kind": "Animation", "clip": "atk", "playAutomatically": false, "clip_assets": ["Anim/atk"]},
            {"kind": "Launcher"}]})");
        dir.Write("resources/Prefab/Bunker.json", R"({"name": "Bunker", "children": [{"name": "side",
            "components": [{"kind": "Animation", "playAutomatically": false, "clip_assets": ["Anim/atk"]},
                           {"kind": "Launcher"}]}]})");
        // The value of clips_json is a string that itself holds JSON, which is why its quotes are
        // escaped.
        dir.Write("resources/Prefab/Spinner.json", R"({"name": "Spinner", "components": [
            {"kind": "Animation", "playAutomatically": false,
             "clips_json": "[{\"name\": \"spin\", \"length\": 1, \"loop\": true}]"},
            {"kind": "Launcher"}]})");
        Resources::global().SetRoots({dir.path() / "resources"});
        // The global object outlives each test while the registry belongs to the fixture, so
        // TearDown must take this pointer back before the registry is destroyed.
        Resources::global().SetRegistry(&registry);
    }
    void TearDown() override {
        Resources::global().SetRoots(Resources::DefaultRoots());
        Resources::global().SetRegistry(nullptr);
        Log::SetEcho(true);
    }

    // A child path is looked up below the new root and must exist, since the result of Find is
    // used at once.
    Launcher* Make(Scene& scene, const char* path, const char* child = nullptr) {
        GameObject* go = Resources::global().InstantiateOrThrow(path, scene);
        if (child) go = go->transform()->Find(child)->gameObject();
        return go->GetComponent<Launcher>();
    }
    // The templates turn automatic play off, so each animation is started here. The small margin
    // keeps rounding in t from adding a frame: 2.0 seconds gives 20 frames of 0.1.
    static void PlayFor(Scene& scene, std::initializer_list<Launcher*> ls, float seconds) {
        for (Launcher* l : ls) l->gameObject()->GetComponent<Animation>()->Play();
        FrameLoop loop{scene};
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) loop.RunFrame(0.1);
    }

    ScratchDir dir;
    ComponentRegistry registry;
};

}  // namespace

TEST_F(SharedClipsTest, AnEventAddedOnceReachesEveryGunMadeBeforeOrAfter) {
    Scene scene;
    Launcher* first = Make(scene, "Prefab/Gun");
    Launcher* second = Make(scene, "Prefab/Gun");
    Launcher* side = Make(scene, "Prefab/Bunker", "side");
    // The event is added through one object only; the others can get it only by sharing the clip.
    ASSERT_TRUE(first->gameObject()->GetComponent<Animation>()->AddEvent("atk", 0.05f, "Launch"));
    Launcher* later = Make(scene, "Prefab/Gun");
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0u);

    PlayFor(scene, {first, second, side, later}, 2.0f);
    // The clip lasts one second and loops, so in two seconds the event at 0.05 fires at 0.05 and
    // 1.05. With a clip per object, only the first would count 2 and the rest 0.
    for (Launcher* l : {first, second, side, later}) EXPECT_EQ(l->launches, 2) << l->gameObject()->path();
}

TEST_F(SharedClipsTest, InlineClipsAreSharedByTheInstancesOfTheirTemplate) {
    Scene scene;
    Launcher* a = Make(scene, "Prefab/Spinner");
    ASSERT_TRUE(a->gameObject()->GetComponent<Animation>()->AddEvent("spin", 0.5f, "Launch"));
    Launcher* b = Make(scene, "Prefab/Spinner");
    // A clip added to one object by code stays its own.
    Animation* own = b->gameObject()->GetComponent<Animation>();
    AnimationClip solo;
    solo.name = "solo";
    solo.length = 1.0f;
    own->AddClip(solo);
    own->AddEvent("solo", 0.5f, "Launch");
    EXPECT_EQ(a->gameObject()->GetComponent<Animation>()->GetClip("solo"), nullptr);

    PlayFor(scene, {a, b}, 1.0f);
    EXPECT_EQ(a->launches, 1);
    // b plays spin alone. Had solo run as well, its own Launch event would have made this 2.
    EXPECT_EQ(b->launches, 1);
}

// Each run has its own scene and so its own clips: an event added in one run is gone in the next.
TEST_F(SharedClipsTest, ANewSceneStartsWithTheClipsAsTheFilesDescribeThem) {
    {
        // The inner block destroys this scene before the next one is made, while the global
        // Resources object stays the same for both. Anything it keeps between runs must therefore
        // not carry the added event.
        Scene run1;
        Launcher* gun = Make(run1, "Prefab/Gun");
        gun->gameObject()->GetComponent<Animation>()->AddEvent("atk", 0.05f, "Launch");
    }
    Scene run2;
    Launcher* gun = Make(run2, "Prefab/Gun");
    EXPECT_TRUE(gun->gameObject()->GetComponent<Animation>()->GetClip("atk")->events().empty());
}

TEST_F(SharedClipsTest, AMissingClipResourceFailsTheTemplateLoad) {
    dir.Write("resources/Prefab/Broken.json", R"({"name": "Broken", "components": [
        {"kind": "Animation", "clip_assets": ["Anim/none"]}]})");
    Scene scene;
    // A clip that can't be found stops the whole instantiation with an exception instead of
    // leaving an Animation without its clip.
    EXPECT_THROW(Resources::global().InstantiateOrThrow("Prefab/Broken", scene), AssetError);
}
