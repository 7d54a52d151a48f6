// Command-line options and input scripts: good input is taken, bad input is reported, never acted on.
#include "app/app_options.h"
#include "app/input_script.h"

#include <gtest/gtest.h>

using zb::app::parseInputScript;
using zb::app::parseOptions;

TEST(AppOptionsTest, TakesEveryOptionAndRefusesBadOnes) {
    // All options go in together, which also shows that flags without a value do not swallow the
    // option after them.
    auto o = parseOptions({"--scene", "4.Online", "--size", "1600x900", "--seed", "12", "--run-for", "2.5",
                           "--software", "--no-backend", "--test-mode"});
    // An empty error is the sign of success.
    EXPECT_TRUE(o.error.empty()) << o.error;
    EXPECT_EQ(o.firstScene, "4.Online");
    EXPECT_EQ(o.width, 1600);
    EXPECT_EQ(o.height, 900);
    EXPECT_EQ(o.seed, 12u);
    EXPECT_DOUBLE_EQ(o.runSeconds, 2.5);
    EXPECT_TRUE(o.software && !o.embeddedBackend && o.testMode);

    // Each row is parsed on its own, so one refusal cannot hide another. The rows cover malformed
    // and out-of-range values, options lacking their value, and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "wide"},    {"--size", "100x100"}, {"--size", "99999x720"}, {"--seed", "-3"},
        {"--run-for", "soon"}, {"--scene"},           {"--frobnicate"},        {"--screenshot"}};
    // Rows of one element have no args[1], hence the size check in the message.
    for (const auto& args : bad)
        EXPECT_FALSE(parseOptions(args).error.empty()) << args[0] << (args.size() > 1 ? " " + args[1] : "");
}

TEST(InputScriptTest, ParsesCommandsAndReportsBadLines) {
    // Of the ten script lines, five are good, four are bad and the comment counts as neither.
    std::vector<std::string> errors;
    auto commands = parseInputScript("# a comment\n"
                                     "wait 1.5\n"
                                     "clickw 2.2 -1.6\n"
                                     "key F11\n"
                                     "clicko Tab Widgets\n"
                                     "drag 1 2 3\n"     // too few numbers
                                     "move 1 2 extra\n" // trailing words
                                     "explode 3\n"      // unknown
                                     "screenshot\n"     // no path
                                     "quit\n",
                                     errors);
    // Stops the test on a wrong count, since the indexing below would run past the end.
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0].verb, "wait");
    EXPECT_FLOAT_EQ(commands[0].numbers[0], 1.5f);
    EXPECT_EQ(commands[1].numbers.size(), 2u);
    EXPECT_EQ(commands[2].text, "F11");
    // The argument keeps its inner space, so names of several words work.
    EXPECT_EQ(commands[3].text, "Tab Widgets");
    EXPECT_EQ(commands[4].verb, "quit");
    EXPECT_EQ(errors.size(), 4u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    for (const auto& e : errors)
        EXPECT_EQ(e.rfind("line ", 0), 0u) << e;
}
