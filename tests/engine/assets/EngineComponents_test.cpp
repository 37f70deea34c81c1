#include "engine/assets/EngineComponents.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ComponentRegistry.h"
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
