#include "engine/assets/EngineComponents.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

// Data files name these kinds; each comes from its own module's registration.
TEST(EngineComponentsTest, EveryModuleRegistersItsKindsAndTheUiRectangle) {
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    const char* kinds[] = {
        "BoxCollider", "SphereCollider",  // physics
        "Button",      "Canvas",         "FadeGroup", "Image",
        "Slider",      "Text",           "Toggle",    "VerticalLayoutGroup",  // ui
        "AudioSource", "LowPassFilter",                                       // audio
        "Animation",                                                          // anim
    };
    for (const char* kind : kinds) EXPECT_TRUE(registry.Has(kind)) << kind;

    Scene scene;
    GameObject* go = scene.CreateGameObject("Canvas");
    Component* canvas = registry.Create("Canvas", *go);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(std::string(canvas->kindName()), "Canvas");
    EXPECT_TRUE(registry.IsRectRootKind("Canvas"));
    ASSERT_TRUE(registry.rectTransformFactory());
    Transform* rect = registry.rectTransformFactory()(*go);
    EXPECT_NE(dynamic_cast<RectTransform*>(rect), nullptr);
    EXPECT_EQ(go->transform(), rect);
}

// The render world knows no resource folders: registering its kinds tells the material library
// where material files are, so a trail named "Material/Trail_rocket" reads that file.
TEST(EngineComponentsTest, RegisteringTheRenderKindsLetsMaterialsLoadFromResources) {
    MaterialLibrary::global().Clear();
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    const Material& m = MaterialLibrary::global().Get("Material/Trail_rocket");
    EXPECT_EQ(m.blend, BlendMode::Alpha);
    EXPECT_FLOAT_EQ(m.color.a, 0.5f);
    EXPECT_TRUE(m.unlit);
    MaterialLibrary::global().Clear();
}
