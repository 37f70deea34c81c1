/*
 * Tests the audio system by itself, without a scene or components. Playbacks are registered by
 * address, each Update moves them by the step it is given, and lastState() then holds the
 * resulting voices and mixer levels. Time comes only from that step, so the results don't depend
 * on a sound device or a clock. Playbacks are locals of the tests, which unregister them before
 * they go out of scope. The remaining tests cover loading mixers and clips by resource path,
 * including what happens when a file is missing or broken.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AudioTestClips.h"
#include "ScratchDir.h"
#include "engine/core/Log.h"

using engine::AudioPlayback;
using engine::AudioSystem;
using engine::Log;
using engine::LogLevel;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::SetFilePath({});
        Log::Clear();
        std::filesystem::create_directories(dir_ / "AUMixer");
        std::filesystem::create_directories(dir_ / "Audio");
        system_.SetResourceRoots({dir_.string()});
    }
    void TearDown() override { Log::SetEcho(true); }
    // Replaces any file of that name. The folder must exist already, which is why SetUp creates
    // both.
    void WriteFile(const std::string& rel, const std::string& text) {
        std::ofstream(dir_ / rel, std::ios::binary) << text;
    }
    // Updates until the playback stops; the number of updates it was seen playing after.
    int UpdatesWhilePlaying(AudioPlayback& p, int limit = 1000) {
        int n = 0;
        while (n < limit) {
            system_.Update(kFrame);
            if (!p.playing()) break;
            ++n;
        }
        return n;
    }
    // Must be declared before dir_, whose initializer reads its path. Members are destroyed in
    // reverse, so the system goes before the folder it loads from.
    testsupport::ScratchDir scratch_{"ironlane-audio"};
    const std::filesystem::path dir_ = scratch_.path();
    AudioSystem system_;
};

}  // namespace

TEST_F(AudioSystemTest, OneShotStopsAfterItsLengthOverPitchWithoutAnyDevice) {
    struct Case {
        int clipFrames;
        int clipRate;
        float pitch;
        int playingUpdates;
    };
    // A sound started this frame holds its first sample; each later update moves it by
    // 1/60 s × pitch, and it stops on the update that carries it past its end.
    const Case cases[] = {
        {4800, 48000, 1.0f, 6},  // 0.1 s: heads 0, 800, ..., 4000, then 4800 ends it
        {4800, 48000, 1.3f, 5},  // 1040 per update: 4160 then 5200
        {4800, 48000, 0.8f, 8},  // 640 per update: 4480 then 5120
        {2205, 22050, 1.0f, 6},  // 0.1 s at a lower rate takes as long
        {1, 48000, 1.0f, 1},
    };
    for (const Case& c : cases) {
        AudioPlayback p;
        system_.Register(&p);
        p.pitch = c.pitch;
        p.Start(audiotest::Constant(0.1f, c.clipFrames, c.clipRate));
        EXPECT_TRUE(p.playing());
        EXPECT_EQ(UpdatesWhilePlaying(p), c.playingUpdates) << c.clipFrames << " frames at pitch " << c.pitch;
        // The update that ends a sound also leaves it out of its own snapshot.
        EXPECT_TRUE(system_.lastState().voices.empty());
        system_.Unregister(&p);
    }
}

TEST_F(AudioSystemTest, SnapshotCarriesThePlayHeadLoopsKeepPlayingAndStopsAreImmediate) {
    AudioPlayback looped, once;
    system_.Register(&looped);
    system_.Register(&once);
    looped.loop = true;
    looped.volume = 0.25f;
    looped.cutoffHz = 400;
    looped.Start(audiotest::Constant(0.1f, 1000));
    once.Start(audiotest::Constant(0.1f, 48000));
    system_.Update(kFrame);
    ASSERT_EQ(system_.lastState().voices.size(), 2u);
    for (int i = 0; i < 10; ++i) system_.Update(kFrame);
    EXPECT_TRUE(looped.playing());
    // Eleven updates have run, and the first one held the head at 0. Ten moves of 800 make 8000,
    // which wraps to 0 in a clip of 1000 frames.
    EXPECT_DOUBLE_EQ(looped.position(), std::fmod(10 * 800.0, 1000.0));
    // Voices come in the order of registration here, so index 0 is the looped one.
    const auto& v = system_.lastState().voices[0];
    EXPECT_EQ(v.id, looped.voiceId());
    EXPECT_EQ(v.position, looped.position());
    EXPECT_EQ(v.volume, 0.25f);
    EXPECT_EQ(v.cutoffHz, 400.0f);
    EXPECT_TRUE(v.loop);
    EXPECT_DOUBLE_EQ(once.time(), 10 * kFrame);

    // Restarting gives a new voice from the top; stopping drops it from the next snapshot.
    const uint64_t oldId = once.voiceId();
    once.Start(once.clip());
    EXPECT_NE(once.voiceId(), oldId);
    EXPECT_EQ(once.position(), 0.0);
    looped.Stop();
    system_.Update(kFrame);
    ASSERT_EQ(system_.lastState().voices.size(), 1u);
    EXPECT_EQ(system_.lastState().voices[0].id, once.voiceId());
    // The restarted sound begins like a new one: its first update hands over the first sample
    // without moving.
    EXPECT_EQ(system_.lastState().voices[0].position, 0.0);
    system_.Unregister(&once);
    system_.Unregister(&looped);
    system_.Update(kFrame);
    EXPECT_TRUE(system_.lastState().voices.empty());
}

TEST_F(AudioSystemTest, MixersLoadOnceByPathAndExposeOneParameterByName) {
    // Only bgm gets a file. The sfx mixer has none and falls back to defaults: the last part of
    // its path as name and parameter, and 0 dB.
    WriteFile("AUMixer/bgm.json", R"({"exposedParameter": "bgm", "valueDb": -2})");
    engine::AudioMixer* sfx = system_.LoadMixer("AUMixer/sfx");
    engine::AudioMixer* bgm = system_.LoadMixer("AUMixer/bgm");
    EXPECT_EQ(system_.LoadMixer("AUMixer/sfx"), sfx);
    EXPECT_EQ(system_.mixerCount(), 2);
    EXPECT_EQ(sfx->name(), "sfx");
    EXPECT_EQ(sfx->exposedParameter(), "sfx");
    EXPECT_EQ(sfx->valueDb(), 0.0f);
    EXPECT_EQ(bgm->valueDb(), -2.0f);
    EXPECT_EQ(system_.FindMixer("bgm"), bgm);
    EXPECT_EQ(system_.FindMixer("AUMixer/bgm"), bgm);
    // A lookup by an unknown name gives null and, unlike LoadMixer, creates nothing.
    EXPECT_EQ(system_.FindMixer("music"), nullptr);

    EXPECT_TRUE(sfx->SetFloat("sfx", 4.0f));
    // A mixer answers only to its own parameter name. The refused -80 must leave no trace in the
    // levels checked below.
    EXPECT_FALSE(sfx->SetFloat("bgm", -80.0f));
    float db = 0;
    EXPECT_TRUE(sfx->GetFloat("sfx", &db));
    EXPECT_EQ(db, 4.0f);
    EXPECT_FALSE(bgm->GetFloat("sfx", &db));
    system_.Update(kFrame);
    // Levels are listed in the order the mixers were loaded, sfx before bgm.
    EXPECT_EQ(system_.lastState().groupDb, (std::vector<float>{4.0f, -2.0f}));

    WriteFile("AUMixer/broken.json", "{ nope");
    // A file that doesn't parse still yields a usable mixer with default values, and the problem
    // is logged as one warning that names the file.
    engine::AudioMixer* broken = system_.LoadMixer("AUMixer/broken");
    EXPECT_EQ(broken->exposedParameter(), "broken");
    EXPECT_EQ(Log::Count(LogLevel::Warning, (dir_ / "AUMixer/broken.json").string()), 1u);
}

TEST_F(AudioSystemTest, SourcesRouteToTheirMixerAndMinus80SilencesTheRenderedOutput) {
    AudioPlayback music, shot;
    music.output = "bgm";  // named before the game has loaded the mixer
    shot.output = "AUMixer/sfx";
    music.loop = true;
    system_.Register(&music);
    system_.Register(&shot);
    music.Start(audiotest::Sine(220, 1.0));
    shot.Start(audiotest::Sine(880, 1.0));
    system_.Update(kFrame);
    // The snapshot above was taken before this load, yet its voice must already carry this mixer's
    // group. The short name and the full path therefore have to lead to one mixer, or the count
    // would be 3.
    engine::AudioMixer* bgm = system_.LoadMixer("AUMixer/bgm");
    engine::AudioMixer* sfx = system_.FindMixer("sfx");
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(system_.mixerCount(), 2);
    EXPECT_EQ(system_.lastState().voices[0].group, bgm->group());
    EXPECT_EQ(system_.lastState().voices[1].group, sfx->group());

    std::vector<float> out(1024);
    bgm->SetFloat("bgm", -80.0f);
    sfx->SetFloat("sfx", -80.0f);
    system_.Update(kFrame);
    system_.soundMixer().Render(out.data(), 512);
    for (float s : out) ASSERT_EQ(s, 0.0f);
    // Only sfx is raised and bgm stays at -80, so what is heard next comes from the shot alone.
    sfx->SetFloat("sfx", 0.0f);
    system_.Update(kFrame);
    system_.soundMixer().Render(out.data(), 512);
    EXPECT_GT(audiotest::RmsDb(out, 0), -10.0);
    system_.Unregister(&music);
    system_.Unregister(&shot);
}

TEST_F(AudioSystemTest, ClipsLoadByResourcePathOnceAndAMissingOneLogsOnce) {
    const std::vector<uint8_t> wav = audiotest::Wav(1, 1, 48000, 16, {0x00, 0x40, 0x00, 0x40});
    std::ofstream(dir_ / "Audio/beep.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    auto clip = system_.LoadClip("Audio/beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), 2);
    // The same pointer comes back, so the file is decoded once and the clip is shared.
    EXPECT_EQ(system_.LoadClip("Audio/beep"), clip);

    EXPECT_EQ(system_.LoadClip("Audio/none"), nullptr);
    EXPECT_EQ(system_.LoadClip("Audio/none"), nullptr);
    // Two failed loads give one warning: the second returns null quietly.
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Audio/none"), 1u);

    // Passes the RIFF/WAVE check, but the four bytes after it are too few for an 8-byte chunk
    // header, so no fmt chunk is found. LoadClip turns the decoder's exception into null and a
    // warning.
    WriteFile("Audio/bad.wav", "RIFF0000WAVEjunk");
    EXPECT_EQ(system_.LoadClip("Audio/bad"), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "bad.wav: WAV has no fmt chunk"), 1u);
}
