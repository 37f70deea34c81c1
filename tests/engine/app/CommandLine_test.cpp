/*
 * Feeds argument lists to CommandLine::Parse and checks either the GameOptions that come back or
 * the AppError that is thrown. The lists hold options only, with no program name in front.
 * Accepted input is compared field by field, and refused input by the start of its one-line
 * message. The help text is built separately by HelpText from an AppInfo, so its tests parse
 * nothing. No state passes from one call to the next.
 */
#include "engine/app/CommandLine.h"

#include <gtest/gtest.h>

#include "engine/app/AppError.h"

using namespace engine;

// Mixes the two spellings, "--name value" and "--name=value", in one list. Options that may not be
// combined with these, such as --monkey with --input, are parsed in calls of their own.
TEST(CommandLineTest, ReadsEveryOption) {
    GameOptions o = CommandLine::Parse({"--headless",
                                        "--dt",
                                        "0.02",
                                        "--seed=18446744073709551615",
                                        "--frames",
                                        "10",
                                        "--seconds",
                                        "2.5",
                                        "--input",
                                        "in.jsonl",
                                        "--record=rec.jsonl",
                                        "--dump",
                                        "d.json",
                                        "--dump-every",
                                        "5",
                                        "--screen",
                                        "540x1170",
                                        "--lang",
                                        "en",
                                        "--assets",
                                        "/opt/ironlane",
                                        "--settings",
                                        "s.json",
                                        "--screenshot",
                                        "a.png",
                                        "--stats",
                                        "st.jsonl",
                                        "--stats-every=30",
                                        "--dev-pools",
                                        "fresh",
                                        "--dev-immortal"});
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.frameTime, 0.02);
    // This is 2^64 - 1, the largest unsigned 64-bit value. Reading the seed through a signed
    // integer or a double would not keep it exact.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.frames, 10);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.inputFile, "in.jsonl");
    EXPECT_EQ(o.recordFile, "rec.jsonl");
    EXPECT_EQ(o.dumpFile, "d.json");
    EXPECT_EQ(o.dumpEvery, 5);
    EXPECT_EQ(o.screenWidth, 540);
    EXPECT_EQ(o.screenHeight, 1170);
    EXPECT_EQ(o.lang, "en");
    EXPECT_EQ(o.assetsDir, "/opt/ironlane");
    EXPECT_EQ(o.settingsFile, "s.json");
    EXPECT_EQ(o.screenshotFile, "a.png");
    EXPECT_EQ(o.statsFile, "st.jsonl");
    EXPECT_DOUBLE_EQ(o.statsEvery, 30.0);
    EXPECT_EQ(o.poolReuse, false);
    EXPECT_TRUE(o.devImmortal);
    // Needs its own call because the list above has --input and --record, and --monkey is refused
    // with either.
    EXPECT_EQ(CommandLine::Parse({"--monkey", "100000"}).monkeyEvents, 100000);
    // Defaults stay when nothing is said.
    GameOptions d = CommandLine::Parse({});
    EXPECT_FALSE(d.headless);
    EXPECT_DOUBLE_EQ(d.frameTime, 1.0 / 60.0);
    EXPECT_FALSE(d.seed);
    EXPECT_FALSE(d.screenWidth);
    EXPECT_EQ(d.monkeyEvents, 0);
    EXPECT_FALSE(d.poolReuse);
    EXPECT_FALSE(d.devImmortal);
    EXPECT_FALSE(d.overlay);
    // Parsed without --headless, which --overlay refuses, and read through hostSettings() to show
    // that the flag is carried over into those settings.
    EXPECT_TRUE(CommandLine::Parse({"--overlay"}).hostSettings().overlay);
}

