/*
 * Drives template and scene loading from files in a scratch folder and checks the objects built or
 * the exact place an error names. Most tests pass JSON text to a fixture helper that writes it to
 * a file, instantiates it and returns the error text. After a successful load the new object is
 * the last root of the shared scene, and the tests pick it up there. Others call Resources, the
 * pool factory or the scene loader directly to check caching, poses, logging and references
 * between top-level objects.
 */
#include <gtest/gtest.h>

#include "AssetTestKinds.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/PoolFactory.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Layers.h"
#include "support/ProjectLayers.h"

using namespace engine;
using namespace assettest;

namespace {

class TemplateLoaderTest : public ::testing::Test {
protected:
    // The members are initialised in declaration order, so dir must stay ahead of resources, whose
    // root is built from its path. The registry is passed by pointer and filled in the body,
    // before anything is loaded.
    TemplateLoaderTest() : resources({dir.path() / "resources"}, &registry) {
        RegisterTestKinds(registry);
        testsupport::RegisterProjectLayers();
    }

    // Writes Prefab/<name>.json and returns what instantiating it throws ("" if it loads).
    std::string ErrorOf(const std::string& text, const std::string& name = "T") {
        dir.Write("resources/Prefab/" + name + ".json", text);
        // Tests reuse the name T with new text, so without this a template parsed earlier could be
        // used in place of the file just written.
        resources.ClearCache();
        try {
            // The object is not destroyed on success. It stays in the scene, where callers find it
            // with scene.roots().back().
            resources.InstantiateOrThrow("Prefab/" + name, scene);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }
    // Goes through DisplayName so that the expected text has the file in the same form as the
    // error messages.
    std::string FileOf(const std::string& name = "T") {
        return AssetError::DisplayName((dir.path() / "resources/Prefab" / (name + ".json")).string());
    }

    ScratchDir dir;
    ComponentRegistry registry;
    Resources resources;
    Scene scene;
};

}  // namespace

TEST_F(TemplateLoaderTest, EveryErrorNamesTheFileAndTheJsonPath) {
    dir.Write("resources/Prefab/Shell.json", R"({"name": "Shell"})");
    struct Case {
        const char* text;
        const char* where;    // JSON path, or "" for a file-level error
        const char* message;  // fragment of the message
    };
    const Case cases[] = {
        {R"({"name": "A", "children": [{"components": [{"kind": "Gun", "shoot_intrv": "fast"}]}]})",
         "/children/0/components/0/shoot_intrv", "expected a number"},
        {R"({"components": [{"kind": "Gun", "ammo": 2.5}]})", "/components/0/ammo", "expected an integer"},
        {R"({"components": [{"kind": "Gun", "auto_fire": 1}]})", "/components/0/auto_fire",
         "expected true or false"},
        {R"({"components": [{"kind": "Gun", "offset": [1, 2]}]})", "/components/0/offset",
         "array of 3 numbers"},
        {R"({"components": [{"kind": "Gun", "ints": [1, "x"]}]})", "/components/0/ints/1",
         "expected integers"},
        {R"({"components": [{"kind": "Gun", "tint": "#12345G"}]})", "/components/0/tint", "colour"},
        {R"({"components": [{"kind": "Gun", "shoot_intrv": 1e300}]})", "/components/0/shoot_intrv",
         "a number"},
        {R"({"components": [{"kind": "Gunn"}]})", "/components/0/kind", "unknown component kind \"Gunn\""},
        {R"({"components": [{"ammo": 3}]})", "/components/0", "needs a \"kind\""},
        {R"({"components": [{"kind": "Transform"}]})", "/components/0/kind", "\"transform\""},
        {R"({"components": [{"kind": "Gun", "shoot_interval": 1}]})", "/components/0/shoot_interval",
         "unknown field \"shoot_interval\" of Gun"},
        {R"({"components": [{"kind": "Marker", "enabled": false}]})", "/components/0/enabled",
         "unknown field"},
        {R"({"components": [{"kind": "Gun", "enabled": "no"}]})", "/components/0/enabled",
         "expected true or false"},
        {R"({"colour": 1})", "/colour", "unknown key \"colour\""},
        {R"({"transform": {"position": [0, 0, 0], "rot": [0, 0, 0]}})", "/transform/rot", "unknown field"},
        {R"({"transform": {"scale": 2}})", "/transform/scale", "array of 3 numbers"},
        {R"({"layer": "Enemies"})", "/layer", "unknown layer \"Enemies\""},
        {R"({"layer": 32})", "/layer", "0 to 31"},
        {R"({"name": 5})", "/name", "expected a string"},
        {R"({"children": {}})", "/children", "expected an array"},
        {R"({"children": [3]})", "/children/0", "expected an object"},
        {R"({"components": [{"kind": "Gun", "muzzle": "barrel/tip"}]})", "/components/0/muzzle",
         "no object at \"barrel/tip\""},
        {R"({"components": [{"kind": "Gun", "target": "/Nowhere"}]})", "/components/0/target",
         "no object at \"/Nowhere\" in the scene"},
        {R"({"components": [{"kind": "Gun", "target": ""}]})", "/components/0/target", "empty object path"},
        {R"({"components": [{"kind": "Gun", "muzzle": 3}]})", "/components/0/muzzle", "object path"},
        {R"({"components": [{"kind": "Gun", "others": [".", "a"]}], "children": [{"name": "a"}]})",
         "/components/0/others/1", "object \"a\" has no Gun"},
        {R"({"components": [{"kind": "Gun", "bullet": "Prefab/NoSuch"}]})", "/components/0/bullet",
         "no Template \"Prefab/NoSuch\""},
        {R"({"components": [{"kind": "Gun", "bullet": "../Prefab/Shell"}]})", "/components/0/bullet",
         "leave the assets folder"},
        {"[1, 2]", "", "expected an object"},
        {"{\"name\": \"A\",\n  \"tag\": }", "", "line 2, column 10: malformed JSON"},
        {"", "", "malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string err = ErrorOf(c.text);
        // For "/layer" the message must begin with the file, then ": /layer: ". A file-level error
        // has no path, so only the file name and its colon are required at the start.
        std::string prefix = FileOf() + ": " + (*c.where ? std::string(c.where) + ": " : "");
        EXPECT_EQ(err.rfind(prefix, 0), 0u) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    // Nothing of a failed template is left once the frame ends.
    FrameLoop loop(scene);
    // A frame of zero length is enough to carry out pending destruction, so objects made before an
    // error was found are gone when they are counted. This covers the failures of all the cases
    // above together.
    loop.RunFrame(0.0);
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(TemplateLoaderTest, HostileTemplatesAreErrorsNamingTheFileAndLine) {
    std::string deepChildren, deepEnd;
    // The comma operator makes both strings grow in the same loop, so the brackets always balance
    // and depth is the only thing wrong.
    for (int i = 0; i < 50000; ++i) deepChildren += "{\"children\": [", deepEnd += "]}";
    // The columns follow from the limit of 256 levels. One {"children": [ is 14 characters and two
    // levels, so 128 of them fill 1792 characters and the brace at 1793 opens level 257. In the
    // ints case three levels are open before the first bracket at column 41, so the 254th bracket,
    // at column 294, is the one too many. For 1e400 the column is that of the number's last
    // character, 52.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"components": [{"kind": "Gun", "shoot_intrv": 1e400}]})",
         "line 1, column 52: malformed JSON: number overflow parsing '1e400'"},
        {deepChildren + deepEnd, "line 1, column 1793: nested deeper than 256 levels"},
        {R"({"components": [{"kind": "Gun", "ints": )" + std::string(100000, '[') + std::string(100000, ']') +
             "}]}",
         "line 1, column 294: nested deeper than 256 levels"},
    };
    for (const auto& [text, message] : cases) {
        // The nested texts run to hundreds of thousands of characters, so only the start goes into
        // the trace.
        SCOPED_TRACE(text.substr(0, 60));
        EXPECT_EQ(ErrorOf(text), FileOf() + ": " + message);
    }
    // Where the game spawns it, the error is logged and nothing is made: the run goes on.
    Log::SetEcho(false);
    // Cleared so that the count below sees only what the factory call logs.
    Log::Clear();
    dir.Write("resources/Prefab/T.json", R"({"components": [{"kind": "Gun", "ammo": -1e400}]})");
    resources.ClearCache();
    // The factory turns the AssetError into a null result and one logged error, where
    // InstantiateOrThrow would pass it on to the caller.
    EXPECT_EQ(PoolFactory::ForTemplate("Prefab/T", resources)(scene, {}), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error, "T.json: line 1, column 46: malformed JSON: number overflow"), 1u);
    Log::SetEcho(true);
}

TEST_F(TemplateLoaderTest, ALayerNameLoadsOnceTheGameHasRegisteredIt) {
    // This has to run before the registration below, because the same text must fail first and
    // load afterwards.
    EXPECT_NE(ErrorOf(R"({"layer": "Water"})").find("unknown layer \"Water\""), std::string::npos);
    ASSERT_TRUE(Layers::Register(21, "Water"));
    EXPECT_EQ(ErrorOf(R"({"layer": "Water"})"), "");
    // The name in the file has become the number it was registered under.
    EXPECT_EQ(scene.roots().back()->layer(), 21);
    Layers::Register(21, "");
}

TEST_F(TemplateLoaderTest, FieldsOfEveryTypeAreRead) {
    dir.Write("resources/Prefab/Shell.json", R"({"name": "Shell"})");
    // Two values test conversion: ammo is written 3.0 and must be taken as the integer 3, since
    // only a fractional part is refused, and the label is not ASCII and must come through
    // unchanged.
    ASSERT_EQ(ErrorOf(R"({"name": "Tank", "tag": "Player", "layer": "Enemy", "active": true,
        "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
        "components": [{"kind": "Gun", "shoot_intrv": 0.25, "ammo": 3.0, "auto_fire": true, "label": "火炮",
          "size2": [4, 5], "offset": [0, 1, 0], "aim": [10, 20, 30], "tint": "#FF000080",
          "ints": [1, 2], "floats": [0.5], "names": ["a", "b"], "points": [[1, 1, 1]],
          "bullet": "Prefab/Shell", "mode": 2}]})"),
              "");
    GameObject* go = scene.roots().back();
    EXPECT_EQ(go->name(), "Tank");
    EXPECT_EQ(go->tag(), "Player");
    // Enemy is stored as a number, the one the project's layers give it in the constructor.
    EXPECT_EQ(go->layer(), 9);
    EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
    // A turn of 90 degrees about y leaves the object facing along +x.
    EXPECT_EQ(go->transform()->forward(), Vector3(1, 0, 0));
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
    Gun* g = go->GetComponent<Gun>();
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->shoot_intrv, 0.25f);
    EXPECT_EQ(g->ammo, 3);
    EXPECT_TRUE(g->auto_fire);
    EXPECT_EQ(g->label, "火炮");
    EXPECT_EQ(g->size2, Vector2(4, 5));
    EXPECT_EQ(g->aim, Quaternion::Euler(10, 20, 30));
    // The last two hex digits are alpha: 80 is 128, so the value is 128/255 and not exactly one
    // half.
    EXPECT_EQ(g->tint, Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(g->ints, (std::vector<int>{1, 2}));
    EXPECT_EQ(g->names, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(g->points.size(), 1u);
    EXPECT_EQ(g->bullet, "Prefab/Shell");
    // The mode is written as a number in the file and arrives as the enumerator.
    EXPECT_EQ(g->mode, FireMode::Auto);
    // Activated inside the call, once.
    EXPECT_EQ(g->awakes, 1);
    EXPECT_EQ(g->enables, 1);
}

TEST_F(TemplateLoaderTest, ReferencesResolveAfterTheWholeTreeIsBuilt) {
    scene.CreateGameObject("World")->transform();
    // Made before the template loads, because an absolute path is looked up in the scene as it
    // stands and fails if nothing is there.
    GameObject* hud = scene.CreateGameObject("Hud", scene.FindPath("World")->transform());
    // Forward references (to later siblings), the root itself, lists with nulls, absolute paths.
    ASSERT_EQ(ErrorOf(R"({"name": "Tank", "components": [{"kind": "Gun", "muzzle": "turret/tip",
          "target": "/World/Hud", "others": [".", null, "turret"]}],
        "children": [{"name": "turret", "components": [{"kind": "Gun", "target": ".", "muzzle": null}],
                      "children": [{"name": "tip"}]}]})"),
              "");
    GameObject* tank = scene.roots().back();
    Gun* g = tank->GetComponent<Gun>();
    GameObject* turret = tank->transform()->Find("turret")->gameObject();
    // The field's type decides what a path yields: a Transform here, a GameObject for target and a
    // Gun component for each entry of others.
    EXPECT_EQ(g->muzzle, tank->transform()->Find("turret/tip"));
    EXPECT_EQ(g->target, hud);
    ASSERT_EQ(g->others.size(), 3u);
    EXPECT_EQ(g->others[0], g);
    // A null in the list keeps its place, so the entries after it don't move up.
    EXPECT_EQ(g->others[1], nullptr);
    EXPECT_EQ(g->others[2], turret->GetComponent<Gun>());
    // The path "." means the root of the template, not the object that holds the component, so
    // turret's gun points at tank.
    EXPECT_EQ(turret->GetComponent<Gun>()->target, tank);
    EXPECT_EQ(turret->GetComponent<Gun>()->muzzle, nullptr);
}

