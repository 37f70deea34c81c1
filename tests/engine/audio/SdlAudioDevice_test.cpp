#include "engine/platform/SdlAudioDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "AudioTestClips.h"
#include "engine/audio/SoundMixer.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlThread.h"

using engine::Log;
using engine::LogLevel;
using engine::SdlAudioDevice;
using engine::SoundMixer;

namespace {

// Sets SDL's audio environment for one test and puts the old one back afterwards.
class SdlAudioEnv : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::SetFilePath({});
        Log::Clear();
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        file_ =
            std::filesystem::path(::testing::TempDir()) / ("ironlane_audio_disk_" + std::to_string(getpid()));
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
        std::filesystem::remove(file_);
        Log::SetEcho(true);
    }
    // SDL's disk driver, writing what it plays to this test's file at once.
    void UseDiskDriver() const {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
    }
    // Half a second of a 440-Hz tone at half volume, handed to the mixer as its one voice.
    static void PlayTone(SoundMixer& mixer) {
        engine::MixerState state;
        engine::VoiceState v;
        v.id = 1;
        v.clip = audiotest::Sine(440, 0.5);
        state.voices.push_back(v);
        mixer.Submit(state);
    }
    // True when SDL can start its audio at all with this environment.
    static bool AudioInitWorks() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return true;
    }
    static constexpr const char* kNames[] = {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
    std::filesystem::path file_;
};

// Waits until SDL's audio thread has got there, however slowly a loaded machine runs it: no
// deadline of wall-clock time; a device that never renders is caught by the test's time-out.
void WaitFor(const std::function<bool()>& done) {
    while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

TEST_F(SdlAudioEnv, DiskDriverRunsTheMixerInTheCallbackAndClosesCleanly) {
    UseDiskDriver();
    if (!AudioInitWorks()) GTEST_SKIP() << "SDL audio does not start here: " << SDL_GetError();

    SoundMixer mixer;
    PlayTone(mixer);

    SdlAudioDevice device;
    ASSERT_TRUE(device.Open(mixer));
    EXPECT_TRUE(device.rendering());
    EXPECT_FALSE(device.fellBack());
    EXPECT_EQ(device.driver(), "disk");
    WaitFor([&] { return mixer.renderedFrames() >= 48000; });
    device.Close();
    EXPECT_FALSE(device.rendering());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // The recording holds the tone in float stereo, as the mixer rendered it. SDL writes silence
    // while the device is still paused, the moment between opening and starting it, which is
    // longer the busier the machine: the tone starts where the silence ends.
    std::ifstream in(file_, std::ios::binary);
    std::vector<float> all;
    for (float sample; in.read(reinterpret_cast<char*>(&sample), sizeof sample);) all.push_back(sample);
    auto start = std::find_if(all.begin(), all.end(), [](float sample) { return sample != 0.0f; });
    start -= (start - all.begin()) % 2;  // a whole frame: left and right
    ASSERT_GE(all.end() - start, 24000 * 2) << "the disk driver wrote less than half a second of the tone";
    std::vector<float> tone(start, start + 24000 * 2);
    EXPECT_NEAR(audiotest::RmsDb(tone, 0), 20 * std::log10(0.5 / std::sqrt(2.0)), 0.2);
    device.Close();  // closing twice is harmless
}

TEST_F(SdlAudioEnv, ADeviceOpenedAheadOnAnotherThreadPlaysOnceItIsGivenTheMixer) {
    UseDiskDriver();
    if (!AudioInitWorks()) GTEST_SKIP() << "SDL audio does not start here: " << SDL_GetError();

    SoundMixer mixer;
    PlayTone(mixer);

    SdlAudioDevice device;
    bool real = false;
    // An SDL thread, as the window host opens it on (SDL frees its per-thread state only for those).
    engine::SdlThread opener;
    opener.Start("sound device", [&] { real = device.Prepare(); });
    opener.Join();
    EXPECT_TRUE(real);
    // Opened but not yet anyone's: the callback runs (when SDL starts it) without a mixer.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(mixer.renderedFrames(), 0);
    ASSERT_TRUE(device.Open(mixer));
    EXPECT_EQ(device.driver(), "disk");
    WaitFor([&] { return mixer.renderedFrames() >= 4800; });
    device.Close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(SdlAudioEnv, AFailingDeviceFallsBackToDummyWithOneLogLine) {
    // A disk device whose file cannot be created fails to open, as a missing sound card does.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/nonexistent-dir/ironlane/out.raw", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    if (!AudioInitWorks()) GTEST_SKIP() << "SDL audio does not start here: " << SDL_GetError();

    SoundMixer mixer;
    {
        SdlAudioDevice device;
        EXPECT_FALSE(device.Open(mixer));
        EXPECT_TRUE(device.fellBack());
        EXPECT_EQ(Log::Count(LogLevel::Warning, "audio: no sound device"), 1u);
        if (device.rendering()) {
            EXPECT_EQ(device.driver(), "dummy");
            WaitFor([&] { return mixer.renderedFrames() > 0; });
        }
    }  // the destructor closes it
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // Afterwards the real driver is chosen again.
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    SdlAudioDevice again;
    EXPECT_TRUE(again.Open(mixer));
    EXPECT_EQ(again.driver(), "disk");
}
