/*
 * Follows input scripts from JSON lines to calls on an InputSink. InputScript::Parse turns text
 * into an optional header and a list of events, ScaleTo may then adapt pointer positions to
 * another screen, and ScriptPlayer::Deliver sends the events due in each frame. LogSink stands at
 * the far end and turns each call into a string, so both content and order can be compared. The
 * remaining tests cover writing events back out, refusing malformed lines and reading just the
 * header from a file.
 */
#include "engine/app/InputScript.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ScratchDir.h"
#include "engine/app/AppError.h"
#include "engine/app/InputSink.h"
#include "engine/app/ScriptPlayer.h"

using namespace engine;

namespace {

// Writes down what it is sent, one word a call.
class LogSink : public InputSink {
public:
    // Holds calls of all kinds in the order they arrive. The sink does not empty it, so a test
    // that wants one frame at a time must clear it.
    std::vector<std::string> calls;
    void PointerDown(Vector2 p) override { Add("down", p); }
    void PointerMove(Vector2 p) override { Add("move", p); }
    void PointerUp(Vector2 p) override { Add("up", p); }
    // The result is always true, so no test here shows what happens after a false one.
    bool Click(const std::string& path) override {
        calls.push_back("click " + path);
        return true;
    }
    // Keys are logged by their enum number, which is why the escape key shows up as "key 0" in the
    // delivery test.
    void Key(KeyCode k) override { calls.push_back("key " + std::to_string(static_cast<int>(k))); }
    void Ads(const std::string& s) override { calls.push_back("ads " + s); }

private:
    // The casts drop fractions, so 20.5 is logged as 20. Tests that need exact fractions must
    // compare the event positions instead.
    void Add(const char* what, Vector2 p) {
        calls.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                        std::to_string(static_cast<int>(p.y)));
    }
};

}  // namespace

TEST(InputScriptTest, ReadsTheHeaderAndEveryKindOfEvent) {
    InputScript s = InputScript::Parse(R"({"screen": [540, 1170], "seed": 7}
{"frame": 3, "pointer": "down", "x": 10, "y": 20.5}

{"frame": 3, "pointer": "move", "x": 11, "y": 21}
{"time": 0.5, "click": "Canvas/UI/MainBtns/btn_startGame"}
{"frame": 40, "ads": "never"}
{"frame": 41, "key": "escape"}
)",
                                       "in.jsonl");
    EXPECT_EQ(s.seed, 7u);
    EXPECT_EQ(s.screenWidth, 540);
    EXPECT_EQ(s.screenHeight, 1170);
    // Stops the test here on a wrong count, since the checks below index into the list. The blank
    // line in the script produces no event.
    ASSERT_EQ(s.events.size(), 5u);
    EXPECT_EQ(s.events[0].action, InputEvent::Action::PointerDown);
    EXPECT_EQ(s.events[0].position, Vector2(10, 20.5f));
    EXPECT_EQ(s.events[0].line, 2);
    EXPECT_TRUE(s.events[2].byTime);
    EXPECT_EQ(s.events[2].text, "Canvas/UI/MainBtns/btn_startGame");
    EXPECT_EQ(s.events[3].text, "never");
    // What the recorder writes reads back the same.
    for (const InputEvent& e : s.events) {
        InputScript back = InputScript::Parse(InputScript::EventLine(e).dump(), "line");
        ASSERT_EQ(back.events.size(), 1u);
        EXPECT_EQ(InputScript::EventLine(back.events[0]), InputScript::EventLine(e));
    }
}

