/*
 * Drives a headless GameRun for tests and turns scene paths into objects, components and JSON
 * values. The constructor clears class-level state and the log, copies its Config into the run's
 * options and, unless told not to, loads the scene. Input calls only queue events on the run, so
 * they take effect once frames are stepped. The lookups build on each other: Field uses Fields,
 * which uses Find, and a miss at any level comes back as null.
 */
#include "support/GameHarness.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/app/SceneDump.h"
#include "engine/core/Log.h"
#include "game/GameRegistration.h"

namespace ironlane {

GameHarness::GameHarness() : GameHarness(Config{}) {}

GameHarness::GameHarness(Config config) {
    // Each test starts from the state of a fresh process.
    ResetGameClassState();
    engine::Log::Clear();
    engine::GameOptions o;
    o.headless = true;
    o.seed = config.seed;
    o.screenWidth = config.screenWidth;
    o.screenHeight = config.screenHeight;
    o.frameTime = config.frameTime;
    o.assetsDir = config.assetsDir;
    o.lang = config.lang;
    o.adsFill = config.adsFill;
    o.inputFile = config.inputFile;
    o.autoplay = config.autoplay;
    // The options are handed over here, so they must all be filled in before this line.
    run_ = std::make_unique<engine::GameRun>(o, GameSetup());
    if (config.loadScene) run_->LoadScene();
}

GameHarness::~GameHarness() {
    // The run is destroyed by hand because a member would otherwise outlive this body, and its
    // teardown would then come after the class state was reset.
    run_.reset();
    ResetGameClassState();
}

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) run_->Step();
}

void GameHarness::StepSeconds(double gameSeconds, int maxFrames) {
    // The small tolerance absorbs rounding: thirty steps of 1/60 s may add up to just under 0.5,
    // which would otherwise cost an extra frame. If game time stands still, maxFrames ends the
    // loop.
    double end = scene().time().time() + gameSeconds - 1e-6;
    for (int i = 0; i < maxFrames && scene().time().time() < end; ++i) run_->Step();
}

void GameHarness::PointerDown(float x, float y) {
    run_->input().PointerDown({x, y});
}
void GameHarness::PointerMove(float x, float y) {
    run_->input().PointerMove({x, y});
}
void GameHarness::PointerUp(float x, float y) {
    run_->input().PointerUp({x, y});
}
bool GameHarness::Click(const std::string& path) {
    return run_->input().Click(path);
}

bool GameHarness::ClickAndStep(const std::string& path) {
    // A refused click steps no frames, so the game stays where it was.
    if (!Click(path)) return false;
    Step(2);
    return true;
}

engine::GameObject* GameHarness::Find(const std::string& path) const {
    return run_->scene().FindPath(path);
}

engine::Component* GameHarness::FindComponent(const std::string& path, const std::string& kind) const {
    engine::GameObject* go = Find(path);
    if (!go) return nullptr;
    for (const auto& c : go->components())
        if (kind == c->kindName()) return c.get();
    return nullptr;
}

engine::Json GameHarness::Fields(const std::string& path, const std::string& kind) const {
    engine::GameObject* go = Find(path);
    // Becomes a JSON null, not a pointer, so callers can test it with is_null() or is_object().
    if (!go) return nullptr;
    engine::Json comps = engine::SceneDump::WriteObject(go)["components"];
    auto it = comps.find(kind);
    return it == comps.end() ? engine::Json(nullptr) : *it;
}

engine::Json GameHarness::Field(const std::string& path, const std::string& kind,
                                const std::string& field) const {
    engine::Json fields = Fields(path, kind);
    // Covers a missing object and a missing component alike, since Fields returns null for both.
    if (!fields.is_object()) return nullptr;
    auto it = fields.find(field);
    return it == fields.end() ? engine::Json(nullptr) : *it;
}

engine::Json GameHarness::Dump() const {
    return run_->Dump();
}

std::vector<engine::Json> GameHarness::ReadDumpFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::vector<engine::Json> out;
    std::string line;
    // Blank lines are skipped because parsing an empty string throws; a malformed line still
    // throws to the caller.
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(engine::Json::parse(line));
    return out;
}

}  // namespace ironlane
