/*
 * Drives the mixer without a sound device: a test builds a snapshot of voices, submits it, renders
 * interleaved stereo and checks samples, levels or reported positions. The clips come from simple
 * formulas, so the expected output can be worked out by hand. The limiter sits in the mixer's
 * output path, so sound starts kLate frames late and the checks shift or skip by that much. Submit
 * comes before rendering, as the snapshot decides which voices sound.
 */
#include "engine/audio/SoundMixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestClips.h"

using engine::MixerState;
using engine::SoundMixer;
using engine::VoiceState;

namespace {

// The limiter holds every frame back this long before it leaves.
constexpr size_t kLate = engine::MasterLimiter::kLookAhead;

// Renders `frames` stereo frames in device-sized buffers.
std::vector<float> RenderFrames(SoundMixer& m, int frames, int block = 512) {
    std::vector<float> out(size_t(frames) * 2);
    // The last block is cut to what is left: 12000 frames in blocks of 97 end with one of 69.
    for (int done = 0; done < frames; done += block)
        m.Render(out.data() + size_t(done) * 2, std::min(block, frames - done));
    return out;
}

VoiceState Voice(std::shared_ptr<const engine::AudioClip> clip, uint64_t id = 1) {
    VoiceState v;
    v.id = id;
    v.clip = std::move(clip);
    return v;
}

MixerState One(VoiceState v, std::vector<float> groupDb = {}) {
    MixerState s;
    s.voices.push_back(std::move(v));
    s.groupDb = std::move(groupDb);
    return s;
}

// Index of the first frame from which the left channel stays exactly zero.
size_t SilentFrom(const std::vector<float>& out) {
    // Stays 0 for an all-silent buffer and ends as the frame count when the last frame sounds. A
    // zero in mid-sound does no harm, since later non-zero frames move `last` on.
    size_t last = 0;
    for (size_t f = 0; f < out.size() / 2; ++f)
        if (out[2 * f] != 0.0f) last = f + 1;
    return last;
}

int ZeroCrossings(const std::vector<float>& out, size_t from, size_t to) {
    int n = 0;
    // Zero counts as non-negative, so leading silence adds nothing and a full cycle gives two
    // crossings.
    for (size_t f = from + 1; f < to; ++f)
        if ((out[2 * (f - 1)] < 0) != (out[2 * f] < 0)) ++n;
    return n;
}

}  // namespace

TEST(SoundMixer, DbToGainMapsMinus80AndBelowToExactZero) {
    struct Case {
        float db, gain;
    };
    // Gain is 10^(dB / 20), so 6.0206 dB doubles. By that rule 40 dB would be 100, but the table
    // expects it held at 10.
    const Case cases[] = {{-80, 0},         {-200, 0}, {-79.9f, 1.0116e-4f}, {0, 1}, {6.0206f, 2},
                          {-6.0206f, 0.5f}, {40, 10}};
    for (const Case& c : cases)
        EXPECT_NEAR(SoundMixer::DbToGain(c.db), c.gain, c.gain * 1e-3f + 1e-9f) << c.db;
    // The tolerance above would let 1e-9 through, so exact zero is checked on its own.
    EXPECT_EQ(SoundMixer::DbToGain(-80), 0.0f);
}

TEST(SoundMixer, GroupAtMinus80IsExactSilenceAndOtherLevelsScale) {
    auto tone = audiotest::Sine(440, 0.5, 48000, 0.8f);
    VoiceState v = Voice(tone);
    v.group = 0;

    SoundMixer muted;
    muted.Submit(One(v, {-80.0f}));
    for (float s : RenderFrames(muted, 8192)) ASSERT_EQ(s, 0.0f);

    SoundMixer full, half;
    full.Submit(One(v, {0.0f}));
    half.Submit(One(v, {-6.0206f}));
    auto a = RenderFrames(full, 4096), b = RenderFrames(half, 4096);
    // The odd step of 97 lands on left and right samples in turn.
    for (size_t i = 0; i < a.size(); i += 97) EXPECT_NEAR(b[i], a[i] * 0.5f, 1e-4f);
    EXPECT_NEAR(audiotest::RmsDb(a, kLate), 20 * std::log10(0.8 / std::sqrt(2.0)), 0.1);
}