TEST(InputScriptTest, MalformedLinesNameTheFileAndLine) {
    // The brackets are balanced, so depth is the only thing wrong with this line.
    const std::string deep =
        "{\"frame\": 1, \"key\": " + std::string(1000, '[') + std::string(1000, ']') + "}";
    // The path alone is as long as a whole line may be, so the JSON around it takes the line over
    // the limit.
    const std::string tooLong =
        "{\"frame\": 1, \"click\": \"" + std::string(InputScript::kMaxLineBytes, 'a') + "\"}";
    const std::pair<std::string, std::string> cases[] = {
        {"{\"frame\": 1, \"pointer\": \"down\", \"x\": 1", "s.jsonl: line 1: malformed JSON"},
        {"[1]", "s.jsonl: line 1: expected a JSON object"},
        {"{\"pointer\": \"down\", \"x\": 1, \"y\": 1}",
         "line 1: an event needs either \"frame\" or \"time\""},
        {"{\"frame\": 1, \"time\": 1, \"key\": \"escape\"}", "either \"frame\" or \"time\""},
        {"{\"frame\": -1, \"key\": \"escape\"}", "\"frame\" must be a whole number"},
        {"{\"frame\": 1.5, \"key\": \"escape\"}", "\"frame\" must be a whole number"},
        {"{\"time\": \"soon\", \"key\": \"escape\"}", "\"time\" must be seconds"},
        {"{\"frame\": 1}", "needs one of"},
        {"{\"frame\": 1, \"key\": \"escape\", \"ads\": \"ready\"}", "one action a line"},
        {"{\"frame\": 1, \"pointer\": \"press\", \"x\": 1, \"y\": 1}", "\"pointer\" must be"},
        {"{\"frame\": 1, \"pointer\": \"down\", \"x\": 1}", "needs \"x\" and \"y\""},
        {"{\"frame\": 1, \"pointer\": \"down\", \"x\": 1, \"y\": 1, \"z\": 0}", "unknown key \"z\""},
        {"{\"frame\": 1, \"click\": \"\"}", "needs the scene path"},
        {"{\"frame\": 1, \"ads\": \"maybe\"}", "\"ads\" must be"},
        {"{\"frame\": 1, \"key\": \"f1\"}", "\"key\" must be"},
        {"{\"frame\": 1, \"key\": 27}", "\"key\" must be a string"},
        {"{\"frame\": 5, \"key\": \"escape\"}\n{\"frame\": 4, \"key\": \"escape\"}",
         "line 2: frames must not go back"},
        {"{\"frame\": 5, \"key\": \"escape\"}\n{\"seed\": 3}",
         "line 2: the screen and seed line must come first"},
        {"{\"seed\": -3}", "\"seed\" must be a whole number"},
        {"{\"screen\": [1080]}", "\"screen\" must be [width, height]"},
        {"{\"seed\": 3, \"speed\": 2}", "unknown key \"speed\" in the header"},
        // Hostile lines: a number no double holds, nesting meant to overflow the stack, a line
        // with no end in sight.
        {"{\"frame\": 1e400, \"key\": \"escape\"}", "line 1: malformed JSON: number overflow"},
        {"{\"frame\": 1, \"key\": \"escape\"}\n{\"time\": -1e400, \"key\": \"escape\"}",
         "line 2: malformed JSON: number overflow"},
        {"\n" + deep, "line 2: nested deeper than 256 levels"},
        {tooLong, "line 1: longer than 65536 bytes"},
    };
    for (const auto& [text, message] : cases) {
        // Cut to 80 characters so that the very long rows do not flood a failure report.
        SCOPED_TRACE(text.substr(0, 80));
        try {
            InputScript::Parse(text, "s.jsonl");
            ADD_FAILURE() << "accepted";
        } catch (const AppError& e) {
            std::string what = e.what();
            // Rows give just the telling part of the message, so it may stand anywhere. The check
            // after this one requires the file name and line prefix for every row.
            EXPECT_NE(what.find(message), std::string::npos) << what;
            EXPECT_EQ(what.rfind("s.jsonl: line ", 0), 0u) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
}

TEST(InputScriptTest, EventsAreDeliveredAtTheirFrameOrTimeInFileOrder) {
    InputScript s = InputScript::Parse(R"({"frame": 0, "pointer": "down", "x": 1, "y": 1}
{"time": 0.0, "ads": "fail"}
{"frame": 2, "pointer": "move", "x": 2, "y": 2}
{"time": 0.05, "pointer": "up", "x": 3, "y": 3}
{"frame": 4, "key": "escape"}
{"time": 0.05, "click": "A/B"}
)",
                                       "s");
    ScriptPlayer player(std::move(s));
    LogSink sink;
    std::vector<std::vector<std::string>> perFrame;
    const double dt = 0.02;
    for (int frame = 1; frame <= 5; ++frame) {
        sink.calls.clear();
        // Frames count from 1 and the time passed is when the frame starts, so frame 1 starts at
        // 0. An event marked frame 0 is already due by then and goes out in this first call.
        player.Deliver(frame, (frame - 1) * dt, sink);
        perFrame.push_back(sink.calls);
    }
    EXPECT_EQ(perFrame[0], (std::vector<std::string>{"down 1,1", "ads fail"}));
    EXPECT_EQ(perFrame[1], (std::vector<std::string>{"move 2,2"}));
    // Frame 3 starts at 0.04, just short of the 0.05 events, and no event names that frame, so
    // nothing is sent.
    EXPECT_EQ(perFrame[2], (std::vector<std::string>{}));
    // 0.05 s: the first frame that starts at or after it is frame 4 (it starts at 0.06).
    EXPECT_EQ(perFrame[3], (std::vector<std::string>{"up 3,3", "key 0", "click A/B"}));
    EXPECT_TRUE(player.finished());
}

namespace {

TEST(InputScriptTest, PointerEventsScaleFromTheScriptsScreenToAnother) {
    // Recorded on the phone's 1080 x 2340, replayed in the 540 x 1170 window.
    InputScript s = InputScript::Parse(
        "{\"screen\": [1080, 2340]}\n"
        "{\"frame\": 1, \"pointer\": \"down\", \"x\": 1000, \"y\": 2000}\n"
        "{\"frame\": 2, \"pointer\": \"move\", \"x\": 540, \"y\": 1170}\n"
        "{\"frame\": 3, \"pointer\": \"up\", \"x\": 0, \"y\": 10}\n"
        "{\"frame\": 4, \"click\": \"Canvas/UI/MainBtns/btn_startGame\"}\n",
        "s.jsonl");
    // Both axes halve here, 540/1080 and 1170/2340, so x 1000 becomes 500 and y 2000 becomes 1000.
    // Scaling comes before the player is built, so the player gets the new positions.
    s.ScaleTo(540, 1170);
    LogSink sink;
    ScriptPlayer player(s);
    for (int f = 1; f <= 4; ++f) player.Deliver(f, 0.0, sink);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"down 500,1000", "move 270,585", "up 0,5",
                                                    "click Canvas/UI/MainBtns/btn_startGame"}));
    // The stored screen size changes along with the positions, so the two still describe the same
    // screen.
    EXPECT_EQ(*s.screenWidth, 540);

    // No screen header: the positions are already the screen's.
    InputScript bare =
        InputScript::Parse("{\"frame\": 1, \"pointer\": \"down\", \"x\": 1000, \"y\": 2000}\n", "b");
    bare.ScaleTo(540, 1170);
    // Stays at 1000 even though that lies outside the 540 wide target.
    EXPECT_FLOAT_EQ(bare.events[0].position.x, 1000.0f);
}