TEST(CommandLineTest, BadOptionsSayWhatIsWrongOnOneLine) {
    // A bad value is reported before a missing partner: "--stats-every 0" complains about the
    // range, while "--stats-every 5" gets as far as needing --stats. A dash does not stop a word
    // from being a value, so "--seed -1" is a bad number and not a missing one. "0x100" is width 0
    // and height 100, not a hexadecimal number. The "nan" row matters because NaN compares false
    // with everything, so a plain "at or below zero" test would let it through.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--fast"}, "--fast: unknown option"},
        {{"-h"}, "-h: unknown option"},
        {{"play"}, "play: unexpected argument"},
        {{"--seed"}, "--seed: needs a value"},
        {{"--seed", "-1"}, "--seed: expected a whole number"},
        {{"--seed", "7x"}, "--seed: expected a whole number"},
        {{"--frames", "1.5"}, "--frames: expected a whole number"},
        {{"--dt", "0"}, "--dt: expected seconds"},
        {{"--dt", "nan"}, "--dt: expected seconds"},
        {{"--seconds", "-2"}, "--seconds: expected seconds"},
        {{"--screen", "1080"}, "--screen: expected WIDTHxHEIGHT"},
        {{"--screen", "0x100"}, "--screen: expected WIDTHxHEIGHT"},
        {{"--lang", "fr"}, "--lang: expected cn or en"},
        {{"--headless=yes"}, "--headless: takes no value"},
        {{"--dump", ""}, "--dump: needs a file"},
        {{"--dump-every", "10"}, "--dump-every: needs --dump FILE"},
        {{"--monkey", "0"}, "--monkey: expected a number of events above 0"},
        {{"--monkey", "10", "--input", "in.jsonl"}, "--monkey: cannot be combined with --input"},
        {{"--monkey", "10", "--record", "r.jsonl"}, "--monkey: cannot be combined with --record"},
        {{"--stats-every", "0"}, "--stats-every: expected seconds above 0"},
        {{"--stats-every", "5"}, "--stats-every: needs --stats FILE"},
        {{"--dev-pools", "sometimes"}, "--dev-pools: expected reuse or fresh"},
        {{"--overlay", "--headless"}, "--overlay: shows frame times in the window"},
        {{"--autoplay=expert"}, "--autoplay: expected good or novice"},
        {{"--autoplay-log", "a.jsonl"}, "--autoplay-log: needs --autoplay"},
        {{"--autoplay", "--input", "in.jsonl"}, "--autoplay: cannot share the pointer with --input"},
        {{"--monkey", "10", "--autoplay"}, "--monkey: cannot share the pointer with --autoplay"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args.front());
        try {
            CommandLine::Parse(args);
            // Reached only when Parse returns normally. The failure is recorded and the loop goes
            // on to the next row.
            ADD_FAILURE() << "accepted";
        } catch (const AppError& e) {
            std::string what = e.what();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test and the message may go on with more detail.
            EXPECT_EQ(what.rfind(message, 0), 0u) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos);
        }
    }
}

// The level is optional, so it has to be joined to the option with "=". Otherwise the parser could
// not tell a level from the argument that follows.
TEST(CommandLineTest, AutoplayTakesALevelOnlyAfterAnEqualsSign) {
    EXPECT_EQ(CommandLine::Parse({"--autoplay"}).autoplay, "good");
    EXPECT_EQ(CommandLine::Parse({"--autoplay=novice"}).autoplay, "novice");
    // A word after plain --autoplay is the next option, not its level.
    GameOptions o = CommandLine::Parse({"--autoplay", "--headless", "--autoplay-log", "p.jsonl"});
    EXPECT_EQ(o.autoplay, "good");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.autoplayLogFile, "p.jsonl");
    // An empty level means autoplay was not asked for.
    EXPECT_TRUE(CommandLine::Parse({}).autoplay.empty());
    // The help shows the bracketed level right after the name, with no space between, so the
    // search in the next test would not find this entry.
    EXPECT_NE(CommandLine::HelpText(AppInfo{"tankgame", "Tank Game", "A tank game."})
                  .find("  --autoplay[=good|novice]"),
              std::string::npos);
}

TEST(CommandLineTest, HelpListsEveryOption) {
    std::string help = CommandLine::HelpText(AppInfo{"tankgame", "Tank Game", "A tank game."});
    EXPECT_EQ(help.rfind("Usage: tankgame [options]\nA tank game.\n", 0), 0u) << help;
    // The spaces around each name make it match a whole entry. Without the trailing one, "--dump"
    // would be found inside "--dump-every" and "--stats" inside "--stats-every".
    for (const char* name :
         {"--help",        "--headless",  "--dt",          "--seed",         "--frames", "--seconds",
          "--input",       "--record",    "--dump",        "--dump-every",   "--screen", "--lang",
          "--assets",      "--settings",  "--screenshot",  "--autoplay-log", "--monkey", "--stats",
          "--stats-every", "--dev-pools", "--dev-immortal"})
        EXPECT_NE(help.find(std::string("  ") + name + " "), std::string::npos) << name;
}
