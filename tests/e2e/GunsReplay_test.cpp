// A recorded game of the guns replays exactly: steer on the pad, aim and fire the main gun twice,
// switch the machine guns on and off by tapping. The binary runs the script twice and the dumps
// must match byte for byte; a recording of the run replays to the same dump too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameHarness.h"

namespace ironlane {
namespace {

std::string TempPath(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/ironlane_guns_" + std::to_string(::getpid()) + "_" +
           name;
}

int RunGame(const std::string& args) {
    std::string cmd = std::string(IRONLANE_BINARY_DIR) + "/ironlane " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

constexpr int kFrames = 600;

// The play, in screen pixels of a 1080 × 2340 screen: the pad is at y 330, the aim stick above it.
std::string PlayScript() {
    std::ostringstream s;
    auto pointer = [&s](int frame, const char* kind, float x, float y) {
        s << R"({"frame": )" << frame << R"(, "pointer": ")" << kind << R"(", "x": )" << x << R"(, "y": )"
          << y << "}\n";
    };
    s << R"({"screen": [1080, 2340], "seed": 5})"
      << "\n"
      << R"({"frame": 10, "click": "Canvas/UI/MainBtns/btn_startGame"})"
      << "\n"
      << R"({"frame": 30, "click": "Canvas/UI/SelectSkills/SkillsHolder/card_1"})"
      << "\n";
    // Steer to the right and let the pad recentre.
    pointer(130, "down", 540, 330);
    for (int i = 1; i < 16; ++i) pointer(130 + i, "move", 540.0f + 12.0f * i, 330);
    pointer(170, "up", 720, 330);
    // Aim up and to the right, then fire.
    pointer(220, "down", 540, 1300);
    pointer(221, "move", 541, 1300);
    for (int i = 2; i < 40; ++i) pointer(220 + i, "move", 541.0f + 2.0f * i, 1300.0f + 4.0f * i);
    pointer(265, "up", 617, 1452);
    // A tap on the stick switches the guns on, a tap on the pad off again.
    pointer(300, "down", 540, 1300);
    pointer(301, "up", 540, 1300);
    pointer(420, "down", 540, 330);
    pointer(421, "up", 540, 330);
    // Reloaded: a second aim, up and to the left.
    pointer(440, "down", 500, 1200);
    pointer(441, "move", 501, 1200);
    for (int i = 2; i < 30; ++i) pointer(440 + i, "move", 501.0f - 3.0f * i, 1200.0f + 5.0f * i);
    pointer(475, "up", 420, 1345);
    return s.str();
}

const engine::Json* FindObject(const engine::Json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

int LogCount(const engine::Json& dump, const std::string& line) {
    int n = 0;
    for (const auto& l : dump["log"])
        if (l.get<std::string>() == line) ++n;
    return n;
}

class GunsReplay : public ::testing::Test {
protected:
    std::string script = TempPath("play.jsonl");
    std::vector<std::string> files{script};

    // The player has finished the tutorial: its overlay would catch the presses outside its hole.
    std::string settings = TempPath("settings.json");

    void SetUp() override {
        std::ofstream(script) << PlayScript();
        files.push_back(settings);
        Finished();
    }
    // Every run starts from the same stored settings.
    void Finished() { std::ofstream(settings) << R"({"tutor": 5})"; }
    void TearDown() override {
        for (const std::string& f : files) std::remove(f.c_str());
    }
    std::string File(const std::string& name) {
        files.push_back(TempPath(name));
        return files.back();
    }
    std::string Headless(const std::string& input, const std::string& extra = "") {
        Finished();
        return "--headless --settings " + settings + " --input " + input + " --frames " +
               std::to_string(kFrames) + " " + extra;
    }
};

TEST_F(GunsReplay, TheSameScriptGivesTheSameDumpAndThePlayHappened) {
    const std::string a = File("a.json"), b = File("b.json"), every = File("every.jsonl");
    ASSERT_EQ(RunGame(Headless(script, "--dump " + a)), 0);
    ASSERT_EQ(RunGame(Headless(script, "--dump " + b)), 0);
    const std::string da = ReadFile(a);
    ASSERT_FALSE(da.empty());
    EXPECT_EQ(da, ReadFile(b)) << "two replays of one script differ";

    // What the play did, frame by frame: two shells, a burst of the guns, a swerve.
    ASSERT_EQ(RunGame(Headless(script, "--dump " + every + " --dump-every 5")), 0);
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
    ASSERT_EQ(RunGame(Headless(script, "--record " + rec + " --dump " + a)), 0);
    ASSERT_EQ(RunGame(Headless(rec, "--dump " + b)), 0);
    const std::string da = ReadFile(a);
    ASSERT_FALSE(da.empty());
    EXPECT_EQ(da, ReadFile(b));
}

// In the window the frames follow the display, so the windowed run's own dump is not the headless
// one; its recording must replay headless the same way every time, and hold the whole play.
TEST_F(GunsReplay, AWindowedRecordingReplaysHeadless) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (run under xvfb-run to include the window)";
    const std::string rec = File("wrec.jsonl"), a = File("wa.json"), b = File("wb.json");
    // Under the sanitizers, the window's system libraries (X11, the GL driver, audio plug-ins) keep
    // memory in modules they unload, which the leak checker cannot name: the windowed run alone is
    // spared the leak check; every headless run and unit test keeps it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string saved = asan ? asan : "";
    setenv("ASAN_OPTIONS",
           (saved.empty() ? std::string("detect_leaks=0") : saved + ":detect_leaks=0").c_str(), 1);
    const int windowed = RunGame("--screen 1080x2340 --settings " + settings + " --input " + script +
                                 " --record " + rec + " --frames " + std::to_string(kFrames));
    if (asan)
        setenv("ASAN_OPTIONS", saved.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
    ASSERT_EQ(windowed, 0);
    ASSERT_EQ(RunGame(Headless(rec, "--dump " + a)), 0);
    ASSERT_EQ(RunGame(Headless(rec, "--dump " + b)), 0);
    const std::string da = ReadFile(a);
    ASSERT_FALSE(da.empty());
    EXPECT_EQ(da, ReadFile(b));
    const engine::Json last = engine::Json::parse(da);
    EXPECT_EQ(LogCount(last, "INFO 进了"), 3);
    EXPECT_GT(last["state"]["GameController"]["score"].get<int>(), 0);
}

}  // namespace
}  // namespace ironlane