TEST(InputScriptTest, LoadHeaderReadsOnlyTheFirstLineThatIsNotBlank) {
    testsupport::ScratchDir dir;
    const std::string path = (dir / "s.jsonl").string();
    {
        // The inner block closes the stream, so the text is on disk before LoadHeader opens the
        // file.
        std::ofstream out(path);
        // The last line is not JSON, so a successful load shows that reading stopped before it.
        out << "\n  \n{\"screen\": [1080, 2340], \"seed\": 3}\n{\"frame\": 1, \"key\": \"escape\"}\nnot "
               "json\n";
    }
    InputScript h = InputScript::LoadHeader(path);
    EXPECT_EQ(*h.screenWidth, 1080);
    EXPECT_EQ(*h.screenHeight, 2340);
    EXPECT_EQ(*h.seed, 3u);
    // The file does hold an event after the header, but LoadHeader leaves it out.
    EXPECT_TRUE(h.events.empty());
    {
        std::ofstream out(path);
        out << "{\"screen\": [0, 2340]}\n";
    }
    // A width of 0 is refused, and the missing file below ends in the same exception type, so
    // callers can handle both in one place.
    EXPECT_THROW(InputScript::LoadHeader(path), AppError);
    EXPECT_THROW(InputScript::LoadHeader((dir / "missing.jsonl").string()), AppError);
}

}  // namespace
