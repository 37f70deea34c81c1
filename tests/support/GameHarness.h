#pragma once
// Runs the real game in a test: the scene loaded from the assets folder, frames stepped at a fixed
// time, pointer input and clicks by scene path, objects found by path, fields read by name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/GameRun.h"
#include "engine/assets/JsonFormat.h"

namespace ironlane {

class GameHarness {
public:
    struct Config {
        uint64_t seed = 1;
        int screenWidth = 1080;
        int screenHeight = 2340;
        double frameTime = 1.0 / 60.0;
        std::string assetsDir;  // empty: the source tree's assets
        std::string lang;       // empty: the build's default
        std::string adsFill;    // ready|never|fail; empty: ready
        std::string inputFile;  // a script to replay while stepping
        std::string autoplay;   // good|novice: the bot plays; empty: the test does
        bool loadScene = true;
    };

    GameHarness();
    explicit GameHarness(Config config);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    engine::GameRun& run() { return *run_; }
    engine::Scene& scene() { return run_->scene(); }
    int64_t frame() const { return run_->frame(); }

    void Step(int frames = 1);
    // Steps until at least this much more game time has passed (at most `maxFrames` frames).
    void StepSeconds(double gameSeconds, int maxFrames = 100000);

    // Pointer events in screen pixels (origin bottom left, y up), seen at the start of the next frame.
    void PointerDown(float x, float y);
    void PointerMove(float x, float y);
    void PointerUp(float x, float y);
    // A press at the element's centre in the next frame and the release in the one after; false
    // (and an error in the log) if there is no UI element at the path or it is not shown.
    bool Click(const std::string& path);
    // Click, then step the two frames it takes.
    bool ClickAndStep(const std::string& path);

    // The object at a scene path, switched-off ones included; nullptr if none.
    engine::GameObject* Find(const std::string& path) const;
    // The first component of the kind (class name) on the object at the path.
    engine::Component* FindComponent(const std::string& path, const std::string& kind) const;
    // A component's fields as the dump writes them, or null if there is no such component.
    engine::Json Fields(const std::string& path, const std::string& kind) const;
    // One field by name, or null if the object, the component or the field is missing.
    engine::Json Field(const std::string& path, const std::string& kind, const std::string& field) const;

    // The dump of the current frame, and the dumps of a --dump file (one per line).
    engine::Json Dump() const;
    static std::vector<engine::Json> ReadDumpFile(const std::string& path);

private:
    std::unique_ptr<engine::GameRun> run_;
};

}  // namespace ironlane
