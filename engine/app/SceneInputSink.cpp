/*
 * Turns scripted or outside commands into scene input. Pointer and key events are queued on the
 * scene's Input service, whereas clicks go to the UI element at once and report whether they were
 * taken. Ads states go to an optional hook.
 */
#include "engine/app/SceneInputSink.h"

#include "engine/ads/AdFill.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiClick.h"

namespace engine {

// The scene is held by reference and must outlive the sink.
SceneInputSink::SceneInputSink(Scene& scene, AdsHook ads) : scene_(scene), ads_(std::move(ads)) {}

void SceneInputSink::PointerDown(Vector2 p) {
    scene_.Service<Input>().PushDown(p);
}
void SceneInputSink::PointerMove(Vector2 p) {
    scene_.Service<Input>().PushMove(p);
}
void SceneInputSink::PointerUp(Vector2 p) {
    scene_.Service<Input>().PushUp(p);
}

bool SceneInputSink::Click(const std::string& path) {
    GameObject* element = scene_.FindPath(path);
    // Tested before clicking, so a hidden element gets its own message and is never clicked. A
    // path that finds nothing skips this test.
    if (element && !UiShown(element)) {
        Log::Error("click: the UI element at \"" + path + "\" is not shown; the click is refused");
        return false;
    }
    if (UiClick(element)) return true;
    Log::Error("click: no UI element at \"" + path + "\"");
    return false;
}

void SceneInputSink::Key(KeyCode key) {
    scene_.Service<Input>().PushKey(key);
}

void SceneInputSink::Ads(const std::string& state) {
    if (ads_)
        ads_(state);
    else
        Log::Warning("ads: the video service in use has no simulated state");
}

SceneInputSink::AdsHook SceneInputSink::LocalAdFill(LocalAdProvider& provider) {
    // Captures the provider by reference: it must live as long as any copy of the hook. An unknown
    // state leaves the fill unchanged.
    return [&provider](const std::string& state) {
        std::optional<AdFill> fill = ParseAdFill(state);
        if (fill)
            provider.SetFill(*fill);
        else
            Log::Error("ads: unknown state \"" + state + "\"");
    };
}

}  // namespace engine
