// Particle looks as data: the game's look files hold the looks its effects were tuned with, and a
// malformed look is refused with the place and the reason.
#include "engine/render/ParticlePresets.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ParticleLooks.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/RenderComponents.h"
#include "engine/assets/Resources.h"

namespace engine {
namespace {

// Compares field by field and exactly, without a tolerance. Ranges and colours are unpacked into
// vectors so that one EXPECT_EQ covers all their parts and prints them on failure. A field added
// to ParticleEmitterDesc must be added here as well, or differences in it go unnoticed.
void ExpectSame(const ParticleEmitterDesc& a, const ParticleEmitterDesc& b, const std::string& what) {
    auto range = [](const FloatRange& r) { return std::vector<float>{r.min, r.max}; };
    auto color = [](const Color& c) { return std::vector<float>{c.r, c.g, c.b, c.a}; };
    EXPECT_EQ(a.burstCount, b.burstCount) << what;
    EXPECT_EQ(a.rate, b.rate) << what;
    EXPECT_EQ(a.duration, b.duration) << what;
    EXPECT_EQ(a.loop, b.loop) << what;
    EXPECT_EQ(range(a.lifetime), range(b.lifetime)) << what;
    EXPECT_EQ(range(a.speed), range(b.speed)) << what;
    EXPECT_EQ(range(a.size), range(b.size)) << what;
    EXPECT_EQ(a.endSizeScale, b.endSizeScale) << what;
    EXPECT_EQ(color(a.startColor), color(b.startColor)) << what;
    EXPECT_EQ(color(a.startColorAlt), color(b.startColorAlt)) << what;
    EXPECT_EQ(color(a.endColor), color(b.endColor)) << what;
    EXPECT_EQ(a.gravity, b.gravity) << what;
    EXPECT_EQ(a.drag, b.drag) << what;
    EXPECT_EQ(a.coneAngle, b.coneAngle) << what;
    EXPECT_EQ(a.radius, b.radius) << what;
    EXPECT_EQ(a.blend, b.blend) << what;
    EXPECT_EQ(a.texture, b.texture) << what;
}

TEST(ParticlePresetsTest, TheGamesLookFilesHoldTheLooksItWasTunedWith) {
    ComponentRegistry registry;
    // Has to come before the first Find, which needs the loader to read a look file.
    RegisterRenderComponents(registry);  // installs the look loader
    // Resources::global() is shared by the whole process, so these roots stay set after this test
    // ends.
    Resources::global().SetRoots(Resources::DefaultRoots());
    Scene scene;
    ParticlePresets& presets = scene.Service<ParticlePresets>();
    const std::pair<const char*, ParticleEmitterDesc> looks[] = {
        {"Particle/Explosion", particlelooks::Explosion()},
        {"Particle/Sparks", particlelooks::Sparks()},
        {"Particle/Smoke", particlelooks::Smoke()},
        {"Particle/MuzzleFlash", particlelooks::MuzzleFlash()},
    };
    for (const auto& [path, expected] : looks) {
        std::string error;
        const ParticleEmitterDesc* look = presets.Find(path, error);
        // ASSERT and not EXPECT, because the next line dereferences the pointer.
        ASSERT_NE(look, nullptr) << path << ": " << error;
        ExpectSame(*look, expected, path);
    }
    std::string error;
    EXPECT_EQ(presets.Find("Particle/Fireworks", error), nullptr);
    EXPECT_NE(error.find("Particle/Fireworks"), std::string::npos) << error;
}

TEST(ParticlePresetsTest, MalformedLooksAreRefusedWithTheFieldAndReason) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Every text is valid JSON, so the refusal comes from FromJson and not from the parser. A
    // message about a field opens with its path, such as /speed; one about the whole document has
    // none. Types are strict: 1 is no boolean, 2.5 is no count, and a misspelt key is an error
    // instead of being ignored.
    const Case cases[] = {
        {R"([])", "expected a JSON object"},
        {R"({"speed": 3})", "/speed: expected [min, max]"},
        {R"({"size": [1, 2, 3]})", "/size: expected [min, max]"},
        {R"({"endColor": [1, 1, 1]})", "/endColor: expected [r, g, b, a]"},
        {R"({"gravity": [0, "down", 0]})", "/gravity: expected [x, y, z]"},
        {R"({"burstCount": 2.5})", "/burstCount: expected a whole number from 0 to 100000"},
        {R"({"burstCount": -1})", "/burstCount: expected a whole number from 0 to 100000"},
        {R"({"blend": "glow"})", "/blend: expected \"additive\", \"alpha\" or \"opaque\""},
        {R"({"loop": 1})", "/loop: expected true or false"},
        {R"({"drag": "much"})", "/drag: expected a number"},
        {R"({"colour": [1, 0, 0, 1]})", "/colour: unknown key"},
    };
    for (const Case& c : cases) {
        ParticleEmitterDesc out;
        // A marker that differs from the burst counts in the cases, so a value written before the
        // refusal would show.
        out.burstCount = 77;
        std::string error;
        EXPECT_FALSE(ParticlePresets::FromJson(nlohmann::json::parse(c.json), out, error)) << c.json;
        // The whole message is compared, so rewording an error in the loader means updating the
        // table.
        EXPECT_EQ(error, c.error) << c.json;
        EXPECT_EQ(out.burstCount, 77) << "a refused look leaves the output alone: " << c.json;
    }
    // Fields left out keep the emitter's defaults.
    ParticleEmitterDesc out;
    std::string error;
    ASSERT_TRUE(ParticlePresets::FromJson(nlohmann::json::parse(R"({"burstCount": 3})"), out, error))
        << error;
    // Built from a default description and not from listed values, so the check keeps holding when
    // the emitter's defaults change.
    ParticleEmitterDesc expected;
    expected.burstCount = 3;
    ExpectSame(out, expected, "defaults");
}

}  // namespace
}  // namespace engine