TEST(SoundMixer, LowPassAt400HzTakesA10kHzToneDownByMoreThan30dB) {
    auto tone = audiotest::Sine(10000, 1.0);
    SoundMixer dry, wet;
    VoiceState v = Voice(tone);
    dry.Submit(One(v));
    v.cutoffHz = 400;
    wet.Submit(One(v));
    auto a = RenderFrames(dry, 24000), b = RenderFrames(wet, 24000);
    // Measured from 0.1 s on, past the look-ahead and the filter's start. The tone is 25 times the
    // cutoff, where a simple one-pole filter gives only about 28 dB, so the limit asks for a
    // steeper slope.
    const double drop = audiotest::RmsDb(a, 4800) - audiotest::RmsDb(b, 4800);
    EXPECT_GT(drop, 30.0);
    // A tone well below the cutoff passes nearly unchanged.
    SoundMixer low;
    VoiceState bass = Voice(audiotest::Sine(100, 1.0));
    bass.cutoffHz = 2000;
    low.Submit(One(bass));
    auto c = RenderFrames(low, 24000);
    EXPECT_NEAR(audiotest::RmsDb(c, 4800), 20 * std::log10(0.5 / std::sqrt(2.0)), 0.2);
}

TEST(SoundMixer, FilterStateCarriesAcrossBuffersAndBypassAt22kIsExact) {
    auto tone = audiotest::Sine(3000, 0.5);
    VoiceState v = Voice(tone);
    v.cutoffHz = 800;
    SoundMixer oneBlock, manyBlocks;
    oneBlock.Submit(One(v));
    manyBlocks.Submit(One(v));
    // The samples must match bit for bit, so any filter or limiter state lost at a block edge
    // would show.
    auto a = RenderFrames(oneBlock, 12000, 12000), b = RenderFrames(manyBlocks, 12000, 97);
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << i;

    SoundMixer dry, bypass;
    dry.Submit(One(Voice(tone)));
    v.cutoffHz = 22000;
    bypass.Submit(One(v));
    EXPECT_EQ(RenderFrames(dry, 4096), RenderFrames(bypass, 4096));
}

TEST(SoundMixer, PitchIsThePlaybackRate) {
    struct Case {
        int clipRate;
        float pitch;
        double expectedFrames;
    };
    // One second of clip at the clip's own rate; the output runs at 48 kHz.
    const Case cases[] = {
        {48000, 1.0f, 48000}, {48000, 1.3f, 48000 / 1.3}, {24000, 1.0f, 48000}, {44100, 0.5f, 96000}};
    for (const Case& c : cases) {
        SoundMixer m;
        // clipRate frames last one second, so the output should be 48000 / pitch frames long:
        // pitch 0.5 gives 96000. A constant never touches zero, so its last non-zero frame marks
        // the clip's end.
        VoiceState v = Voice(audiotest::Constant(0.25f, c.clipRate, c.clipRate));
        v.pitch = c.pitch;
        m.Submit(One(v));
        auto out = RenderFrames(m, 110000);
        EXPECT_NEAR(double(SilentFrom(out)), c.expectedFrames + kLate, 2.0)
            << c.clipRate << " Hz at pitch " << c.pitch;
    }
    // The frequency rises by the same factor: a 1 kHz tone comes out at 1.3 kHz.
    SoundMixer m;
    VoiceState v = Voice(audiotest::Sine(1000, 2.0));
    v.pitch = 1.3f;
    m.Submit(One(v));
    auto out = RenderFrames(m, 48000);
    // Two crossings a cycle over one second of output give hertz directly. The two-second clip
    // still lasts about 1.54 s at this pitch, so it does not run out.
    EXPECT_NEAR(ZeroCrossings(out, 0, 48000) / 2.0, 1300.0, 2.0);
}

