// The guns' shot sounds, played through taps: each is a pooled object that plays once and goes back
// to the sound pool "au" when its sound has ended.
#include <map>

#include "GunsFixture.h"
#include "PoolReuse.h"
#include "engine/audio/AudioSource.h"
#include "engine/pool/Pools.h"

namespace ironlane {
namespace {

using SoundObjectsTest = GunsTest;

using testsupport::kPoolsReuse;

TEST_F(SoundObjectsTest, EachShotSoundPlaysOnceAndGoesBackToTheSoundPool) {
    StartGame();
    engine::SpawnPool* au = engine::Pools::Get("au");
    ASSERT_NE(au, nullptr);
    auto mgSounds = [&] {
        std::map<engine::GameObject*, float> out;  // with the pitch each plays at
        for (engine::Transform* t : au->holder()->transform()->children()) {
            engine::GameObject* go = t->gameObject();
            if (go->activeSelf() && go->name().rfind("au_mg", 0) == 0)
                out[go] = go->GetComponent<engine::AudioSource>()->pitch();
        }
        return out;
    };

    // A short burst: the guns on with a tap on the stick, off with one on the pad.
    Tap(kStickX, kStickY);
    game.StepSeconds(0.3);
    Tap(kPadX, kPadY);
    const std::map<engine::GameObject*, float> burst = mgSounds();
    ASSERT_GE(burst.size(), 2u);
    std::vector<engine::Handle<engine::GameObject>> handles;
    for (const auto& [go, pitch] : burst) {
        EXPECT_TRUE(au->IsSpawned(go));
        EXPECT_TRUE(go->GetComponent<engine::AudioSource>()->isPlaying()) << go->name();
        handles.emplace_back(go);
    }

    // Every one is back in the frame after its sound has ended (the sound ends as a frame ends).
    std::vector<int> silentFrames(handles.size(), 0);
    int returned = 0;
    for (int frame = 0; frame < 60 * 5 && returned < static_cast<int>(handles.size()); ++frame) {
        game.Step(1);
        returned = 0;
        for (size_t i = 0; i < handles.size(); ++i) {
            engine::GameObject* go = handles[i].get();
            if (!go || !au->IsSpawned(go)) {
                ++returned;
                continue;
            }
            if (!go->GetComponent<engine::AudioSource>()->isPlaying()) ++silentFrames[i];
            EXPECT_LE(silentFrames[i], 1) << go->name() << " stays out of the pool after its sound";
        }
    }
    EXPECT_EQ(returned, static_cast<int>(handles.size()));
    EXPECT_TRUE(mgSounds().empty());

    // The next burst plays on the returned objects, each at the pitch it picked when it was made. It
    // runs long enough to draw again the shot sounds the first burst drew (one of three each shot).
    Tap(kStickX, kStickY);
    game.StepSeconds(0.9);
    Tap(kPadX, kPadY);
    int reused = 0;
    for (const auto& [go, pitch] : mgSounds()) {
        auto was = burst.find(go);
        if (!kPoolsReuse || was == burst.end()) continue;
        EXPECT_EQ(pitch, was->second);
        ++reused;
    }
    if (kPoolsReuse) {
        EXPECT_GT(reused, 0);
    }
}

}  // namespace
}  // namespace ironlane
