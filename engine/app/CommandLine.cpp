/*
 * Turns argument strings into a GameOptions value and prints the help from the same table of
 * options. Parse looks each name up in kOptions, whose row decides whether a value is taken, and a
 * chain of name tests then checks that value and stores it. Rules that tie two options together
 * are tested after the last argument, so the order on the command line does not matter. Failures
 * leave through Bad as an AppError, so a caller never gets half-read options.
 */
#include "engine/app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "engine/app/AppError.h"
#include "engine/app/GameRun.h"

namespace engine {
namespace {

// A row only gets an option recognised and listed; Parse needs a branch for it as well. Without
// one, a switch falls through to the empty-value check and is refused, while an option with a
// value is accepted and dropped.
struct OptionSpec {
    const char* name;
    const char* value;  // nullptr for a switch
    const char* help;
    // Looked at only when `value` is set, since Parse tests for a plain switch first.
    bool valueOptional = false;  // a switch that may take "=VALUE"
};

// The help lists the rows in this order. Names are compared whole, so "--dump" and "--dump-every"
// do not clash.
const OptionSpec kOptions[] = {
    {"--help", nullptr, "print this list and exit"},
    {"--headless", nullptr, "run without a window or sound, at a fixed frame time, as fast as possible"},
    {"--dt", "SECONDS", "frame time of a headless run (default 0.0166667, 1/60 s)"},
    {"--seed", "N", "seed of the random generator (default: the input script's, else the clock)"},
    {"--frames", "N", "stop after N frames"},
    {"--seconds", "S", "stop once S seconds of game time have passed (paused time does not count)"},
    {"--input", "FILE", "replay an input script (JSON Lines: pointer, click, ads, key events)"},
    {"--record", "FILE", "write the input of this run as an input script"},
    {"--dump", "FILE", "write a JSON snapshot of the scene, state, settings and log at the end"},
    {"--dump-every", "N", "with --dump: one snapshot line every N frames, and one at the end"},
    {"--screen", "WxH", "screen size in pixels (headless default 1080x2340)"},
    {"--lang", "cn|en", "language of the game's texts"},
    {"--ads", "ready|never|fail",
     "what the local rewarded-video provider does (default: setting ads_fill, else ready)"},
    {"--assets", "DIR", "assets folder holding scenes/main.json and resources/ (default: the source tree's)"},
    {"--settings", "FILE", "stored settings file (headless default: kept in memory, never written)"},
    {"--screenshot", "FILE", "write a PNG of the last frame"},
    {"--overlay", nullptr, "show the frame-time overlay in the window from the start (F3 toggles it)"},
    {"--autoplay", "[=good|novice]",
     "let the bot play through the touch controls (window: attract mode); plain --autoplay is good", true},
    {"--autoplay-log", "FILE",
     "with --autoplay: write what the bot saw and did, and the game's progress, as JSON Lines"},
    {"--monkey", "N",
     "play N seeded random pointer events (presses, drags, releases anywhere, taps on every button "
     "shown); fails when the screen offers no way out for 30 s; relaunches the game when it quits"},
    {"--stats", "FILE",
     "write a JSON line of resident memory, live scene objects and frame times every --stats-every"},
    {"--stats-every", "SECONDS", "with --stats: seconds of run time between lines (default 60)"},
    {"--dev-pools", "reuse|fresh",
     "developer option: pools hand despawned objects out again, or free them and make new ones "
     "(default: reuse; fresh in the sanitizer build)"},
    {"--dev-immortal", nullptr,
     "developer option: the tank takes its hits but is never destroyed (soak runs at high levels)"},
};

// True only if the whole string is one number in range. from_chars skips no spaces and takes no
// plus sign, so " 5" and "+5" fail, as does an empty string; the pointer test refuses trailing
// text such as "5x". `out` may have been written even when the result is false.
bool ParseInt64(const std::string& s, int64_t& out) {
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

// strtod would skip leading spaces and read nothing from an empty string, so both are refused
// first. The end test catches leftovers as in "1.5s", and isfinite turns down "inf", "nan" and
// numbers too large for a double.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// Being noreturn, it lets Parse go on after a failed test without an else: past each call the
// value is known to be good. A message reads like "--dt: needs a value: SECONDS (see --help)".
[[noreturn]] void Bad(const std::string& option, const std::string& why) {
    throw AppError(option + ": " + why + " (see --help)");
}

}  // namespace

// An option with an optional value gets no space before it, because its text starts with the
// bracket: "--autoplay[=good|novice]".
std::string CommandLine::HelpText(const AppInfo& app) {
    std::string out = "Usage: " + app.name + " [options]\n";
    if (!app.summary.empty()) out += app.summary + "\n";
    out += "\nOptions:\n";
    for (const OptionSpec& o : kOptions) {
        std::string left =
            std::string("  ") + o.name + (o.value ? std::string(o.valueOptional ? "" : " ") + o.value : "");
        // Help texts start at column 24 where the left part is shorter. "  --seed N" has 10
        // characters and gets 14 spaces; "  --ads ready|never|fail" has exactly 24, so it takes
        // the other branch and two spaces keep it apart from its text.
        if (left.size() < 24)
            left.resize(24, ' ');
        else
            left += "  ";
        out += left + o.help + "\n";
    }
    // The frame count comes from the constant that Step tests, so the text follows when it
    // changes.
    out +=
        "\nA headless run without --frames also ends once its input script is used up and the game\n"
        "has stood paused for " +
        std::to_string(GameRun::kPausedFramesToStop) +
        " frames (it would wait for ever).\n"
        "Bad options, unreadable files and malformed scripts exit with code 2.\n";
    return out;
}

// `o` starts as the caller's defaults and options overwrite single fields, so whatever is not
// named keeps its default. An option given twice keeps the last value. --help does not end the
// loop: a bad option after it still throws.
GameOptions CommandLine::Parse(const std::vector<std::string>& args, GameOptions o) {
    bool statsEverySet = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // Only the first '=' splits, so "--input=a=b.txt" names the file "a=b.txt". inlineValue is
        // kept apart from the text because "--input=" has a value that is empty, which must not
        // make the parser take the next argument.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& s : kOptions)
            if (arg == s.name) spec = &s;
        // Both calls throw, so `spec` is not null from here on.
        if (!spec) {
            if (arg.rfind('-', 0) == 0) Bad(arg, "unknown option");
            Bad(arg, "unexpected argument");
        }
        if (!spec->value) {
            if (inlineValue) Bad(arg, "takes no value");
        } else if (spec->valueOptional) {
            // Only "--autoplay=novice": a following word is the next option, not its value.
        } else if (!inlineValue) {
            // The next argument is taken whatever it looks like, so "--seconds -1" reaches the
            // range check and is refused there. The increment keeps the loop from reading the
            // value again as an option.
            if (i + 1 >= args.size()) Bad(arg, std::string("needs a value: ") + spec->value);
            value = args[++i];
        }

        int64_t n = 0;
        double d = 0.0;
        if (arg == "--help") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--dt") {
            if (!ParseDouble(value, d) || d <= 0.0 || d > 1.0)
                Bad(arg, "expected seconds above 0 and at most 1, got \"" + value + "\"");
            o.frameTime = d;
        } else if (arg == "--seed") {
            // Parsed as unsigned, since seeds above the int64_t range are allowed; from_chars
            // takes no minus sign for an unsigned type.
            uint64_t seed = 0;
            auto res = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (res.ec != std::errc() || res.ptr != value.data() + value.size())
                Bad(arg, "expected a whole number from 0 to 18446744073709551615, got \"" + value + "\"");
            o.seed = seed;
        } else if (arg == "--frames") {
            // Zero is accepted: GameRun::finished() is then true before the first step.
            if (!ParseInt64(value, n) || n < 0)
                Bad(arg, "expected a whole number of frames, got \"" + value + "\"");
            o.frames = n;
        } else if (arg == "--seconds") {
            if (!ParseDouble(value, d) || d < 0.0)
                Bad(arg, "expected seconds of game time, got \"" + value + "\"");
            o.seconds = d;
        } else if (arg == "--dev-pools") {
            if (value != "reuse" && value != "fresh")
                Bad(arg, "expected reuse or fresh, got \"" + value + "\"");
            o.poolReuse = value == "reuse";
        } else if (arg == "--overlay") {
            o.overlay = true;
        } else if (arg == "--dev-immortal") {
            o.devImmortal = true;
        } else if (arg == "--monkey") {
            if (!ParseInt64(value, n) || n < 1)
                Bad(arg, "expected a number of events above 0, got \"" + value + "\"");
            o.monkeyEvents = n;
        } else if (arg == "--stats-every") {
            if (!ParseDouble(value, d) || d <= 0.0)
                Bad(arg, "expected seconds above 0, got \"" + value + "\"");
            o.statsEvery = d;
            // statsEvery has a default of 60, so its value cannot tell whether the option was
            // given; the check after the loop needs this flag.
            statsEverySet = true;
        } else if (arg == "--dump-every") {
            // The upper bound keeps the cast to int below from overflowing.
            if (!ParseInt64(value, n) || n < 1 || n > 1000000000)
                Bad(arg, "expected a number of frames above 0, got \"" + value + "\"");
            o.dumpEvery = static_cast<int>(n);
        } else if (arg == "--screen") {
            // Splits at the first 'x': "1080x2340" gives 1080 and 2340, while "1080x2340x2" fails
            // because "2340x2" is no whole number. Width and height are stored together, and
            // GameRun relies on that when it tests the width alone.
            size_t x = value.find('x');
            int64_t w = 0, h = 0;
            if (x == std::string::npos || !ParseInt64(value.substr(0, x), w) ||
                !ParseInt64(value.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384)
                Bad(arg, "expected WIDTHxHEIGHT in pixels, like 1080x2340, got \"" + value + "\"");
            o.screenWidth = static_cast<int>(w);
            o.screenHeight = static_cast<int>(h);
        } else if (arg == "--ads") {
            if (value != "ready" && value != "never" && value != "fail")
                Bad(arg, "expected ready, never or fail, got \"" + value + "\"");
            o.adsFill = value;
        } else if (arg == "--lang") {
            if (value != "cn" && value != "en") Bad(arg, "expected cn or en, got \"" + value + "\"");
            o.lang = value;
        } else if (arg == "--autoplay") {
            // Only the plain form gets the default. "--autoplay=" keeps its empty value and is
            // refused below.
            if (!inlineValue) value = "good";
            if (value != "good" && value != "novice")
                Bad(arg, "expected good or novice, got \"" + value + "\"");
            o.autoplay = value;
        } else if (value.empty()) {
            // The branches after this one store file and folder names, and an empty name there
            // means "not given". A new option that may have an empty value, or is a switch, must
            // be tested before this point.
            Bad(arg, "needs a file or folder name");
        } else if (arg == "--input") {
            o.inputFile = value;
        } else if (arg == "--record") {
            o.recordFile = value;
        } else if (arg == "--dump") {
            o.dumpFile = value;
        } else if (arg == "--assets") {
            o.assetsDir = value;
        } else if (arg == "--settings") {
            o.settingsFile = value;
        } else if (arg == "--screenshot") {
            o.screenshotFile = value;
        } else if (arg == "--autoplay-log") {
            o.autoplayLogFile = value;
        } else if (arg == "--stats") {
            o.statsFile = value;
        }
    }
    // These tests look at the final fields, so values from the caller's defaults count too. A
    // dumpEvery of 0 means not given, as the option itself demands at least 1.
    if (o.dumpEvery > 0 && o.dumpFile.empty()) Bad("--dump-every", "needs --dump FILE");
    if (o.overlay && o.headless) Bad("--overlay", "shows frame times in the window: not with --headless");
    if (!o.autoplayLogFile.empty() && o.autoplay.empty()) Bad("--autoplay-log", "needs --autoplay");
    if (!o.autoplay.empty() && !o.inputFile.empty())
        Bad("--autoplay", "cannot share the pointer with --input (replay a recording without it)");
    if (statsEverySet && o.statsFile.empty()) Bad("--stats-every", "needs --stats FILE");
    // A monkey run repeats from its seed; its relaunches would replay a script again and write a
    // recording no replay could follow.
    if (o.monkeyEvents > 0 && !o.inputFile.empty()) Bad("--monkey", "cannot be combined with --input");
    if (o.monkeyEvents > 0 && !o.recordFile.empty())
        Bad("--monkey", "cannot be combined with --record (the same --seed replays it)");
    if (o.monkeyEvents > 0 && !o.autoplay.empty())
        Bad("--monkey", "cannot share the pointer with --autoplay");
    return o;
}

}  // namespace engine
