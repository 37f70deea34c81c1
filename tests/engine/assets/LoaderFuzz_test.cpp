/*
 * Feeds damaged template text to the JSON parser and the template loader and demands that each
 * input either loads or fails with an AssetError. The test cuts a valid seed short at each length,
 * then edits it at random, then builds one very deep document, and hands each text to the same
 * helper. They all load into one scene, so objects from accepted texts pile up until it is
 * cleared.
 */
#include <gtest/gtest.h>

#include "AssetTestKinds.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/JsonFormat.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Random.h"
#include "support/ProjectLayers.h"

using namespace engine;
using namespace assettest;

namespace {

const char* kSeed = R"({"name": "Tank", "tag": "Player", "layer": "Player", "active": true,
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
  "components": [{"kind": "Gun", "shoot_intrv": 0.5, "ammo": 3, "muzzle": "turret/tip", "target": ".",
                  "others": [".", "turret"], "tint": "#FF8800", "points": [[0, 1, 2]], "mode": 1},
                 {"kind": "Marker", "value": 4}],
  "children": [{"name": "turret", "components": [{"kind": "Gun", "enabled": false}],
                "children": [{"name": "tip", "layer": 3}]}]})";

// Loads one text as a template: it must either load or fail with an AssetError.
void LoadOrReject(Scene& scene, const ComponentRegistry& registry, const std::string& text) {
    try {
        Json doc = JsonFormat::Parse(text, "fuzz.json");
        TemplateLoader::Instantiate(doc, "fuzz.json", scene, registry, nullptr, nullptr, nullptr, nullptr,
                                    {});
    } catch (const AssetError& e) {
        // A result of 0 from rfind with start 0 means the message begins with the file name. An
        // exception of another type is not caught here and so fails the test.
        EXPECT_EQ(std::string(e.what()).rfind("fuzz.json: ", 0), 0u) << e.what();
    }
}

}  // namespace

TEST(LoaderFuzzTest, TruncatedAndMutatedTemplatesNeverCrash) {
    testsupport::RegisterProjectLayers();
    ComponentRegistry registry;
    RegisterTestKinds(registry);
    Scene scene;
    const std::string seed = kSeed;
    // The prefixes run from the empty text to the seed without its last character.
    for (size_t n = 0; n < seed.size(); ++n) LoadOrReject(scene, registry, seed.substr(0, n));

    // Byte flips, deletions and insertions of the characters that matter to JSON.
    const std::string alphabet = "{}[]\",:0123456789.-eE truefalsn/\\\x01\xff";
    Random rng(20240611);
    for (int round = 0; round < 3000; ++round) {
        std::string text = seed;
        int edits = rng.RangeInclusive(1, 4);
        for (int e = 0; e < edits; ++e) {
            // Both bounds are inclusive, hence the minus one. At most four characters are erased
            // from a much longer seed, so the text is never empty here.
            size_t at = static_cast<size_t>(rng.RangeInclusive(0, static_cast<int>(text.size()) - 1));
            char c =
                alphabet[static_cast<size_t>(rng.RangeInclusive(0, static_cast<int>(alphabet.size()) - 1))];
            switch (rng.RangeInclusive(0, 2)) {
                case 0:
                    text[at] = c;
                    break;
                case 1:
                    text.erase(at, 1);
                    break;
                default:
                    text.insert(at, 1, c);
                    break;
            }
        }
        LoadOrReject(scene, registry, text);
        if (round % 100 == 0) scene.Clear();
    }
    // A deep pile of children is refused, not recursed into until the stack runs out.
    std::string deep;
    // Each step opens an object and an array, so the innermost {} sits below 10000 open brackets.
    // The text is well formed, which leaves depth as the only ground for refusing it.
    for (int i = 0; i < 5000; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 5000; ++i) deep += "]}";
    LoadOrReject(scene, registry, deep);
}
