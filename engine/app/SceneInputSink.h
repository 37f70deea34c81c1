#pragma once
#include <functional>

#include "engine/app/InputSink.h"

namespace engine {

class LocalAdProvider;
class Scene;

// Feeds a scene's Input service (applied at the start of the next frame) and its UI; hands ads
// states to a hook (the run's local advertising provider's fill, see LocalAdFill).
class SceneInputSink : public InputSink {
public:
    using AdsHook = std::function<void(const std::string&)>;

    explicit SceneInputSink(Scene& scene, AdsHook ads = {});

    void PointerDown(Vector2 position) override;
    void PointerMove(Vector2 position) override;
    void PointerUp(Vector2 position) override;
    bool Click(const std::string& path) override;
    void Key(KeyCode key) override;
    void Ads(const std::string& state) override;

    // A hook that sets the fill of this provider ("ready", "never", "fail"; others are logged).
    static AdsHook LocalAdFill(LocalAdProvider& provider);

private:
    Scene& scene_;
    AdsHook ads_;
};

}  // namespace engine
