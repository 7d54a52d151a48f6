// One-shot and looping effects: delays, the ten-source limit, completion with the sound off, stopping.
#include "sound_fixture.h"

using namespace zb;

namespace {
using SoundEffectsTest = SoundFixture;
}

TEST_F(SoundEffectsTest, AOneShotWaitsItsDelayPlaysOnItsOwnSourceAndIsRemovedWhenDone) {
    auto& s = makeSound();
    int done = 0;
    s.SoundPlayCoinsCollecting(1, [&] { ++done; });
    ASSERT_EQ(s.tempAudioSources.size(), 1u);
    // Taken while the one-shot still waits out its delay. The pointer is good only until the
    // one-shot is done, so nothing below reads it after the callback has run.
    AudioSource* source = s.tempAudioSources[0];
    EXPECT_EQ(source->object().parent(), &s.object());
    EXPECT_FLOAT_EQ(source->volume(), 1);
    double started = runUntil([&] { return source->isPlaying(); });
    EXPECT_NEAR(started, 1.0, 0.051);
    EXPECT_EQ(source->clip(), s.collectCoins);
    double ended = runUntil([&] { return done > 0; });
    EXPECT_NEAR(ended, 0.4, 0.11) << "the clip's length";
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(s.tempAudioSources.empty());
    // The list is already empty here, but the child object is counted only after one more frame.
    engine.frame(0.05f);
    EXPECT_EQ(s.object().childCount(), 3) << "music, tune and loop remain";
}

TEST_F(SoundEffectsTest, EveryNamedOneShotPlaysItsClip) {
    auto& s = makeSound();
    struct Case {
        // A call through a member pointer can't use default arguments, so the loop below passes
        // both the delay and the callback.
        void (SoundController::*play)(float, SoundController::CallBack);
        AudioClipPtr SoundController::*clip;
    };
    using C = SoundController;
    const Case cases[] = {
        {&C::SoundPlayBallRack, &C::ballRack},
        {&C::SoundPlayAllCardsShuffel, &C::cardsAllShuffel},
        {&C::SoundPlaySingleCardShuffel, &C::cardSingleShuffel},
        {&C::SoundPlayShowDropCard, &C::cardShowDropNo},
        {&C::SoundPlayJokerPraise, &C::jokerPraise},
        {&C::SoundPlayCountingCoins, &C::countingCoins},
        {&C::SoundPlayWhistel, &C::refreeWhistel},
        {&C::SoundPlayHandClapping, &C::handClapping},
        {&C::SoundPlayCoinsTransfer, &C::coinTransfer},
        {&C::SoundPlayBigWin, &C::coinBigWin},
        {&C::SoundPlayOhhFail, &C::ohhFail},
        {&C::SoundPlayTimeOut, &C::timeticktick},
        {&C::SoundPlayImpact, &C::impact},
        {&C::SoundPlayFailTurn, &C::fail_turn},
        {&C::SoundPlayMatchFound, &C::matchfound},
        {&C::SoundPlayCoinsCollecting, &C::collectCoins},
    };
    int i = 0;
    for (const auto& c : cases) {
        // Every case gets a clip with its own name, so a method that played a neighbour's field
        // would fail the comparison. The increment happens here, so failure messages count from 1:
        // the ballRack case reports 1.
        s.*c.clip = testClip("effect " + std::to_string(i++), 0.2);
        int done = 0;
        (s.*c.play)(0, [&] { ++done; });
        ASSERT_EQ(s.tempAudioSources.size(), 1u) << i;
        EXPECT_EQ(s.tempAudioSources[0]->clip(), s.*c.clip) << i;
        EXPECT_TRUE(s.tempAudioSources[0]->isPlaying()) << i;
        // Waiting for the callback also empties the source list, which the size check of the next
        // case relies on. A time above zero means the callback did not run inside the play call
        // itself.
        EXPECT_GT(runUntil([&] { return done == 1; }), 0) << i;
    }
    // The open-window one-shot plays the base's interface clip.
    s.SoundPlayOpenWindow();
    ASSERT_EQ(s.tempAudioSources.size(), 1u);
    EXPECT_EQ(s.tempAudioSources[0]->clip(), s.openWindow);
}

