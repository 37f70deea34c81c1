// A recorded game of the guns replays exactly: steer on the pad, aim and fire the main gun twice,
// switch the machine guns on and off by tapping. The binary runs the script twice and the dumps
// must match byte for byte; a recording of the run replays to the same dump too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameBinary.h"
#include "ScratchDir.h"
#include "engine/app/InputScript.h"
#include "support/GameHarness.h"

namespace ironlane {
namespace {

using e2e::FindObject;
using e2e::ReadFile;
using e2e::RunBinary;

// Writes a play as an input script. Points are given on the 1080 × 2340 reference screen and
// land at the same place of the script's screen, where the pad sits at y 330 and the aim stick
// above it.
class PlayWriter {
public:
    PlayWriter(int width, int height) : scale_(float(width) / 1080.0f) {
        s_ << R"({"screen": [)" << width << ", " << height << R"(], "seed": 5})"
           << "\n";
    }
    void Click(int frame, const char* path) {
        s_ << R"({"frame": )" << frame << R"(, "click": ")" << path << "\"}\n";
    }
    void Pointer(int frame, const char* kind, float x, float y) {
        s_ << R"({"frame": )" << frame << R"(, "pointer": ")" << kind << R"(", "x": )" << x * scale_
           << R"(, "y": )" << y * scale_ << "}\n";
    }
    // Start a game and take the first skill.
    void Start() {
        Click(10, "Canvas/UI/MainBtns/btn_startGame");
        Click(30, "Canvas/UI/SelectSkills/SkillsHolder/card_1");
    }
    // Steer to the right and let the pad recentre.
    void Swerve(int frame) {
        Pointer(frame, "down", 540, 330);
        for (int i = 1; i < 16; ++i) Pointer(frame + i, "move", 540.0f + 12.0f * i, 330);
        Pointer(frame + 40, "up", 720, 330);
    }
    // Aim up and to the right, then fire.
    void AimRight(int frame) {
        Pointer(frame, "down", 540, 1300);
        Pointer(frame + 1, "move", 541, 1300);
        for (int i = 2; i < 40; ++i) Pointer(frame + i, "move", 541.0f + 2.0f * i, 1300.0f + 4.0f * i);
        Pointer(frame + 45, "up", 617, 1452);
    }
    // A second aim, up and to the left.
    void AimLeft(int frame) {
        Pointer(frame, "down", 500, 1200);
        Pointer(frame + 1, "move", 501, 1200);
        for (int i = 2; i < 30; ++i) Pointer(frame + i, "move", 501.0f - 3.0f * i, 1200.0f + 5.0f * i);
        Pointer(frame + 35, "up", 420, 1345);
    }
    // A tap on the stick switches the guns on, a tap on the pad off again.
    void TapStick(int frame) {
        Pointer(frame, "down", 540, 1300);
        Pointer(frame + 1, "up", 540, 1300);
    }
    void TapPad(int frame) {
        Pointer(frame, "down", 540, 330);
        Pointer(frame + 1, "up", 540, 330);
    }
    std::string text() const { return s_.str(); }

private:
    float scale_;
    std::ostringstream s_;
};

constexpr int kFrames = 600;

// The headless play: a swerve, an aim, the guns on and off, and a second aim once reloaded.
std::string PlayScript() {
    PlayWriter w(1080, 2340);
    w.Start();
    w.Swerve(130);
    w.AimRight(220);
    w.TapStick(300);
    w.TapPad(420);
    w.AimLeft(440);
    return w.text();
}

// The windowed play is shorter and on a small screen, as the software renderer draws every frame
// in real time: a swerve, an aim, the guns on and off.
constexpr int kWindowWidth = 360;
constexpr int kWindowHeight = 780;
constexpr int kWindowFrames = 360;
std::string WindowedPlayScript() {
    PlayWriter w(kWindowWidth, kWindowHeight);
    w.Start();
    w.Swerve(70);
    w.AimRight(160);
    w.TapStick(240);
    w.TapPad(300);
    return w.text();
}

// The events of a script, one line each, as the game reads them.
std::vector<std::string> EventLines(const std::string& path) {
    std::vector<std::string> lines;
    for (const engine::InputEvent& e : engine::InputScript::Load(path).events)
        lines.push_back(engine::InputScript::EventLine(e).dump());
    return lines;
}

int LogCount(const engine::Json& dump, const std::string& line) {
    int n = 0;
    for (const auto& l : dump["log"])
        if (l.get<std::string>() == line) ++n;
    return n;
}

class GunsReplay : public ::testing::Test {
protected:
    testsupport::ScratchDir dir_{"ironlane-guns"};
    std::string script = File("play.jsonl");

    // The player has finished the tutorial: its overlay would catch the presses outside its hole.
    std::string settings = File("settings.json");

