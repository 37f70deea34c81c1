/*
 * Synthesises the sound effects sample by sample and writes them as WAV files. All pairs each
 * resource path with the function that makes its clip, and WriteAll runs those functions in
 * parallel. An effect adds up layers of filtered noise, sweeping sines and ringing partials, each
 * shaped by an envelope over time, and hands the mix to Finish for its final level. Noise, filters
 * and thumps carry state from one sample to the next, so they are local to each effect and advance
 * in sample order.
 */
#include "tools/mediagen/SoundSet.h"

#include <cmath>
#include <future>

#include "tools/mediagen/Biquad.h"
#include "tools/mediagen/MusicLoop.h"
#include "tools/mediagen/Noise.h"
#include "tools/mediagen/Synth.h"

namespace ironlane::mediagen {
namespace {

constexpr float kTwoPi = 6.28318531f;
// Headroom: the effects group plays 4 dB up and shots overlap in bursts; the mixer's limiter
// should only ever catch the rare pile-up.
constexpr float kPeakDb = -9.0f;

// A falling-pitch sine: the thump under every gun shot and impact.
class Thump {
public:
    // `sweepTau` is in seconds, the time in which the distance to the final pitch shrinks to about
    // 37 percent. With 120, 42 and 0.05 the pitch at 0.05 s is 42 + 78 * 0.37, roughly 71 Hz.
    Thump(float from, float to, float sweepTau) : from_(from), to_(to), tau_(sweepTau) {}
    // Call it exactly once per sample. Each call moves the phase on by one sample, while `t` only
    // selects the current pitch.
    float Next(float t) {
        // The phase is summed up in cycles because the frequency keeps changing; multiplying the
        // current frequency by `t` would bend the pitch.
        phase_ += (to_ + (from_ - to_) * std::exp(-t / tau_)) / Synth::kRate;
        // Dropping whole cycles leaves the sine unchanged and keeps the float small enough to stay
        // precise.
        phase_ -= std::floor(phase_);
        return std::sin(kTwoPi * phase_);
    }

private:
    float from_, to_, tau_;
    float phase_ = 0.0f;
};

// A bank of decaying sine partials: the ring of struck metal.
struct Partial {
    // Frequency in hertz, and tau in seconds until the partial has faded to about 37 percent.
    float frequency, gain, tau;
};

// Depends on `t` alone and keeps no state, so one sample may evaluate it at two different times,
// as RepairTap does. An empty bank gives silence.
float Ring(const std::vector<Partial>& partials, float t) {
    float v = 0.0f;
    for (const Partial& p : partials) v += p.gain * std::sin(kTwoPi * p.frequency * t) * std::exp(-t / p.tau);
    return v;
}

}  // namespace

// Nothing is synthesised here; the work starts when an entry's `make` is called.
std::vector<SoundSet::Entry> SoundSet::All() {
    return {
        {"Sound/cannon", Cannon},
        {"Sound/mg1", [] { return MachineGun(1); }},
        {"Sound/mg2", [] { return MachineGun(2); }},
        {"Sound/mg3", [] { return MachineGun(3); }},
        {"Sound/mg_overheat", Overheat},
        {"Sound/rocket_launch", RocketLaunch},
        {"Sound/enemy_hit", EnemyHit},
        {"Sound/tank_hit", TankHit},
        {"Sound/repair", RepairTap},
        {"Sound/explosion", Explosion},
        {"Sound/music_loop", MusicLoop::Make},
    };
}

int SoundSet::WriteAll(const std::filesystem::path& resources) {
    std::vector<std::future<void>> jobs;
    // Each job copies its entry because the list from All lives only as long as this loop. The
    // path can be held by reference, since the function does not return before the jobs have
    // ended.
    for (const Entry& e : All())
        jobs.push_back(std::async(std::launch::async,
                                  [&resources, e] { e.make().WriteWav(resources / (e.path + ".wav")); }));
    // Waits for the job and rethrows any exception from it, so the count is returned only when no
    // job threw.
    for (auto& job : jobs) job.get();
    return static_cast<int>(jobs.size());
}

// The saturation depends on the level it is fed, so the clip is brought to full range first and a
// given drive acts alike on quiet and loud mixes.
AudioClip SoundSet::Finish(AudioClip clip, float drive) {
    clip.RemoveDc();
    // Saturating a signal already scaled to full range rounds the peaks off without flattening them.
    clip.Normalise(0.0f);
    if (drive > 0.0f) clip.Saturate(drive);
    // Saturating an uneven waveform can bring an offset back. It has to go before the fade, or the
    // clip would no longer end at zero.
    clip.RemoveDc();
    clip.FadeOut(0.03f);
    // Comes last because the steps before it change the peak; -9 dB is about 0.35 of full scale.
    clip.Normalise(kPeakDb);
    return clip;
}

AudioClip SoundSet::Cannon() {
    AudioClip clip(1, Synth::Samples(1.0f));
    Noise noise(101);
    Biquad crackFilter(Biquad::Type::HighPass, 1800.0f);
    // The cut-off given here is replaced before the first sample is filtered. It starts at 4650 Hz
    // and is near 1800 Hz after 0.07 s.
    Biquad blastFilter(Biquad::Type::LowPass, 4000.0f, 0.9f);
    Biquad rumbleFilter(Biquad::Type::LowPass, 110.0f);
    Thump thump(120.0f, 42.0f, 0.05f);
    for (size_t i = 0; i < clip.Frames(); ++i) {
        const float t = Synth::Time(i);
        const float crack = crackFilter.Process(noise.White()) * Synth::Strike(t, 0.0005f, 0.007f);
        // The blast darkens as it spreads: its low-pass falls from bright to dull.
        blastFilter.SetFrequency(150.0f + 4500.0f * std::exp(-t / 0.07f));
        const float blast = blastFilter.Process(noise.White()) * Synth::Strike(t, 0.002f, 0.16f);
        const float body = thump.Next(t) * Synth::Strike(t, 0.003f, 0.26f);
        const float rumble = rumbleFilter.Process(noise.Brown()) * Synth::Strike(t, 0.02f, 0.35f);
        // The sum may exceed full scale. Finish sets the level, so only the ratios between the
        // weights matter.
        clip.At(i, 0) = 0.7f * crack + 1.1f * blast + 1.2f * body + 1.6f * rumble;
    }
    return Finish(std::move(clip), 2.0f);
}

AudioClip SoundSet::MachineGun(int variant) {
    struct Voice {
        std::uint32_t seed;
        // `bodyTau` shapes the band-passed crack, not the thump, whose envelope is fixed. `tail`
        // is the envelope time of the echo, and `ring` is a frequency in hertz, with 0 for no
        // ping.
        float band, q, thumpFrom, thumpTo, thumpGain, bodyTau, tail, ring;
        bool pink;
    };
    // 1: middle crack; 2: lower and chestier, pink noise; 3: bright and snappy with a metallic ping.
    static const Voice kVoices[3] = {
        {201, 2300.0f, 0.9f, 170.0f, 75.0f, 0.8f, 0.028f, 0.06f, 0.0f, false},
        {202, 1300.0f, 0.8f, 130.0f, 55.0f, 1.1f, 0.036f, 0.08f, 0.0f, true},
        {203, 3400.0f, 1.2f, 210.0f, 95.0f, 0.6f, 0.020f, 0.045f, 4200.0f, false},
    };
    // Expects a variant of 1 or more: 3 selects the last voice and 4 wraps round to the first.
    const Voice& v = kVoices[(variant - 1) % 3];
    AudioClip clip(1, Synth::Samples(0.24f));
    Noise noise(v.seed);
    Biquad band(Biquad::Type::BandPass, v.band, v.q);
    Biquad air(Biquad::Type::HighPass, 5000.0f);
    Biquad tail(Biquad::Type::LowPass, 900.0f);
    Thump thump(v.thumpFrom, v.thumpTo, 0.015f);
    for (size_t i = 0; i < clip.Frames(); ++i) {
        const float t = Synth::Time(i);
        // One noise value feeds all the filters, so snap, crack and echo are differently coloured
        // parts of the same burst.
        const float n = v.pink ? noise.Pink() * 2.5f : noise.White();
        const float snap = air.Process(n) * Synth::Strike(t, 0.0003f, 0.0035f);
        const float crack = band.Process(n) * Synth::Strike(t, 0.0005f, v.bodyTau) * 3.0f;
        const float body = thump.Next(t) * Synth::Strike(t, 0.001f, 0.03f) * v.thumpGain;
        const float echo = tail.Process(n) * Synth::Strike(t, 0.004f, v.tail) * 0.8f;
        const float ping =
            v.ring > 0 ? std::sin(kTwoPi * v.ring * t) * Synth::Decay(t, 0.025f) * 0.25f : 0.0f;
        clip.At(i, 0) = snap * 1.2f + crack + body + echo + ping;
    }
    return Finish(std::move(clip), 2.0f);
}

AudioClip SoundSet::Overheat() {
    AudioClip clip(1, Synth::Samples(1.1f));
    Noise noise(301);
    Biquad hiss(Biquad::Type::BandPass, 6500.0f, 1.6f);
    Biquad air(Biquad::Type::HighPass, 8000.0f);
    Biquad sizzle(Biquad::Type::BandPass, 3000.0f, 2.0f);
    float crackle = 0.0f;
    for (size_t i = 0; i < clip.Frames(); ++i) {
        const float t = Synth::Time(i);
        // Steam escaping: the hiss falls in pitch as the pressure drops.
        hiss.SetFrequency(4200.0f + 3200.0f * std::exp(-t / 0.4f));
        // The second factor starts at 1 and settles at 0.75, which gives the steam a stronger
        // first push.
        const float env = Synth::Gate(t, 0.75f, 0.03f, 0.3f) * (0.75f + 0.25f * std::exp(-t / 0.15f));
        const float wobble = 1.0f + 0.15f * std::sin(kTwoPi * 13.0f * t);
        // Fires at random and ever more rarely. A hit sets the level to plus or minus 1, and the
        // next line lets it die away, halving in about 86 samples.
        if (noise.Unit() < 0.002f * Synth::Decay(t, 0.5f)) crackle = noise.White() > 0 ? 1.0f : -1.0f;
        crackle *= 0.992f;
        const float s = hiss.Process(noise.White()) * 1.6f * wobble + air.Process(noise.White()) * 0.4f +
                        sizzle.Process(crackle) * 0.6f;
        clip.At(i, 0) = s * env;
    }
    return Finish(std::move(clip), 0.0f);
}

AudioClip SoundSet::RocketLaunch() {
    AudioClip clip(1, Synth::Samples(1.4f));
    Noise noise(401);
    Biquad whoosh(Biquad::Type::BandPass, 400.0f, 2.6f);
    Biquad rumble(Biquad::Type::LowPass, 140.0f);
    Biquad pop(Biquad::Type::LowPass, 1200.0f);
    Thump thump(110.0f, 50.0f, 0.03f);
    for (size_t i = 0; i < clip.Frames(); ++i) {
        const float t = Synth::Time(i);
        // The motor's roar rises in pitch as the rocket speeds away, then fades with distance.
        whoosh.SetFrequency(350.0f + 3800.0f * std::pow(std::min(t / 1.1f, 1.0f), 1.4f));
        // The exponential takes over at 1 when the gate's 0.35 s are up and has dropped to 0.37 by
        // 0.7 s. The three 0.35 s marking that moment have to change together.
        const float swell =
            Synth::Gate(t, 0.35f, 0.06f, 0.0f) + (t > 0.35f ? std::exp(-(t - 0.35f) / 0.35f) : 0.0f);
        const float roar = whoosh.Process(noise.White()) * swell * 4.0f;
        const float low = rumble.Process(noise.Brown()) * Synth::Strike(t, 0.01f, 0.4f) * 1.2f;
        const float ignition = pop.Process(noise.White()) * Synth::Strike(t, 0.001f, 0.03f) +
                               thump.Next(t) * Synth::Strike(t, 0.002f, 0.08f) * 0.8f;
        clip.At(i, 0) = roar + low + ignition;
    }
    return Finish(std::move(clip), 1.5f);
}

AudioClip SoundSet::EnemyHit() {
    AudioClip clip(1, Synth::Samples(0.6f));
    Noise noise(501);
    Biquad click(Biquad::Type::HighPass, 2500.0f);
    Biquad knock(Biquad::Type::BandPass, 400.0f, 1.0f);
    // Slightly mistuned pairs beat against each other like a struck steel plate.
    const std::vector<Partial> plate = {{523, 0.5f, 0.22f},  {531, 0.3f, 0.2f},    {1287, 0.45f, 0.14f},
                                        {1943, 0.35f, 0.1f}, {2716, 0.28f, 0.07f}, {3581, 0.2f, 0.05f}};
    for (size_t i = 0; i < clip.Frames(); ++i) {
        const float t = Synth::Time(i);
        // Drawn once so that click and knock come from the same impact.
        const float n = noise.White();
        const float hit = click.Process(n) * Synth::Strike(t, 0.0003f, 0.004f) * 1.2f +
                          knock.Process(n) * Synth::Strike(t, 0.0005f, 0.03f) * 2.0f;
        // The partials fade by their own times, at most 0.22 s, so the envelope's long last value
        // hardly shortens them.
        clip.At(i, 0) = hit + Ring(plate, t) * Synth::Strike(t, 0.0008f, 1.0f);
    }
    return Finish(std::move(clip), 0.0f);
}

AudioClip SoundSet::TankHit() {
    AudioClip clip(1, Synth::Samples(0.9f));
    Noise noise(601);
    Biquad bang(Biquad::Type::LowPass, 1600.0f);
    Biquad rumble(Biquad::Type::LowPass, 120.0f);
    Thump thump(95.0f, 38.0f, 0.06f);
    // The hull: big, heavy, low partials that ring longer than a light plate.
    const std::vector<Partial> hull = {{187, 0.5f, 0.45f}, {192, 0.3f, 0.4f},    {431, 0.4f, 0.3f},
                                       {689, 0.3f, 0.22f}, {1013, 0.22f, 0.15f}, {1462, 0.15f, 0.1f}};
    for (size_t i = 0; i < clip.Frames(); ++i) {
        const float t = Synth::Time(i);
        const float impact = bang.Process(noise.White()) * Synth::Strike(t, 0.001f, 0.05f) * 1.5f;
        const float body = thump.Next(t) * Synth::Strike(t, 0.002f, 0.16f) * 1.3f;
        const float low = rumble.Process(noise.Brown()) * Synth::Strike(t, 0.01f, 0.3f);
        clip.At(i, 0) = impact + body + low + Ring(hull, t) * 0.7f * Synth::Strike(t, 0.001f, 1.0f);
    }
    return Finish(std::move(clip), 1.6f);
}

AudioClip SoundSet::RepairTap() {
    AudioClip clip(1, Synth::Samples(0.45f));
    Noise noise(701);
    Biquad click(Biquad::Type::HighPass, 4000.0f);
    const std::vector<Partial> wrench = {{2310, 0.5f, 0.2f},
                                         {3490, 0.45f, 0.14f},
                                         {4962, 0.35f, 0.1f},
                                         {6870, 0.25f, 0.06f},
                                         {8420, 0.15f, 0.04f}};
    // The wrench bounces once, softer, a moment after the first tap.
    const float bounce = 0.07f;
    for (size_t i = 0; i < clip.Frames(); ++i) {
        const float t = Synth::Time(i);
        // Filtered once per sample and shared by both taps, because a second call would advance
        // the filter twice.
        const float n = click.Process(noise.White());
        float s = n * Synth::Strike(t, 0.0002f, 0.002f) + Ring(wrench, t) * Synth::Strike(t, 0.0005f, 1.0f);
        // The second tap restarts the envelopes and the ring from its own clock: at t = 0.10 it is
        // 0.03 s old. Before the bounce that clock would be negative and the decays would grow
        // instead.
        if (t > bounce) {
            const float u = t - bounce;
            s += 0.35f *
                 (n * Synth::Strike(u, 0.0002f, 0.0015f) + Ring(wrench, u) * Synth::Strike(u, 0.0005f, 0.5f));
        }
        clip.At(i, 0) = s;
    }
    return Finish(std::move(clip), 0.0f);
}

AudioClip SoundSet::Explosion() {
    AudioClip clip(1, Synth::Samples(1.6f));
    Noise noise(801);
    Biquad blast(Biquad::Type::LowPass, 7000.0f, 0.8f);
    Biquad rumble(Biquad::Type::LowPass, 90.0f);
    Biquad debris(Biquad::Type::BandPass, 2400.0f, 1.5f);
    Thump sub(60.0f, 28.0f, 0.2f);
    float spark = 0.0f;
    for (size_t i = 0; i < clip.Frames(); ++i) {
        const float t = Synth::Time(i);
        // Falls from 7160 Hz towards 160 Hz and passes about 2700 Hz at 0.12 s, so the fire dulls
        // quickly.
        blast.SetFrequency(160.0f + 7000.0f * std::exp(-t / 0.12f));
        const float fire = blast.Process(noise.White()) * Synth::Strike(t, 0.004f, 0.32f) * 1.4f;
        const float low = rumble.Process(noise.Brown()) * Synth::Strike(t, 0.02f, 0.6f) * 2.0f;
        const float boom = sub.Next(t) * Synth::Strike(t, 0.004f, 0.3f);
        // Falling debris: sparse clicks that thin out.
        if (t > 0.08f && noise.Unit() < 0.004f * Synth::Decay(t, 0.5f)) spark = noise.White();
        // Halves the click in about 23 samples, so the debris filter receives short knocks instead
        // of a lasting offset.
        spark *= 0.97f;
        const float bits = debris.Process(spark);
        clip.At(i, 0) = fire + low + boom + bits;
    }
    return Finish(std::move(clip), 2.0f);
}

}  // namespace ironlane::mediagen