TEST_F(TemplateLoaderTest, TemplatesAreParsedOnceAndInstancesCarryTheirNames) {
    dir.Write(
        "resources/Prefab/CannonBall.json",
        R"({"name": "CannonBall", "transform": {"position": [0, 0, 5]}, "components": [{"kind": "Gun"}]})");
    dir.Write("resources/Prefab/Unnamed.json", R"({"active": false, "components": [{"kind": "Gun"}]})");
    GameObject* holder = scene.CreateGameObject("Holder");
    holder->transform()->SetPosition({10, 0, 0});
    // No pose is given here, so the template's own position counts as local to the holder: 10 on x
    // from the holder and 5 on z from the file.
    GameObject* a = resources.InstantiateOrThrow("Prefab/CannonBall", scene, holder->transform());
    // The pose passed in replaces the template's position instead of adding to it, so z ends at 3
    // and not 8.
    GameObject* b = resources.InstantiateOrThrow("Prefab/CannonBall", scene, nullptr, {1, 2, 3},
                                                 Quaternion::Euler(0, 90, 0));
    // The second instance came from the template already parsed for the first.
    EXPECT_EQ(resources.templateParses(), 1u);
    EXPECT_EQ(a->name(), "CannonBall");
    EXPECT_EQ(b->name(), "CannonBall");
    EXPECT_EQ(a->transform()->parent(), holder->transform());
    EXPECT_EQ(a->transform()->position(), Vector3(10, 0, 5));  // the template's local pose
    EXPECT_EQ(b->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(b->transform()->forward(), Vector3(1, 0, 0));
    EXPECT_EQ(a->GetComponent<Gun>()->awakes, 1);

    // A root without a name takes the file's; an inactive template gets no hooks.
    GameObject* u = resources.InstantiateOrThrow("Prefab/Unnamed", scene);
    EXPECT_EQ(u->name(), "Unnamed");
    EXPECT_EQ(u->GetComponent<Gun>()->awakes, 0);
    // Hooks held back by the inactive template run at the first activation, not at load.
    u->SetActive(true);
    EXPECT_EQ(u->GetComponent<Gun>()->awakes, 1);

    // The game's form logs and gives nothing for a missing template; so does a pool's factory.
    EXPECT_EQ(Resources::Instantiate("Prefab/Missing/Nothing", scene), nullptr);
    GameObject* pooled = PoolFactory::ForTemplate("Prefab/CannonBall", resources)(scene, {});
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(pooled->name(), "CannonBall");
    EXPECT_EQ(PoolFactory::ForTemplate("Prefab/Nothing", resources)(scene, {}), nullptr);
    // The two parses are CannonBall and Unnamed. The pooled copy reused the first, and a template
    // with no file adds nothing to the count.
    EXPECT_EQ(resources.templateParses(), 2u);
}

TEST_F(TemplateLoaderTest, RectanglesComeFromThePluggedFactory) {
    // The factory swaps the object's plain transform for a rectangle. The list names the component
    // kinds whose presence makes an object a rectangle even without a "rect" key.
    registry.SetRectTransformFactory(
        [](GameObject& go) -> Transform* { return go.ReplaceTransform<TestRect>(); }, {"TestCanvas"});
    ASSERT_EQ(ErrorOf(R"({"name": "Root", "children": [
        {"name": "Canvas", "components": [{"kind": "TestCanvas"}], "children": [{"name": "Button",
            "children": [{"name": "Label"}]}]},
        {"name": "Card", "rect": {"sizeDelta": [300, 400]}},
        {"name": "World"}]})"),
              "");
    GameObject* root = scene.roots().back();
    auto kind = [&](const char* path) { return std::string(root->transform()->Find(path)->kindName()); };
    EXPECT_EQ(std::string(root->transform()->kindName()), "Transform");
    EXPECT_EQ(kind("Canvas"), "TestRect");
    // Label has no canvas or "rect" of its own and is two levels down, so being a rectangle passes
    // on through the whole subtree.
    EXPECT_EQ(kind("Canvas/Button/Label"), "TestRect");
    // Card lies outside the canvas; its "rect" key alone makes it a rectangle. World has neither
    // and keeps a plain transform.
    EXPECT_EQ(kind("Card"), "TestRect");
    EXPECT_EQ(kind("World"), "Transform");
    EXPECT_EQ(static_cast<TestRect*>(root->transform()->Find("Card"))->sizeDelta, Vector2(300, 400));
    EXPECT_NE(ErrorOf(R"({"rect": {"sizeDelta": [1, 2], "anchor": 1}})").find("/rect/anchor: unknown field"),
              std::string::npos);
    // A template instantiated below a rectangle is a UI node too.
    dir.Write("resources/Prefab/Bar.json", R"({"name": "Bar"})");
    // The Bar file says nothing about rectangles, so the parent passed in is what decides the
    // kind.
    GameObject* bar = resources.InstantiateOrThrow("Prefab/Bar", scene, root->transform()->Find("Canvas"));
    EXPECT_EQ(std::string(bar->transform()->kindName()), "TestRect");
}