    void SetUp() override {
        std::ofstream(script) << PlayScript();
        Finished();
    }
    // Every run starts from the same stored settings.
    void Finished() { std::ofstream(settings) << R"({"tutor": 5})"; }
    std::string File(const std::string& name) { return (dir_ / name).string(); }
    std::string Headless(const std::string& input, const std::string& extra = "") {
        Finished();
        return "--headless --settings " + settings + " --input " + input + " --frames " +
               std::to_string(kFrames) + " " + extra;
    }
};

TEST_F(GunsReplay, TheSameScriptGivesTheSameDumpAndThePlayHappened) {
    const std::string a = File("a.json"), b = File("b.json"), every = File("every.jsonl");
    ASSERT_EQ(RunBinary(Headless(script, "--dump " + a)), 0);
    ASSERT_EQ(RunBinary(Headless(script, "--dump " + b)), 0);
    const std::string da = ReadFile(a);
    ASSERT_FALSE(da.empty());
    EXPECT_EQ(da, ReadFile(b)) << "two replays of one script differ";

    // What the play did, frame by frame: two shells, a burst of the guns, a swerve.
    ASSERT_EQ(RunBinary(Headless(script, "--dump " + every + " --dump-every 5")), 0);
    std::vector<engine::Json> dumps = GameHarness::ReadDumpFile(every);
    ASSERT_GT(dumps.size(), 100u);
    int shots = 0, burstFrames = 0;
    bool loaded = true;
    for (const engine::Json& d : dumps) {
        const engine::Json* tank = FindObject(d, "Player");
        const engine::Json* gun = FindObject(d, "Player/MG_r");
        ASSERT_TRUE(tank && gun);
        bool now = (*tank)["components"]["PlayerTankUnit"]["isloaded"];
        if (loaded && !now) ++shots;
        loaded = now;
        if ((*gun)["components"]["MGUnit"]["shooting"].get<bool>()) ++burstFrames;
    }
    EXPECT_EQ(shots, 2) << "each aim's release fired the main gun";
    EXPECT_GT(burstFrames, 10) << "the guns ran between the two taps";
    const engine::Json last = engine::Json::parse(da);
    EXPECT_FALSE((*FindObject(last, "Player/MG_r"))["components"]["MGUnit"]["shooting"].get<bool>());
    EXPECT_GT(float((*FindObject(last, "Player"))["position"][0]), 1.0f) << "the swerve to the right";
    EXPECT_EQ(LogCount(last, "INFO 进了"), 3) << "two aims and a tap pressed the stick";
    EXPECT_GT(last["state"]["GameController"]["score"].get<int>(), 0);
    EXPECT_FLOAT_EQ(last["timeScale"].get<float>(), 1.0f);
}

TEST_F(GunsReplay, ARecordingOfTheRunReplaysToTheSameDump) {
    const std::string rec = File("rec.jsonl"), a = File("ra.json"), b = File("rb.json");
    ASSERT_EQ(RunBinary(Headless(script, "--record " + rec + " --dump " + a)), 0);
    ASSERT_EQ(RunBinary(Headless(rec, "--dump " + b)), 0);
    const std::string da = ReadFile(a);
    ASSERT_FALSE(da.empty());
    EXPECT_EQ(da, ReadFile(b));
}

// In the window the frames follow the display, so the windowed run's own dump is not the headless
// one; its recording must hold the script and nothing else (no pointer of the desktop's), and
// replay headless the same way every time.
TEST_F(GunsReplay, AWindowedRecordingReplaysHeadless) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (run under xvfb-run to include the window)";
    const std::string play = File("wplay.jsonl"), rec = File("wrec.jsonl"), a = File("wa.json"),
                      b = File("wb.json");
    std::ofstream(play) << WindowedPlayScript();
    // Under the sanitizers, the window's system libraries (X11, the GL driver, audio plug-ins) keep
    // memory in modules they unload, which the leak checker cannot name: the windowed run alone is
    // spared the leak check; every headless run and unit test keeps it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string saved = asan ? asan : "";
    setenv("ASAN_OPTIONS",
           (saved.empty() ? std::string("detect_leaks=0") : saved + ":detect_leaks=0").c_str(), 1);
    Finished();
    const int windowed = RunBinary("--screen " + std::to_string(kWindowWidth) + "x" +
                                   std::to_string(kWindowHeight) + " --settings " + settings + " --input " +
                                   play + " --record " + rec + " --frames " + std::to_string(kWindowFrames));
    if (asan)
        setenv("ASAN_OPTIONS", saved.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
    ASSERT_EQ(windowed, 0);

    const std::vector<std::string> played = EventLines(play), recorded = EventLines(rec);
    for (size_t i = 0; i < std::max(played.size(), recorded.size()); ++i) {
        ASSERT_LT(i, recorded.size()) << "the recording stops before the script's " << played[i];
        ASSERT_LT(i, played.size()) << "the recording holds input the script has not: " << recorded[i];
        ASSERT_EQ(recorded[i], played[i]) << "event " << i + 1 << " of the recording is not the script's";
    }

    const std::string replay = "--headless --settings " + settings + " --input " + rec + " --frames " +
                               std::to_string(kWindowFrames);
    Finished();
    ASSERT_EQ(RunBinary(replay + " --dump " + a), 0);
    Finished();
    ASSERT_EQ(RunBinary(replay + " --dump " + b), 0);
    const std::string da = ReadFile(a);
    ASSERT_FALSE(da.empty());
    EXPECT_EQ(da, ReadFile(b));
    const engine::Json last = engine::Json::parse(da);
    EXPECT_EQ(LogCount(last, "INFO 进了"), 2) << "the aim and the tap pressed the stick";
    EXPECT_GT(last["state"]["GameController"]["score"].get<int>(), 0);
}

}  // namespace
}  // namespace ironlane