TEST_F(SoundEffectsTest, TheEleventhConcurrentOneShotPlaysNothingButStillCompletes) {
    auto& s = makeSound();
    // -1 marks a callback that has not run; slot 10 belongs to the eleventh request.
    std::vector<double> doneAt(11, -1);
    double now = 0;
    for (int i = 0; i < 10; ++i)
        s.SoundPlayWhistel(0, [&, i] { doneAt[std::size_t(i)] = now; });
    EXPECT_EQ(s.tempAudioSources.size(), 10u);
    EXPECT_EQ(audio->playingCount(), 10u);
    // The limit is applied at the call, not when the delay ends: the counts below are checked
    // before a single frame has run.
    s.SoundPlayCoinsTransfer(0.2f, [&] { doneAt[10] = now; });
    EXPECT_EQ(s.tempAudioSources.size(), 10u) << "no eleventh source";
    EXPECT_EQ(audio->playingCount(), 10u);
    // 60 frames of 0.05 s make 3 s, well past the last notification at about 1.7 s.
    for (int f = 0; f < 60; ++f) {
        engine.frame(0.05f);
        now += 0.05;
        EXPECT_LE(audio->playingCount(), 10u);
    }
    // Callbacks run inside the frame, before now is advanced, so a time can read one frame early:
    // done in the tenth frame is stored as 0.45, which the 0.051 tolerance accepts.
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(doneAt[std::size_t(i)], 0.5, 0.051) << i;
    // Nothing played, yet the notification keeps the pace of the clip: delay plus length.
    EXPECT_NEAR(doneAt[10], 0.2 + 1.5, 0.11);
    EXPECT_TRUE(s.tempAudioSources.empty());

    // Once sources are free again, one-shots play.
    s.SoundPlayWhistel();
    EXPECT_EQ(s.tempAudioSources.size(), 1u);
    EXPECT_EQ(audio->playingCount(), 1u);
}

TEST_F(SoundEffectsTest, StoredSoundOffSilencesEffectsAndLoopsButNotMusicOrTune) {
    // Stored before the controller is made, so it starts with the sound off rather than being
    // switched off later.
    Prefs::shared().setInt("zb_soundon", 0);
    auto& s = makeSound();
    ASSERT_FALSE(s.SoundOn());
    s.PlayCurrentMusic();
    s.PlayCurrentTune();
    EXPECT_TRUE(s.musicSource->isPlaying());
    EXPECT_TRUE(s.tuneSource->isPlaying());

    // The coin chain of the prize screen: transfer, then big win, then the wipe.
    double now = 0, transferDone = -1, bigWinDone = -1, loopDone = -1, clickDone = -1;
    // The second request is made from inside the first one's callback, so a completion must be
    // able to start another wait.
    s.SoundPlayCoinsTransfer(0, [&] {
        transferDone = now;
        s.SoundPlayBigWin(0, [&] { bigWinDone = now; });
    });
    s.SoundPlayMatchMaking(0.3f, [&] { loopDone = now; });
    s.PlayClip(0, s.buttonClick, [&] { clickDone = now; });
    // With the sound off no source is made even for the wait, unlike a missing clip, whose source
    // exists until its delay ends.
    EXPECT_TRUE(s.tempAudioSources.empty());
    EXPECT_FALSE(s.aSloop->isPlaying());
    for (int f = 0; f < 100; ++f) {
        engine.frame(0.05f);
        now += 0.05;
        EXPECT_EQ(audio->playingCount(), 2u) << "only music and tune";
        EXPECT_FALSE(s.aSloop->isPlaying());
    }
    EXPECT_NEAR(transferDone, 1.5, 0.11);
    // 1.5 s of transfer plus 2 s of big win. The tolerance is wider because each of the two waits
    // can be off by a frame.
    EXPECT_NEAR(bigWinDone, 3.5, 0.16) << "the chain reaches its end with the sound off";
    EXPECT_NEAR(loopDone, 0.3, 0.051) << "a loop that never starts notifies after its delay";
    EXPECT_NEAR(clickDone, 0.1, 0.051);

    s.SetSound(true);
    // A new request is made because the earlier one has already notified and is over.
    s.SoundPlayMatchMaking();
    EXPECT_TRUE(s.aSloop->isPlaying());
}

