/*
 * Gives interface tests a scene with one canvas on a screen of known size. The constructor sets
 * the screen and then adds the canvas; Rect and ImageAt place objects below it, and Frame runs the
 * loop over the same scene. The screen size is global state, so the destructor puts the default
 * back for the next test.
 */
#pragma once
#include <string>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

// A scene with a canvas on a screen of the given size, and helpers to place rectangles in it.
class UiScene {
public:
    explicit UiScene(int width = 1080, int height = 2340) {
        engine::Screen::SetSize(width, height);
        canvasObject = scene.CreateGameObject("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }
    ~UiScene() { engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

    // A plain rectangle under `parent` (the canvas by default).
    engine::RectTransform* Rect(const std::string& name, engine::Vector2 anchoredPosition,
                                engine::Vector2 size, engine::Transform* parent = nullptr,
                                engine::Vector2 anchorMin = {0.5f, 0.5f},
                                engine::Vector2 anchorMax = {0.5f, 0.5f},
                                engine::Vector2 pivot = {0.5f, 0.5f}) {
        engine::GameObject* go = scene.CreateGameObject(name, parent ? parent : canvasObject->transform());
        engine::RectTransform* rt = engine::RectTransform::Ensure(go);
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        // This is a size delta: between anchors that stand apart it is added to their span, so -40
        // across a 1080 parent gives a width of 1040.
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(anchoredPosition);
        return rt;
    }
    // A rectangle with an image on it.
    engine::Image* ImageAt(const std::string& name, engine::Vector2 anchoredPosition, engine::Vector2 size,
                           engine::Transform* parent = nullptr) {
        return Rect(name, anchoredPosition, size, parent)->gameObject()->AddComponent<engine::Image>();
    }

    engine::Input& input() { return scene.Service<engine::Input>(); }
    engine::EventSystem& events() { return scene.Service<engine::EventSystem>(); }
    void Frame() { loop.RunFrame(1.0 / 60.0); }

    // Declared before the loop, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    engine::Scene scene;
    engine::FrameLoop loop{scene};
    // Both pointers refer to objects made through the scene; nothing here deletes them, and they
    // must not be used after the scene is gone.
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace uitest
