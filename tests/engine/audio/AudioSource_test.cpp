/*
 * Runs AudioSource and LowPassFilter components through whole frames of the game loop and checks
 * what reaches the audio system. That system is one shared instance, so the fixture clears it
 * before and after each test and points it at a scratch folder. isPlaying() answers at once, but
 * voices, cutoffs and mixer levels show up in lastState() or in rendered samples only after the
 * next RunFrame. The Reflect test runs no frames and passes a recording visitor over both
 * components.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "AudioTestClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/LowPassFilter.h"
#include "engine/core/Log.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// At 48 kHz one such frame moves a play head by 48000 / 60 = 800 sample frames.
constexpr double kFrame = 1.0 / 60.0;

// Records what a data loader would see, and writes the given numbers into the fields.
class RecordingVisitor : public FieldVisitor {
public:
    // Field name to kind. Tests compare the whole map, so a field that is added, dropped or
    // renamed shows up.
    std::map<std::string, std::string> kinds;
    // Values to put into fields by name. Only the float overload looks here.
    std::map<std::string, float> writes;

    void Field(const char* n, bool&) override { kinds[n] = "bool"; }
    void Field(const char* n, int&) override { kinds[n] = "int"; }
    void Field(const char* n, float& v) override {
        kinds[n] = "float";
        // The count check matters: operator[] on a missing name would insert 0 and overwrite the
        // field with it.
        if (writes.count(n)) v = writes[n];
    }
    void Field(const char* n, std::string&) override { kinds[n] = "string"; }
    void Field(const char* n, Vector2&) override { kinds[n] = "Vector2"; }
    void Field(const char* n, Vector3&) override { kinds[n] = "Vector3"; }
    void Field(const char* n, Quaternion&) override { kinds[n] = "Quaternion"; }
    void Field(const char* n, Color&) override { kinds[n] = "Color"; }
    void Field(const char* n, std::vector<int>&) override { kinds[n] = "ints"; }
    void Field(const char* n, std::vector<float>&) override { kinds[n] = "floats"; }
    void Field(const char* n, std::vector<std::string>&) override { kinds[n] = "strings"; }
    void Field(const char* n, std::vector<Vector3>&) override { kinds[n] = "Vector3s"; }
    // Stores the resource kind it is passed, so a clip path is told apart from a plain string.
    void Resource(const char* n, std::string&, const char* kind) override { kinds[n] = kind; }
    void Ref(const char* n, RefSlot) override { kinds[n] = "ref"; }
    void RefList(const char* n, RefSlot, std::vector<GameObject*>&,
                 void (*)(void*, const std::vector<GameObject*>&, bool&)) override {
        kinds[n] = "refs";
    }
};

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::SetFilePath({});
        Log::Clear();
        audio().Clear();
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("ironlane_audio_source_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_ / "Audio");
        audio().SetResourceRoots({dir_.string()});
    }
    void TearDown() override {
        // The scene is cleared before the audio system its sources play through, and the folder
        // goes last because the system's roots point into it.
        scene.Clear();
        audio().Clear();
        std::filesystem::remove_all(dir_);
        Log::SetEcho(true);
    }
    static AudioSystem& audio() { return AudioSystem::instance(); }

    // A sound object as a template makes it: fields set before it wakes up.
    AudioSource* MakeSound(std::shared_ptr<const AudioClip> clip, bool playOnAwake = true,
                           float pitch = 1.0f) {
        scene.BeginConstruction();
        GameObject* go = scene.CreateGameObject("au");
        AudioSource* src = go->AddComponent<AudioSource>();
        src->SetClip(std::move(clip));
        src->SetPlayOnAwake(playOnAwake);
        src->SetPitch(pitch);
        scene.EndConstruction();
        // This wakes the object. With playOnAwake set the source is already playing when MakeSound
        // returns, before any frame has run.
        scene.Activate(go);
        return src;
    }
    // Counts the frames after which the source still plays; the frame that ends it is not counted.
    // The limit keeps a source that never stops from hanging the test, and is then the result.
    int FramesWhilePlaying(AudioSource* src, int limit = 1000) {
        int n = 0;
        while (n < limit) {
            loop.RunFrame(kFrame);
            if (!src->isPlaying()) break;
            ++n;
        }
        return n;
    }

    std::filesystem::path dir_;
    // Must stay above loop, which is built from it: members are constructed in the order they are
    // declared.
    Scene scene;
    FrameLoop loop{scene};
};

}  // namespace

TEST_F(AudioSourceTest, SoundObjectPlaysWhenSwitchedOnAndStopsAtItsEndWhateverTheTimeScale) {
    scene.time().SetTimeScale(0.0f);  // a paused game still hears its sounds out
    AudioSource* src = MakeSound(audiotest::Constant(0.1f, 4800));
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(FramesWhilePlaying(src), 6);  // 0.1 s: heads 0, 800, ..., 4000; the 7th frame ends it

    // Back to the pool and out again: it plays from the top once more.
    src->gameObject()->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    src->gameObject()->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->time(), 0.0);
    src->SetPitch(1.3f);
    // The new pitch applies to a sound already started: 1040 sample frames per step give heads 0,
    // 1040, ..., 4160, and the sixth frame reaches 5200, past the end at 4800.
    EXPECT_EQ(FramesWhilePlaying(src), 5);
}

TEST_F(AudioSourceTest, PlayStopAndSwitchingTheSourceOff) {
    AudioSource* src = MakeSound(audiotest::Constant(0.1f, 48000), false);
    loop.RunFrame(kFrame);
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    loop.RunFrame(kFrame);
    ASSERT_EQ(audio().lastState().voices.size(), 1u);
    src->Stop();
    // Stop shows here at once, but the last snapshot keeps the voice until another frame has run.
    EXPECT_FALSE(src->isPlaying());
    loop.RunFrame(kFrame);
    EXPECT_TRUE(audio().lastState().voices.empty());

    src->SetLoop(true);
    src->Play();
    src->SetEnabled(false);
    EXPECT_FALSE(src->isPlaying());
    src->Play();  // a switched-off source does not play
    EXPECT_FALSE(src->isPlaying());
    src->SetEnabled(true);  // nor does it start again by itself without playOnAwake
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    // 200 frames are about 3.3 s, so a one-second clip has to wrap three times.
    for (int i = 0; i < 200; ++i) loop.RunFrame(kFrame);
    EXPECT_TRUE(src->isPlaying());  // looping past its one-second length
}

TEST_F(AudioSourceTest, LowPassFilterBesideTheSourceSetsTheVoiceCutoff) {
    AudioSource* src = MakeSound(audiotest::Sine(440, 1.0));
    src->SetLoop(true);
    LowPassFilter* filter = src->gameObject()->AddComponent<LowPassFilter>();
    // A new filter starts at the top of its range.
    EXPECT_EQ(filter->cutoffFrequency(), 22000.0f);
    filter->SetCutoffFrequency(400.0f);
    loop.RunFrame(kFrame);
    ASSERT_EQ(audio().lastState().voices.size(), 1u);
    EXPECT_EQ(audio().lastState().voices[0].cutoffHz, 400.0f);

    filter->SetEnabled(false);
    loop.RunFrame(kFrame);
    // Switched off, the filter no longer applies its own 400 and the voice goes back to 22000.
    EXPECT_EQ(audio().lastState().voices[0].cutoffHz, 22000.0f);

    struct Case {
        float in, out;
    };
    // The setter clamps to 10 to 22000 and leaves values in between alone. The filter is still
    // disabled here, which makes no difference to the setter.
    for (const Case& c : {Case{5.0f, 10.0f}, Case{30000.0f, 22000.0f}, Case{1234.5f, 1234.5f}}) {
        filter->SetCutoffFrequency(c.in);
        EXPECT_EQ(filter->cutoffFrequency(), c.out) << c.in;
    }
}

// The source finds a filter added while it plays and stops using one that is destroyed.
TEST_F(AudioSourceTest, AFilterAddedOrDestroyedWhilePlayingIsHeardSo) {
    AudioSource* src = MakeSound(audiotest::Sine(440, 1.0));
    src->SetLoop(true);
    GameObject* go = src->gameObject();
    loop.RunFrame(kFrame);
    ASSERT_EQ(audio().lastState().voices.size(), 1u);
    EXPECT_EQ(audio().lastState().voices[0].cutoffHz, VoiceState::kNoFilter);

    LowPassFilter* first = go->AddComponent<LowPassFilter>();
    first->SetCutoffFrequency(400.0f);
    loop.RunFrame(kFrame);
    EXPECT_EQ(audio().lastState().voices[0].cutoffHz, 400.0f);

    LowPassFilter* second = go->AddComponent<LowPassFilter>();
    second->SetCutoffFrequency(900.0f);
    loop.RunFrame(kFrame);
    EXPECT_EQ(audio().lastState().voices[0].cutoffHz, 400.0f);  // the first one still wins
    // Destroyed components go at the frame's end, before the sound is handed over.
    scene.Destroy(first);
    loop.RunFrame(kFrame);
    // One RunFrame both removes the first filter and hands over the second one's cutoff, with no
    // frame left unfiltered in between.
    EXPECT_EQ(audio().lastState().voices[0].cutoffHz, 900.0f);
    scene.Destroy(second);
    loop.RunFrame(kFrame);
    EXPECT_EQ(audio().lastState().voices[0].cutoffHz, VoiceState::kNoFilter);
}

TEST_F(AudioSourceTest, ClipsComeFromResourcePathsAndOutputRoutesThroughAMixer) {
    // 9600 bytes make 4800 mono samples, 0.1 s. Each is 0x1010, or 4112 / 32768, about 0.125, so
    // the clip is never silent and any rendered zero must come from the mixer.
    const std::vector<uint8_t> wav = audiotest::Wav(1, 1, 48000, 16, std::vector<uint8_t>(9600, 0x10));
    std::ofstream(dir_ / "Audio/hum.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));

    scene.BeginConstruction();
    GameObject* go = scene.CreateGameObject("bgm");
    AudioSource* src = go->AddComponent<AudioSource>();
    // The path is relative to a resource root and leaves out the .wav extension.
    src->SetClip(std::string("Audio/hum"));
    src->SetOutput("AUMixer/bgm");
    src->SetLoop(true);
    scene.EndConstruction();
    scene.Activate(go);
    ASSERT_TRUE(src->isPlaying());
    loop.RunFrame(kFrame);
    // The output was given as a path, yet the mixer is found by its last part. No mixer file was
    // written, so routing to it does not need one.
    AudioMixer* bgm = audio().FindMixer("bgm");
    ASSERT_NE(bgm, nullptr);
    EXPECT_EQ(audio().lastState().voices[0].group, bgm->group());

    // 512 stereo frames, two floats each.
    std::vector<float> out(1024);
    bgm->SetFloat("bgm", -80.0f);
    // The level set above reaches the sound mixer only through a frame, so Render has to come
    // after this.
    loop.RunFrame(kFrame);
    audio().soundMixer().Render(out.data(), 512);
    // As a plain gain -80 dB would be 10^(-80/20) = 0.0001 and leave a faint signal. Exact zeros
    // show that it counts as full silence.
    for (float s : out) ASSERT_EQ(s, 0.0f);
    bgm->SetFloat("bgm", 0.0f);
    loop.RunFrame(kFrame);
    audio().soundMixer().Render(out.data(), 512);
    EXPECT_NE(out[200], 0.0f);

    // A path with no file behind it plays nothing.
    src->SetClip(std::string("Audio/none"));
    src->Play();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceTakesItsVoiceOut) {
    AudioSource* src = MakeSound(audiotest::Sine(440, 1.0));
    loop.RunFrame(kFrame);
    ASSERT_EQ(audio().lastState().voices.size(), 1u);
    scene.Destroy(src->gameObject());
    loop.RunFrame(kFrame);
    // The clip lasts a second and only two frames have run, so the voice can't have ended by
    // itself.
    EXPECT_TRUE(audio().lastState().voices.empty());
}

TEST_F(AudioSourceTest, ReflectListsTheDataFieldsAndKeepsValuesInRange) {
    scene.BeginConstruction();
    GameObject* go = scene.CreateGameObject("x");
    AudioSource* src = go->AddComponent<AudioSource>();
    LowPassFilter* filter = go->AddComponent<LowPassFilter>();
    // The object is never activated, so Reflect has to work on components that have not woken up.
    scene.EndConstruction();

    RecordingVisitor v;
    // Each value lies outside its field's range. The visitor writes through a reference and so
    // bypasses the setters, which leaves it to Reflect to bring 4 down to 1, -1 up to 0 and 0 up
    // to 10.
    v.writes = {{"volume", 4.0f}, {"pitch", -1.0f}, {"cutoffFrequency", 0.0f}};
    // Both components go through one visitor, so the expected map holds the fields of the two
    // together.
    src->Reflect(v);
    filter->Reflect(v);
    const std::map<std::string, std::string> expected = {
        {"clip", "AudioClip"},   {"volume", "float"},      {"pitch", "float"},          {"loop", "bool"},
        {"playOnAwake", "bool"}, {"output", "AudioMixer"}, {"cutoffFrequency", "float"}};
    EXPECT_EQ(v.kinds, expected);
    EXPECT_EQ(src->volume(), 1.0f);
    EXPECT_EQ(src->pitch(), 0.0f);
    EXPECT_EQ(filter->cutoffFrequency(), 10.0f);
    EXPECT_STREQ(src->kindName(), "AudioSource");
    EXPECT_STREQ(filter->kindName(), "LowPassFilter");
}