TEST(SoundMixer, LoopingWrapsAndOneShotsStop) {
    // Below the limiter's ceiling, so it passes untouched.
    std::vector<float> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.8f * float(i) / 1000.0f;
    // The ramp is copied, not moved, because the checks below compare against it.
    auto clip = std::make_shared<const engine::AudioClip>("ramp", ramp, 1, 48000);

    SoundMixer looped, once;
    VoiceState v = Voice(clip, 7);
    once.Submit(One(v));
    v.loop = true;
    looped.Submit(One(v));
    auto a = RenderFrames(looped, 3500), b = RenderFrames(once, 3500);
    for (size_t f = 0; f < kLate; ++f) ASSERT_EQ(a[2 * f], 0.0f) << f;
    for (size_t f = kLate; f < 3500; ++f) {
        const size_t g = f - kLate;
        ASSERT_EQ(a[2 * f], ramp[g % 1000]) << f;
        ASSERT_EQ(a[2 * f + 1], ramp[g % 1000]) << f;  // mono feeds both sides
        ASSERT_EQ(b[2 * f], g < 1000 ? ramp[g] : 0.0f) << f;
    }
    double pos = 0;
    bool finished = false;
    ASSERT_TRUE(looped.ReportedPosition(7, &pos, &finished));
    // 3500 frames modulo 1000: the position counts what was read from the clip, not what has left
    // the limiter.
    EXPECT_EQ(pos, 500.0);
    EXPECT_FALSE(finished);
    ASSERT_TRUE(once.ReportedPosition(7, &pos, &finished));
    EXPECT_TRUE(finished);
}

TEST(SoundMixer, ResubmittingAVoiceContinuesItAndANewIdRestarts) {
    auto tone = audiotest::Sine(440, 1.0);
    SoundMixer continuous, resubmitted;
    continuous.Submit(One(Voice(tone, 3)));
    auto whole = RenderFrames(continuous, 2048);

    // The main thread's head lags a little behind: within the tolerance the voice runs on.
    VoiceState v = Voice(tone, 3);
    resubmitted.Submit(One(v));
    auto first = RenderFrames(resubmitted, 1024);
    // The voice has really reached 1024, so this is 124 frames behind. Jumping back would repeat
    // those frames and break the match with `whole`.
    v.position = 900;
    resubmitted.Submit(One(v));
    auto second = RenderFrames(resubmitted, 1024);
    first.insert(first.end(), second.begin(), second.end());
    EXPECT_EQ(first, whole);

    // Far off, it follows the main thread; under a new id it starts where it is told.
    v.position = 30000;
    resubmitted.Submit(One(v));
    RenderFrames(resubmitted, 16);
    double pos = 0;
    ASSERT_TRUE(resubmitted.ReportedPosition(3, &pos));
    // 30000 plus the 16 frames rendered; a voice that ran on from 2048 would report 2064.
    EXPECT_EQ(pos, 30016.0);
    v.id = 4;
    v.position = 0;
    resubmitted.Submit(One(v));
    RenderFrames(resubmitted, 16);
    EXPECT_FALSE(resubmitted.ReportedPosition(3, &pos));
    ASSERT_TRUE(resubmitted.ReportedPosition(4, &pos));
    EXPECT_EQ(pos, 16.0);

    // A voice left out of the snapshot stops at once (heard once the limiter's look-ahead is out).
    resubmitted.Submit(MixerState{});
    auto after = RenderFrames(resubmitted, 512);
    // The first kLate frames may still carry what the limiter held back, hence the start at two
    // samples for each of them.
    for (size_t i = 2 * kLate; i < after.size(); ++i) ASSERT_EQ(after[i], 0.0f) << i;
}

TEST(SoundMixer, VoicesSumVolumeScalesAndTheOutputIsLimited) {
    SoundMixer m;
    MixerState s;
    VoiceState a = Voice(audiotest::Constant(0.3f, 4800), 1);
    VoiceState b = Voice(audiotest::Constant(0.3f, 4800), 2);
    b.volume = 0.5f;
    s.voices = {a, b};
    m.Submit(s);
    auto out = RenderFrames(m, 512);
    // 0.3 + 0.3 * 0.5, read 50 frames after the first sound comes through.
    EXPECT_FLOAT_EQ(out[2 * (kLate + 50)], 0.45f);

    // Far too loud: held at the limiter's ceiling, never flattened on full scale.
    SoundMixer loud;
    // s.voices holds copies, so this touches only the second mixer's voice, whose level becomes
    // 0.3 * 10 = 3.
    a.volume = 10.0f;
    loud.Submit(One(a));
    auto limited = RenderFrames(loud, 2048);
    for (float v : limited) ASSERT_LE(std::abs(v), engine::MasterLimiter::kCeiling + 1e-6f);
    EXPECT_NEAR(limited[2 * 1000], engine::MasterLimiter::kCeiling, 1e-3f);
}