TEST_F(SoundEffectsTest, AOneShotWithoutAClipCompletesAfterItsDelay) {
    auto& s = makeSound();
    double now = 0, doneAt = -1;
    s.SoundPlayImpact(0.3f, [&] { doneAt = now; }); // no impact clip in this scene
    EXPECT_EQ(s.tempAudioSources.size(), 1u) << "its source exists while it waits";
    for (int f = 0; f < 20; ++f) {
        engine.frame(0.05f);
        now += 0.05;
    }
    // With no clip there is no length to add, so the delay alone sets the time.
    EXPECT_NEAR(doneAt, 0.3, 0.051);
    EXPECT_TRUE(s.tempAudioSources.empty());
    EXPECT_EQ(audio->playingCount(), 0u);
}

TEST_F(SoundEffectsTest, LoopRequestsShareTheLoopSourceAndNotifyWhenItStops) {
    auto& s = makeSound();
    int matchmakingDone = 0, alertDone = 0;
    s.SoundPlayMatchMaking(0, [&] { ++matchmakingDone; });
    EXPECT_TRUE(s.aSloop->isPlaying());
    EXPECT_EQ(s.aSloop->clip(), s.matchmaking);
    run(5);
    EXPECT_TRUE(s.aSloop->isPlaying()) << "loops past the clip's 2 s";
    s.SoundPlayTimingOutAlert(0, [&] { ++alertDone; });
    EXPECT_EQ(s.aSloop->clip(), s.timeticktick) << "the new request replaces the clip";
    EXPECT_EQ(audio->playingCount(), 1u);
    run(1);
    // Both counters only grow, so a zero sum means neither ran: the replaced request isn't
    // notified at the replacement but waits for the source to stop.
    EXPECT_EQ(matchmakingDone + alertDone, 0);
    s.StopLoopClip();
    // The notifications are checked after a frame, not straight after the stop call.
    engine.frame(0.05f);
    EXPECT_EQ(matchmakingDone, 1);
    EXPECT_EQ(alertDone, 1);
    EXPECT_EQ(audio->playingCount(), 0u);
}

TEST_F(SoundEffectsTest, StopAllClipWithoutMusicStopsEverythingElseAtOnce) {
    auto& s = makeSound();
    s.PlayCurrentMusic();
    s.PlayCurrentTune();
    // The exact volume check below needs any fade-in to be over.
    run(1.2);
    int loopDone = 0, oneShotsDone = 0;
    s.SoundPlayMatchMaking(0, [&] { ++loopDone; });
    s.SoundPlayBigWin(0, [&] { ++oneShotsDone; });
    s.SoundPlayCoinsTransfer(0, [&] { ++oneShotsDone; });
    // Music, tune, the loop and two one-shots.
    EXPECT_EQ(audio->playingCount(), 5u);

    s.StopAllClip(false);
    EXPECT_TRUE(s.musicSource->isPlaying());
    EXPECT_FLOAT_EQ(s.musicSource->volume(), 0.1f);
    EXPECT_FALSE(s.tuneSource->isPlaying());
    EXPECT_FALSE(s.aSloop->isPlaying());
    // Checked before any frame runs, so the sources must stop within the call, while their
    // callbacks are checked one frame later.
    EXPECT_EQ(audio->playingCount(), 1u);
    engine.frame(0.05f);
    EXPECT_EQ(loopDone, 1);
    EXPECT_EQ(oneShotsDone, 2);
    EXPECT_TRUE(s.tempAudioSources.empty());
    // Longer than the 1.1 s allowed for the fade-out below, so music that was wrongly fading would
    // have stopped by now.
    run(2);
    EXPECT_TRUE(s.musicSource->isPlaying());

    s.StopAllClip(true);
    EXPECT_TRUE(s.musicSource->isPlaying()) << "the music fades out";
    run(1.1);
    EXPECT_FALSE(s.musicSource->isPlaying());
}
