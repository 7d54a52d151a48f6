/*
 * Checks a lock on a folder that lets one copy of a program run and has later copies signal it. A
 * copy calls acquire with the folder and learns whether it is the first, is refused or runs
 * without a guard. A refused copy leaves a request behind, and the callback set on the first runs
 * when that copy is polled, directly or as a system of the engine's frame loop. The holder must
 * stay alive for the lock to last, so the tests control lifetimes with scopes and a forked
 * process.
 */
#include "platform/core/engine.h"
#include "platform/core/single_instance.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zb;
namespace fs = std::filesystem;

namespace {
struct SingleInstanceTest : ::testing::Test {
    // The process id and test name keep tests that run side by side from contending for one lock.
    fs::path dir =
        fs::temp_directory_path() / ("zb-single-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
};
} // namespace

TEST_F(SingleInstanceTest, SecondCopyIsRefusedAndRaisesTheFirst) {
    SingleInstance first;
    int raised = 0;
    first.onRaiseRequest([&] { ++raised; });
    ASSERT_EQ(first.acquire(dir.string()), SingleInstance::Outcome::First);

    SingleInstance second;
    EXPECT_EQ(second.acquire(dir.string()), SingleInstance::Outcome::AlreadyRunning);
    EXPECT_TRUE(second.notifiedRunningCopy());
    first.poll();
    EXPECT_EQ(raised, 1);
    first.poll(); // nothing more waiting
    EXPECT_EQ(raised, 1);
}

// In the game loop the request is served within a fifth of a second, though not looked for every frame.
TEST_F(SingleInstanceTest, TheLoopServesARequestWithinAFifthOfASecond) {
    Engine engine;
    SingleInstance first;
    int raised = 0;
    first.onRaiseRequest([&] { ++raised; });
    ASSERT_EQ(first.acquire(dir.string()), SingleInstance::Outcome::First);
    engine.addSystem(first);
    engine.frame(1.0f / 60); // polled once: nothing yet
    SingleInstance second;
    EXPECT_EQ(second.acquire(dir.string()), SingleInstance::Outcome::AlreadyRunning);
    int frames = 0;
    while (raised == 0 && frames < 60) {
        engine.frame(1.0f / 60);
        ++frames;
    }
    // The loop above also stops at 60 frames, so a request that is not served fails here instead
    // of hanging.
    EXPECT_EQ(raised, 1);
    // At 60 frames a second, 0.2 s is 12 frames; the thirteenth allows for rounding in the summed
    // frame times.
    EXPECT_LE(frames, 13) << "served within 0.2 s of frames";
    // The engine is declared before the system and so outlives it; the system is taken out while
    // both still exist.
    engine.removeSystem(first);
}

TEST_F(SingleInstanceTest, AnotherProcessIsRefusedWhileTheFirstRuns) {
    SingleInstance first;
    ASSERT_EQ(first.acquire(dir.string()), SingleInstance::Outcome::First);
    pid_t child = ::fork();
    if (child == 0) {
        SingleInstance other;
        ::_exit(other.acquire(dir.string()) == SingleInstance::Outcome::AlreadyRunning ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(SingleInstanceTest, LockIsFreedWhenTheFirstEnds) {
    {
        SingleInstance first;
        ASSERT_EQ(first.acquire(dir.string()), SingleInstance::Outcome::First);
    }
    // A socket file left by a copy that crashed must not stop the next start either.
    SingleInstance next;
    EXPECT_EQ(next.acquire(dir.string()), SingleInstance::Outcome::First);
    SingleInstance after;
    EXPECT_EQ(after.acquire(dir.string()), SingleInstance::Outcome::AlreadyRunning);
}

TEST_F(SingleInstanceTest, UnusableFolderRunsUnguarded) {
    SingleInstance copy;
    // /dev/null is not a directory, so no folder can be made below it, whatever rights the test
    // runs with.
    EXPECT_EQ(copy.acquire("/dev/null/zembro"), SingleInstance::Outcome::Unguarded);
}
