/*
 * Drives the player through the numbered calls a page would make and reads back its state, its
 * rate and the current item. Each test writes songs and playlists, makes one playlist current with
 * Choose, which does not start it, and then sends transport commands. The states appear as
 * numbers: 1 stopped, 2 paused, 3 playing, 4 and 5 scanning forward and back, 10 ready. Playback
 * moves on while the event loop is pumped, so most states are waited for instead of being read at
 * once.
 */
#include <sys/stat.h>

#include "PlayerTestBase.h"
#include "TestFrame.h"
#include "automation/HostedControl.h"
#include "targets/player/PlayerView.h"

namespace {

class PlaybackTest : public PlayerTestBase {};

// The transport through the page's calls, step by step: the state each
// step leads to, the rate, and the item it plays.
TEST_F(PlaybackTest, TransportStepsLeadToTheirPlayStates) {
    // Long enough that no item ends during the steps.
    music.AddSong({"long1.wav", "Long One", "Band", 20000});
    music.AddSong({"long2.wav", "Long Two", "Band", 20000});
    music.AddM3u("Long.m3u", {"long1.wav", "long2.wav"});
    Choose("Long");
    // Each step starts from where the one before left the player, so the rows cannot be reordered
    // or dropped singly. Next at the last item changes nothing, and a pause during a scan sets the
    // rate back to 1.
    const struct {
        const char* step;
        int dispid;
        int state;
        double rate;
        const char* item;
    } steps[] = {
        {"play", kPlay, 3, 1.0, "Long One - Band"},
        {"pause", kPause, 2, 1.0, "Long One - Band"},
        {"play after pause", kPlay, 3, 1.0, "Long One - Band"},
        {"fast forward", kFastForward, 4, 5.0, "Long One - Band"},
        {"play after fast forward", kPlay, 3, 1.0, "Long One - Band"},
        {"fast reverse", kFastReverse, 5, -5.0, "Long One - Band"},
        {"play after fast reverse", kPlay, 3, 1.0, "Long One - Band"},
        {"next", kNext, 3, 1.0, "Long Two - Band"},
        {"next at the last item", kNext, 3, 1.0, "Long Two - Band"},
        {"previous", kPrevious, 3, 1.0, "Long One - Band"},
        {"fast forward again", kFastForward, 4, 5.0, "Long One - Band"},
        {"pause while scanning", kPause, 2, 1.0, "Long One - Band"},
        {"stop", kStop, 1, 1.0, "Long One - Band"},
        {"play after stop", kPlay, 3, 1.0, "Long One - Band"},
    };
    for (const auto& s : steps) {
        Control(s.dispid);
        EXPECT_TRUE(WaitForState(s.state)) << s.step << ": state " << PlayState();
        // Exact comparison is fine here: 1, 5 and -5 have exact floating-point values.
        EXPECT_EQ(Get(Settings(), kRate).AsReal(), s.rate) << s.step;
        EXPECT_EQ(CurrentItem(), s.item) << s.step;
    }
}

TEST_F(PlaybackTest, AtTheEndOfAnItemTheNextPlaysAndTheLastStops) {
    Choose("Evening");
    Control(kPlay);
    std::vector<std::string> heard;
    ASSERT_TRUE(PumpUntil([&] {
        const std::string item = CurrentItem();
        // The condition is polled many times during one song, so an item is noted only while
        // playing and only when it differs from the last one noted. The wait ends when the state
        // is 1, after the last item.
        if (PlayState() == 3 && (heard.empty() || heard.back() != item)) {
            heard.push_back(item);
        }
        return PlayState() == 1;
    }));
    EXPECT_EQ(heard, (std::vector<std::string>{"First Song - Artist A", "Second Song - Artist B",
                                               "third"}));
}

TEST_F(PlaybackTest, FastReverseAtTheStartReturnsToNormalPlayback) {
    music.AddSong({"long.wav", "Long", "Band", 20000});
    music.AddM3u("Long.m3u", {"long.wav"});
    Choose("Long");
    Control(kPlay);
    ASSERT_TRUE(WaitForState(3));
    Control(kFastReverse);
    // Read at once and not waited for: so close to the start the scan back may be over soon, and
    // state 5 with it.
    EXPECT_EQ(PlayState(), 5);
    EXPECT_TRUE(WaitForState(3)) << "still scanning back at position 0";
    EXPECT_EQ(Get(Settings(), kRate).AsReal(), 1.0);
}

// Entries that cannot be played are skipped at play time, each kind of
// fault in turn; the player goes on with the first one that plays, and
// stops when none does.
TEST_F(PlaybackTest, WhatCannotBePlayedIsSkipped) {
    music.AddFile("damaged.wav", "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0garbage-not-a-format");
    music.AddFile("noise.mp3", std::string(2048, '\x5A'));
    std::filesystem::create_directories(music.File("folder.wav"));
    ASSERT_EQ(::mkfifo(music.File("pipe.wav").c_str(), 0600), 0);
    // A missing file, a folder and a pipe are each named as the reason. Files with unusable
    // contents are only said not to play. The notes are searched for inside the view's text, so
    // more may stand around them.
    const struct {
        const char* bad;
        const char* note;
    } cases[] = {
        {"missing.wav", "Skipped \"missing\": the file does not exist"},
        {"folder.wav", "Skipped \"folder\": it is a folder, not a file"},
        {"pipe.wav", "Skipped \"pipe\": it is a named pipe (FIFO), not a file"},
        {"damaged.wav", "Could not play \"damaged\""},
        {"noise.mp3", "Could not play \"noise\""},
    };
    for (const auto& c : cases) {
        music.AddM3u("Bad.m3u", {c.bad, "second.wav"});
        music.AddM3u("OnlyBad.m3u", {c.bad});
        // A fresh control reads the playlists as they are now.
        program.reset();
        // Declared before the control, the frame and the view, so it is destroyed after them at
        // the end of each round.
        auto fresh = std::make_unique<player::PlayerProgram>(desktop, music.Path(), drives, output);
        DispatchRef control = fresh->CreateControl();
        const auto choose = [&](const char* name) {
            // Switched off first; otherwise making the playlist current would start it before the
            // explicit play below.
            Put(GetRef(control, kSettings), kAutoStart, false);
            // The lookup by name gives a collection, even for a single match, so its first element
            // is what becomes current.
            const DispatchRef found =
                Call(GetRef(control, kPlaylistCollection), kGetByName, {name}).AsDispatch();
            Put(control, kCurrentPlaylist, Call(found, kArrayItem, {0}));
            Call(GetRef(control, kControls), kPlay);
        };
        const auto state = [&] { return Get(control, kPlayState).AsInt(); };
        const auto name = [&] { return Get(GetRef(control, kCurrentMedia), kMediaName).AsText(); };

        choose("Bad");
        // State and name must hold in the same look, so that playing under the bad entry's name
        // does not pass.
        EXPECT_TRUE(PumpUntil([&] { return state() == 3 && name() == "Second Song"; }))
            << c.bad << ": state " << state() << " at " << name();

        choose("OnlyBad");
        EXPECT_TRUE(PumpUntil([&] { return state() == 1; })) << c.bad << ": state " << state();

        // The view says why.
        TestFrame frame(desktop);
        // The view is made only after the entry has failed, so its text must come from what the
        // control has kept, not from anything the view saw happen.
        auto view = dynamic_cast<automation::HostedControl&>(*control).CreateView(frame, 1014,
                                                                                  {0, 0, 200, 100});
        const std::string shown = dynamic_cast<player::PlayerView&>(*view).Text();
        EXPECT_NE(shown.find(c.note), std::string::npos) << c.bad << ": " << shown;
    }
}

// Next and previous step over entries that cannot play, each in its own
// direction, and leave the player where it was when nothing is left.
TEST_F(PlaybackTest, NextAndPreviousStepOverWhatCannotPlay) {
    music.AddSong({"long1.wav", "Long One", "Band", 20000});
    music.AddSong({"long2.wav", "Long Two", "Band", 20000});
    // Next has to go from the first entry to the fourth over the two missing ones, and previous
    // has to come back the same way.
    music.AddM3u("Gaps.m3u", {"long1.wav", "gone.wav", "gone-too.wav", "long2.wav"});
    Choose("Gaps");
    Control(kPlay);
    ASSERT_TRUE(WaitForState(3));
    Control(kNext);
    EXPECT_TRUE(WaitForState(3));
    EXPECT_EQ(CurrentItem(), "Long Two - Band");
    Control(kPrevious);
    EXPECT_TRUE(WaitForState(3));
    EXPECT_EQ(CurrentItem(), "Long One - Band");
}

TEST_F(PlaybackTest, TenThousandEntriesThatCannotPlayAreWalkedPast) {
    // The only playable entry comes after 10 000 missing ones, so a single play has to pass them
    // all before the wait for state 3 runs out.
    std::vector<std::string> lines(10000, "missing.wav");
    lines.push_back("second.wav");
    music.AddM3u("Huge.m3u", lines);
    Choose("Huge");
    Control(kPlay);
    EXPECT_TRUE(WaitForState(3));
    EXPECT_EQ(CurrentItem(), "Second Song - Artist B");
    // Available goes by position alone: previous is offered here although no earlier entry can
    // play.
    EXPECT_TRUE(Available("previous"));
    EXPECT_FALSE(Available("next"));
}

TEST_F(PlaybackTest, VolumeStaysWithinZeroToHundred) {
    EXPECT_EQ(Get(Settings(), kVolume).AsInt(), 50);
    const struct {
        int put;
        int kept;
    } cases[] = {{103, 100}, {100, 100}, {-5, 0}, {0, 0}, {42, 42}, {2147483647, 100}};
    // Values outside the range are moved to its nearer end, not refused: 103 becomes 100 and -5
    // becomes 0. The largest int checks that the bound holds at the extreme too.
    for (const auto& c : cases) {
        Put(Settings(), kVolume, c.put);
        EXPECT_EQ(Get(Settings(), kVolume).AsInt(), c.kept) << c.put;
    }
    EXPECT_TRUE(Get(Settings(), kVolumeAvailable, {"Volume"}).AsBool());
    EXPECT_FALSE(Get(Settings(), kVolumeAvailable, {"Balance"}).AsBool());
}

// What isAvailable answers in each situation, for the seven operations the
// page asks about: play, stop, pause, previous, next, fastForward,
// fastReverse.
TEST_F(PlaybackTest, IsAvailableAnswersFromTheStateAndThePosition) {
    music.AddSong({"long1.wav", "Long One", "Band", 20000});
    music.AddSong({"long2.wav", "Long Two", "Band", 20000});
    music.AddSong({"long3.wav", "Long Three", "Band", 20000});
    music.AddM3u("Long.m3u", {"long1.wav", "long2.wav", "long3.wav"});
    const char* operations[] = {"play", "stop",        "pause",      "previous",
                                "next", "fastForward", "fastReverse"};
    // The situations build on each other: reach starts from the state the row before left, so
    // their order matters. The letters follow the order of operations above; "ynnnynn" offers only
    // play and next, for a player that is ready at its first item.
    const struct {
        const char* situation;
        std::function<void()> reach;
        const char* answers;  // one letter per operation: y or n
    } cases[] = {
        {"no playlist", [] {}, "nnnnnnn"},
        {"empty playlist", [&] { Choose("Empty"); }, "nnnnnnn"},
        {"ready at the first item", [&] { Choose("Long"); }, "ynnnynn"},
        {"playing the first item",
         [&] {
             Control(kPlay);
             WaitForState(3);
         },
         "nyynyyy"},
        {"playing the middle item",
         [&] {
             Control(kNext);
             WaitForState(3);
         },
         "nyyyyyy"},
        {"scanning forward", [&] { Control(kFastForward); }, "yyyyyyy"},
        {"paused in the middle", [&] { Control(kPause); }, "yynyynn"},
        {"playing the last item",
         [&] {
             Control(kNext);
             WaitForState(3);
         },
         "nyyynyy"},
        {"stopped at the last item", [&] { Control(kStop); }, "ynnynnn"},
    };
    for (const auto& c : cases) {
        c.reach();
        // The bound is the number of operations, which is also the length of each answers string.
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(Available(operations[i]), c.answers[i] == 'y')
                << c.situation << ": " << operations[i] << " (state " << PlayState() << ")";
        }
    }
    EXPECT_FALSE(Available("rewind")) << "no such operation";
}

TEST_F(PlaybackTest, MakingAPlaylistCurrentStartsItOnlyWithAutomaticStart) {
    // Automatic start is on by default, so making Morning current is enough to play it, without a
    // play call.
    EXPECT_TRUE(Get(Settings(), kAutoStart).AsBool());
    const DispatchRef found =
        Call(GetRef(Player(), kPlaylistCollection), kGetByName, {"Morning"}).AsDispatch();
    Put(Player(), kCurrentPlaylist, Call(found, kArrayItem, {0}));
    EXPECT_TRUE(WaitForState(3));
    Choose("Evening");
    // Morning was playing until now. The new playlist replaces it and waits in the ready state
    // instead of playing on.
    EXPECT_EQ(PlayState(), 10);
}

}  // namespace
