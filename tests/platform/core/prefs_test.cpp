/*
 * Checks that preferences survive reopening, a killed writer and a damaged file. A test works on a
 * real file in its own temporary directory and opens new Prefs objects on the same path, so what
 * it reads back has been through the disk. Errors are counted by a log sink, which has to be in
 * place before Prefs is constructed, as loading happens there.
 */
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zb;
namespace fs = std::filesystem;

namespace {
struct PrefsTest : ::testing::Test {
    // Process id and test name keep test processes that run at the same time out of each other's
    // files.
    fs::path dir =
        fs::temp_directory_path() / ("zb-prefs-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string file;
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.json").string();
    }
    void TearDown() override { fs::remove_all(dir); }
};
} // namespace

TEST_F(PrefsTest, StoresTypedValuesAcrossReopening) {
    {
        Prefs p(file);
        p.setString("username", "ada");
        p.setInt("zb_soundon", 1);
        p.setFloat("zb_volume", 0.5f);
        p.setInt("gone", 3);
        p.deleteKey("gone");
    }
    Prefs p(file);
    EXPECT_EQ(p.getString("username"), "ada");
    EXPECT_EQ(p.getInt("zb_soundon"), 1);
    EXPECT_FLOAT_EQ(p.getFloat("zb_volume"), 0.5f);
    EXPECT_FALSE(p.hasKey("gone"));
    EXPECT_EQ(p.getInt("username", -1), -1) << "a value of another type gives the fallback";
    p.deleteAll();
    // Opened while p still exists, so deleteAll must have reached the file without waiting for p
    // to end.
    EXPECT_FALSE(Prefs(file).hasKey("username"));
}

TEST_F(PrefsTest, AKilledWriterNeverLeavesHalfAFile) {
    {
        Prefs p(file);
        p.setString("stable", "yes");
    }
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must not leave this loop, or it would go on running the tests as a second process;
    // only the kill ends it. The length changes from write to write, from 1000 characters up.
    if (child == 0) {
        Prefs p(file);
        for (int i = 0;; ++i)
            p.setString("counter", std::string(size_t(1000 + i % 5000), 'x'));
    }
    ::usleep(150 * 1000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    int errors = 0;
    int sink =
        log::addSink([&](log::Level level, std::string_view) { errors += level == log::Level::Error; });
    Prefs p(file);
    log::removeSink(sink);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(p.getString("stable"), "yes");
    EXPECT_TRUE(p.hasKey("counter"));
}

TEST_F(PrefsTest, AnUnreadableFileIsKeptAsideAndReportedOnce) {
    { std::ofstream(file) << "{\"values\": {\"username\": {\"type\": \"str"; }
    int errors = 0;
    log::setQuiet(true);
    int sink =
        log::addSink([&](log::Level level, std::string_view) { errors += level == log::Level::Error; });
    Prefs p(file);
    EXPECT_FALSE(p.hasKey("username"));
    p.setInt("zb_tune", 1);
    // The first opening moved the damaged file away and setInt wrote a new one, so this opening
    // adds no second error.
    Prefs again(file);
    log::removeSink(sink);
    log::setQuiet(false);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(fs::exists(file + ".unreadable"));
    EXPECT_EQ(again.getInt("zb_tune"), 1);
    std::string kept;
    ASSERT_TRUE(paths::readFile(file + ".unreadable", kept));
    EXPECT_NE(kept.find("username"), std::string::npos) << "the old contents are not overwritten";
}