TEST_F(TemplateLoaderTest, SceneFilesResolveFromTheirTopLevel) {
    // Paths in a scene file begin with a top-level name, so Player reaches its own child as
    // Player/gun, not gun. Canvas comes later in the file than the reference to it, so references
    // can be resolved only after all the objects are built.
    auto file = dir.Write("scenes/main.json", R"({"objects": [
        {"name": "Player", "components": [{"kind": "Gun", "target": "Canvas/UI", "muzzle": "Player/gun"}],
         "children": [{"name": "gun"}]},
        {"name": "Canvas", "children": [{"name": "UI", "active": false, "components": [{"kind": "Gun"}]}]}]})");
    SceneLoader loader(registry, resources);
    std::vector<GameObject*> roots = loader.LoadFile(scene, file.string());
    ASSERT_EQ(roots.size(), 2u);
    Gun* g = roots[0]->GetComponent<Gun>();
    EXPECT_EQ(g->target, scene.FindPath("Canvas/UI"));
    EXPECT_EQ(g->muzzle, scene.FindPath("Player/gun")->transform());
    EXPECT_EQ(g->awakes, 1);
    // UI is inactive in the file, so its component exists and can be referred to but has not been
    // woken.
    EXPECT_EQ(scene.FindPath("Canvas/UI")->GetComponent<Gun>()->awakes, 0);

    auto bad = dir.Write("scenes/bad.json", R"({"objects": [{"name": "A"}], "object": []})");
    try {
        loader.LoadFile(scene, bad.string());
        // Reached only if the loader accepts the unknown key. FAIL records the failure and
        // returns; without it such a load would pass unnoticed, as the check sits in the catch
        // block.
        FAIL() << "loaded a scene with an unknown key";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.json: /object: unknown key"), std::string::npos)
            << e.what();
    }
}
