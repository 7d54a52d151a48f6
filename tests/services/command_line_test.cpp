/*
 * Checks how parseCommandLine turns a list of flags and values into server settings, or refuses
 * it. A usable list gives a result that tests true and holds the settings; a refused one gives a
 * result that tests false and fills the error string. The tests cover a full list and the
 * defaults, a table of lists to refuse, and title data read from a file.
 */
#include "services/playfab/command_line.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace zb::services {
namespace {

TEST(CommandLine, ReadsTheSettings) {
    std::string error;
    auto s = parseCommandLine({"--port", "0", "--db", "/tmp/x.db", "--title-id", "ABC", "--pbkdf2-iterations",
                               "150000", "--statistic", "Highscore=Max", "--sync", "full",
                               "--ticket-lifetime", "60"},
                              error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->port, 0);
    EXPECT_EQ(s->databasePath, "/tmp/x.db");
    EXPECT_EQ(s->titleId, "ABC");
    EXPECT_EQ(s->pbkdf2Iterations, 150000);
    EXPECT_EQ(s->aggregations.at("Highscore"), Aggregation::Max);
    EXPECT_EQ(s->durability, Durability::Full);
    EXPECT_EQ(s->ticketLifetimeSeconds, 60);
    // Only the two required flags, so everything read from this result is a default.
    auto defaults = parseCommandLine({"--db", "d", "--title-id", "T"}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->pbkdf2Iterations, 600000);
    EXPECT_EQ(defaults->durability, Durability::Normal);
}

TEST(CommandLine, RefusesWhatItCannotUse) {
    // 65536 is one past the highest port, and "12ab" begins with a valid number, so a parser that
    // stopped at the letters would accept it.
    const std::vector<std::vector<std::string>> bad = {
        {"--title-id", "T"},                                 // no database
        {"--db", "d"},                                       // no title
        {"--db", "d", "--title-id", "T", "--port", "65536"}, // port out of range
        {"--db", "d", "--title-id", "T", "--port", "12ab"},  // not a number
        {"--db", "d", "--title-id", "T", "--pbkdf2-iterations", "0"},
        {"--db", "d", "--title-id", "T", "--pbkdf2-iterations", "99999"}, // below the minimum
        {"--db", "d", "--title-id", "T", "--statistic", "Highscore=Average"},
        {"--db", "d", "--title-id", "T", "--sync", "off"},
        {"--db", "d", "--title-id", "T", "--frobnicate", "1"},
        {"--db", "d", "--title-id"}, // missing value
        {"--db", "d", "--title-id", "T", "--title-data", "/nonexistent/title.json"},
    };
    for (const auto& args : bad) {
        // Fresh for each row, so a message left by an earlier row cannot satisfy the check below.
        std::string error;
        EXPECT_FALSE(parseCommandLine(args, error)) << args.back();
        EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLine, LoadsTitleData) {
    auto path = std::filesystem::temp_directory_path() / "zembro-title-data-test.json";
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // it is read.
    std::ofstream(path) << R"({"PlayFab":"1","version":"2.0"})";
    std::string error;
    auto s = parseCommandLine({"--db", "d", "--title-id", "T", "--title-data", path.string()}, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->titleData.at("version"), "2.0");
    // Opening the file again empties it first. Now the value is a number instead of a string,
    // which must be refused.
    std::ofstream(path) << R"({"version":2})";
    EXPECT_FALSE(parseCommandLine({"--db", "d", "--title-id", "T", "--title-data", path.string()}, error));
    std::filesystem::remove(path);
}

} // namespace
} // namespace zb::services
