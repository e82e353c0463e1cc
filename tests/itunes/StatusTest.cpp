#include <gtest/gtest.h>

#include "itunes/ITunesPageFixture.h"
#include "link/Frame.h"
#include "resources/ResourceIds.h"
#include "support/ResidentMemory.h"

using Texts = std::vector<std::string>;
using Words = std::vector<std::uint32_t>;

namespace {

// Bits of the status word that come from the jukebox while it plays: list,
// Close, Pause, |<<, >>|, >>, <<, + and -.
constexpr std::uint32_t kPlayingFirst =
    0x001 | 0x004 | 0x008 | 0x040 | 0x080 | 0x100 | 0x600 | 0x020;

}  // namespace

class StatusTest : public ITunesPageFixture {};

TEST_F(StatusTest, TheStatesAsTheHandheldSeesThem) {
    program.RefuseToStart(true);
    Open();
    EXPECT_EQ(page->GetStatusWord(), 0u);
    EXPECT_EQ(page->GetStatusText(), "No connection");
    EXPECT_EQ(owner.host.messageBoxes.size(), 0u) << "no jukebox is no error";

    program.RefuseToStart(false);
    ITunesPageFixture::Open();  // a page of its own that reaches the jukebox
    EXPECT_EQ(page->GetStatusWord(), 0x001u);
    EXPECT_EQ(page->GetStatusText(), "No playlist selected");

    Choose("Evening");
    page->RefreshStatus();
    EXPECT_EQ(page->GetStatusText(), "Ready");
    // Together 0x663: compared with playing, Start (0x002) is set, while Close, Pause, 0x080 and
    // 0x100 are clear.
    EXPECT_EQ(page->GetStatusWord(), 0x001u | 0x002u | 0x020u | 0x040u | 0x600u);
    EXPECT_EQ(StatusLine(), "Ready");
}

TEST_F(StatusTest, TheCurrentTrackIsTitleDashArtistOrTheTitleAlone) {
    struct Case {
        const char* name;
        const char* playlist;
        int nexts;  // >>| presses after Start
        const char* text;
    };
    const Case cases[] = {
        {"title and artist", "Evening", 0, "First Song - Artist A"},
        {"no tags: the file name", "Evening", 2, "third"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartPlaying(c.playlist);
        for (int i = 0; i < c.nexts; ++i) {
            Press(resources::IDC_LAST);
        }
        // The result of the wait is ignored, because the comparison after it reports the actual
        // text if the time runs out.
        PumpUntil([&] {
            page->RefreshStatus();
            return page->GetStatusText() == c.text;
        });
        EXPECT_EQ(page->GetStatusText(), c.text);
        page->CloseTarget();
    }
}

TEST_F(StatusTest, WithoutATitleTheTextStaysReady) {
    StartPlaying("Evening");
    Press(resources::IDC_LAST);
    Press(resources::IDC_LAST);  // "third": no artist either
    // The failure has to last, since the text is read again on each poll of the loop below.
    program.Probe().FailAlways("Track.get_Name");
    PumpUntil([&] {
        page->RefreshStatus();
        return page->GetStatusText() == "Ready";
    });
    EXPECT_EQ(page->GetStatusText(), "Ready");
}

TEST_F(StatusTest, StartSendsPauseInPlaceOfStartAndTheTrack) {
    StartPlaying("Evening");
    Press(resources::IDC_PAUSE);
    EXPECT_EQ(PlayerState(), itunes::kPlayerStopped) << "paused reads as stopped";
    // The mask 0x00A keeps only Start (0x002) and Pause (0x008), so the result 0x002 means that
    // the one is set and the other clear.
    EXPECT_EQ(StatusWordsSent().back() & 0x00A, 0x002u) << "Start again, not Pause";
    Press(resources::IDC_START);
    ASSERT_TRUE(PumpUntil([&] { return PlayerState() == itunes::kPlayerPlaying; }));
    page->RefreshStatus();
    EXPECT_EQ(page->GetStatusWord(), kPlayingFirst);
    EXPECT_EQ(page->GetStatusText(), "First Song - Artist A");
}

TEST_F(StatusTest, AnIdlePollCostsOneToThreeCallsAndAChangeThreeMore) {
    StartPlaying("Evening");
    page->RefreshStatus();
    // The total covers this one poll, so it relies on StartPlaying leaving the call counts at
    // zero.
    EXPECT_EQ(program.Probe().TotalCalls(), 3)
        << "current track, its name and its artist; nothing cached";
    ClearRecords();
    Press(resources::IDC_LAST);
    // The action's own call, then the poll: track text (3) and the word (3).
    EXPECT_EQ(program.Probe().Calls("NextTrack"), 1);
    // Seven in all: NextTrack, three for the text, and three for the word, which is read again
    // because the text changed.
    EXPECT_EQ(program.Probe().TotalCalls(), 1 + 3 + 3);
    EXPECT_EQ(program.Probe().Calls("GetPlayerButtonsState"), 1);
}

// A 10 MB title and 100 000 artists: every key is answered within a poll or
// two, by the start of the texts that a frame carries, and the monsters are
// kept nowhere whole.
TEST_F(StatusTest, MonsterTagsCostWhatAFrameCarries) {
    std::vector<std::string> crowd;
    for (int i = 0; i < 100000; ++i) {
        crowd.push_back("Artist" + std::to_string(i));
    }
    music.AddSong({"monster.wav", std::string(10 << 20, 't'), "Band", 20000});
    music.AddSong({"crowd.wav", "Crowd", "", 20000, crowd});
    music.AddM3u("Monsters.m3u", {"monster.wav", "crowd.wav"});
    const double residentBefore = fixtures::ResidentMb();
    StartPlaying("Monsters");
    EXPECT_EQ(StatusLine(), std::string(wire::kMaxTextBytes, 't'));

    struct Key {
        const char* code;
        std::string starts;
    };
    const Key keys[] = {{"L", "Crowd - Artist0 Artist1 "}, {"F", "ttttt"}, {"L", "Crowd - "}};
    // Each tick is the main window's 50 ms poll on the loop's own clock.
    constexpr int kMostTicks = 3;
    for (const Key& key : keys) {
        SCOPED_TRACE(key.code);
        ClearRecords();
        Bytes(key.code);
        int ticks = 0;
        const auto answered = [&] {
            const auto texts = StatusTextsSent();
            return !texts.empty() && texts.back().starts_with(key.starts);
        };
        while (!answered() && ticks < kMostTicks) {
            owner.loop.PollIo(0);
            owner.loop.Advance(50);
            page->RefreshStatus();
            ++ticks;
        }
        EXPECT_TRUE(answered()) << "no answer within " << kMostTicks << " polls";
        ASSERT_FALSE(StatusTextsSent().empty());
        EXPECT_EQ(StatusTextsSent().back().size(), wire::kMaxTextBytes);
    }
    // The monsters themselves would be 10 MB each time they are copied.
    if (fixtures::kResidentTellsWhatIsKept) {
        EXPECT_LT(fixtures::ResidentMb() - residentBefore, 32.0) << "resident memory grew";
    }
}
