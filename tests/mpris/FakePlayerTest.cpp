#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "mpris/FakePlayer.h"
#include "mpris/MprisFixture.h"
#include "ui/SettingsStore.h"

// What no player at hand shows, against a player of the tests' own.
class FakePlayerTest : public MprisFixture {
protected:
    void SetUp() override {
        MprisFixture::SetUp();
        // Names the fake, so that the choice doesn't rest on which player comes first on the bus.
        owner.settings.WriteProfileString(SettingsStore::kOptions, mpris::JukeboxChooser::kSetting,
                                          FakePlayer::kName);
    }
    void StartFake(FakePlayer::Options options) {
        fake = std::make_unique<FakePlayer>(bus.Address(), options);
        ASSERT_TRUE(fake->Start());
    }
    // The page goes before the player it talks to. The wait matters when a test starts several
    // fakes: the next can't take the name until the daemon has released it.
    void StopFake() {
        page.reset();
        fake.reset();
        ASSERT_TRUE(client->WaitForOwner(FakePlayer::kBusName, false, 5000));
    }
    // Runs the loop without delivering posted messages; how many wait.
    std::size_t RebuildsAskedWithin(int ms) {
        // Runs for the full time even after a message is posted, so a second, late rebuild would
        // be counted as well.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            owner.loop.PollIo(10);
        }
        return owner.loop.PostedCount();
    }

    std::unique_ptr<FakePlayer> fake;
};

TEST_F(FakePlayerTest, NowPlayingCountsTheTrackListAndItsReplacementRebuildsTheListOnce) {
    StartFake({.hasTrackList = true, .tracks = 3});
    Open();
    EXPECT_EQ(Entries(), std::vector<std::string>{"Now Playing"});

    fake->ReplaceTrackList(0);
    EXPECT_EQ(RebuildsAskedWithin(500), 1u);
    // Carries out the rebuild and empties the queue, so that the next count starts from zero.
    owner.loop.DeliverPosted();
    EXPECT_TRUE(Entries().empty()) << "an empty track list is not listed";

    fake->ReplaceTrackList(2);
    EXPECT_EQ(RebuildsAskedWithin(500), 1u);
    owner.loop.DeliverPosted();
    EXPECT_EQ(Entries(), std::vector<std::string>{"Now Playing"});
}

TEST_F(FakePlayerTest, ATrackAddedOrRemovedRebuildsTheListOnce) {
    StartFake({.hasTrackList = true, .tracks = 0});
    Open();
    EXPECT_TRUE(Entries().empty());

    fake->AddTrack();
    EXPECT_EQ(RebuildsAskedWithin(500), 1u);
    owner.loop.DeliverPosted();
    EXPECT_EQ(Entries(), std::vector<std::string>{"Now Playing"});

    fake->RemoveTrack();
    EXPECT_EQ(RebuildsAskedWithin(500), 1u);
    owner.loop.DeliverPosted();
    EXPECT_TRUE(Entries().empty()) << "the queue is empty again";
}

TEST_F(FakePlayerTest, APlaylistWithoutANameIsLeftOutWithTheTableAligned) {
    StartFake({.playlists = {"Road", "", "Home"}});
    Open();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Road", "Home"}));
    // The second number is the place in the player's own list, counted from 1: "Home" stays 3
    // although it is the second entry shown.
    EXPECT_EQ(page->PlaylistTable(), (std::vector<CITunesPage::PlaylistEntry>{{1, 1}, {1, 3}}));
}

TEST_F(FakePlayerTest, WindingUsesTheRateWhereThePlayerAllowsItElseSeekSteps) {
    struct Case {
        const char* name;
        double minimumRate;
        double maximumRate;
        char key;
        double rate;  // 0: no rate change, seek steps instead
        int stepSign;
    };
    // The limits decide the way: a maximum of 2.0 caps the scan rate, a maximum of 1.0 leaves only
    // steps forward, and a minimum of 0.5 rules out rewinding by rate, however high the maximum
    // is.
    const Case cases[] = {
        {"forward by a faster rate", 1.0, 8.0, 'N', mpris::Winder::kScanRate, 0},
        {"forward capped at the maximum rate", 1.0, 2.0, 'N', 2.0, 0},
        {"forward by steps where the rate cannot rise", 1.0, 1.0, 'N', 0, +1},
        {"rewind by a negative rate", -8.0, 1.0, 'P', -mpris::Winder::kScanRate, 0},
        {"rewind by steps where the rate stays positive", 0.5, 8.0, 'P', 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFake({.minimumRate = c.minimumRate, .maximumRate = c.maximumRate});
        Open();
        Bytes("S");
        Bytes(std::string(1, c.key));
        // The condition is never true, so this pumps for the whole 600 ms, time enough for the two
        // steps expected below.
        PumpUntil([] { return false; }, 600);
        const auto seeks = fake->Seeks();
        const auto rates = fake->Rates();
        if (c.rate != 0) {
            // Compares the whole list, so setting the rate twice fails as well.
            EXPECT_EQ(rates, std::vector<double>{c.rate});
            EXPECT_TRUE(seeks.empty());
        } else {
            EXPECT_TRUE(rates.empty());
            // An ASSERT, because front() below needs a list that isn't empty.
            ASSERT_GE(seeks.size(), 2u) << "a step every " << mpris::Winder::kStepMs << " ms";
            EXPECT_EQ(seeks.front(), c.stepSign * mpris::Winder::kStepUs);
        }
        // The same key again resumes: the rate back to normal, no more steps.
        Bytes(std::string(1, c.key));
        // Counted after the second key, so steps made before it don't matter; the next 600 ms must
        // add none.
        const std::size_t stepsThen = fake->Seeks().size();
        PumpUntil([] { return false; }, 600);
        EXPECT_EQ(fake->Seeks().size(), stepsThen);
        if (c.rate != 0) {
            EXPECT_EQ(fake->Rates().back(), 1.0);
        }
        StopFake();
    }
}

// Every reply comes behind a pile of signals, as when the connection fell
// behind a flooding player, and the player floods on meanwhile: the
// signals are read and handled as they come, never piled up in the
// connection's queue, and every key is answered by its own frame.
TEST_F(FakePlayerTest, AFloodIsHandledAsItComesAndEveryKeyIsStillAnswered) {
    constexpr int kBurst = 2000;
    StartFake({.hasTrackList = true, .signalsBeforeReply = kBurst});
    Open();
    Choose("Now Playing");
    ASSERT_TRUE(PollUntilStatus("Track 0 - Faker")) << StatusLine();
    fake->Flood(5000);
    const long seenBefore = Player()->SignalsSeen();
    constexpr int kKeys = 6;
    for (int i = 1; i <= kKeys; ++i) {
        // Next, then back.
        Bytes(i % 2 == 1 ? "L" : "F");
        EXPECT_EQ(StatusLine(), "Track " + std::to_string(i % 2) + " - Faker") << "key " << i;
    }
    fake->Flood(0);
    EXPECT_GE(Player()->SignalsSeen() - seenBefore, kKeys * kBurst) << "the bursts were handled";
    EXPECT_LE(Player()->Bus().MostQueued(),
              static_cast<std::uint64_t>(mpris::BusConnection::kBatch))
        << "signals piled up in the connection's read queue";
}

// A call's failure is told as before, while the loop goes on meanwhile.
TEST_F(FakePlayerTest, ARefusalIsThePlayersMessageAndALateAnswerATimeout) {
    struct Case {
        const char* name;
        FakePlayer::Options options;
        const char* description;
        int timedOut;
    };
    const Case cases[] = {
        {"an error reply", {.refusal = "Not while loading"}, "Not while loading", 0},
        {"an answer later than the bound",
         {.replyDelayMs = 3 * static_cast<int>(mpris::BusConnection::kCallTimeoutUs / 1000)},
         "The player does not answer.",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFake(c.options);
        Open();
        ASSERT_NE(Player(), nullptr);
        // Other work for the loop, ready before the call is made.
        int pipe[2] = {-1, -1};
        ASSERT_EQ(::pipe(pipe), 0);
        ASSERT_EQ(::write(pipe[1], "x", 1), 1);
        bool otherWorkDone = false;
        const auto watch = owner.loop.Watch(pipe[0], ui::EventLoop::Io::Read, [&] {
            char byte = 0;
            otherWorkDone = ::read(pipe[0], &byte, 1) == 1;
        });
        const automation::CallStatus status = Player()->Player("Next");
        EXPECT_FALSE(status.Succeeded());
        EXPECT_EQ(status.Description(), c.description);
        EXPECT_EQ(Player()->TimedOutCalls(), c.timedOut);
        EXPECT_TRUE(otherWorkDone) << "the loop stood still while the call waited";
        owner.loop.Unwatch(watch);
        ::close(pipe[0]);
        ::close(pipe[1]);
        StopFake();
    }
}

// A player that applies a skip at once but never signals it: the settle
// ends on the first reading that shows another track, not at its bound,
// and the refresh after the key shows that track.
TEST_F(FakePlayerTest, ASkipThePlayerDoesNotSignalSettlesOnAReading) {
    StartFake({.tracks = 3});
    Open();
    ASSERT_NE(Player(), nullptr) << "the page joined the fake player";
    ASSERT_TRUE(PollUntilStatus("Track 0 - Faker")) << StatusLine();
    for (const auto& [key, shows] :
         {std::pair{"L", "Track 1 - Faker"}, {"L", "Track 2 - Faker"}, {"F", "Track 1 - Faker"}}) {
        const std::int64_t before = owner.loop.NowMs();
        Bytes(key);
        EXPECT_LT(owner.loop.NowMs() - before, mpris::PlayerLink::kSettleMs)
            << "the skip " << key << " waited out the settle's bound";
        EXPECT_EQ(StatusLine(), shows) << "after " << key;
    }
}

TEST_F(FakePlayerTest, APlayerWhoseNameGoesAndComesBackIsJoinedAgainAtTheNextPoll) {
    StartFake({});
    Open();
    ASSERT_TRUE(PollUntilStatus("Track 0 - Faker")) << StatusLine();
    const auto before = Player();

    fake.reset();
    ASSERT_TRUE(client->WaitForOwner(FakePlayer::kBusName, false, 5000));
    ASSERT_TRUE(PumpUntil([&] { return before->IsGone(); })) << "waited for the player to go";
    page->RefreshStatus();
    EXPECT_EQ(Player(), before) << "nobody came: the page keeps what it had";

    StartFake({});
    ASSERT_TRUE(PollUntilStatus("Joined Fake"))
        << "waited for the page to say it joined: " << StatusLine();
    ASSERT_NE(Player(), before);
    EXPECT_FALSE(Player()->IsGone());
    EXPECT_EQ(owner.Texts(wire::FrameType::StatusText).back(), "Joined Fake")
        << "the handheld is told too";
    // The notice stands while nothing moves, and the page's keys reach the new player.
    page->RefreshStatus();
    EXPECT_EQ(StatusLine(), "Joined Fake");
    Bytes("L");
    EXPECT_TRUE(PollUntilStatus("Track 1 - Faker")) << StatusLine();
    EXPECT_TRUE(owner.host.messageBoxes.empty());
}

// A player that moves on some time after it answered the skip, flooding
// signals of its old track meanwhile: those signals do not end the settle,
// the refresh after the key shows the track it moved on to.
TEST_F(FakePlayerTest, SignalsOfTheOldTrackDoNotEndASkipsSettle) {
    StartFake({.tracks = 3, .skipDelayMs = 30});
    Open();
    ASSERT_NE(Player(), nullptr) << "the page joined the fake player";
    Player()->SetSettleMs(kWaitMs);
    ASSERT_TRUE(PollUntilStatus("Track 0 - Faker")) << StatusLine();
    fake->Flood(2000);
    for (const auto& [key, shows] : {std::pair{"L", "Track 1 - Faker"}, {"F", "Track 0 - Faker"}}) {
        Bytes(key);
        EXPECT_EQ(StatusLine(), shows) << "after " << key;
    }
    fake->Flood(0);
}

// A skip the player answers but never carries out, its track read slowly:
// the settle ends at its bound on the loop's clock, not after a count of
// readings that a slow player makes many times longer.
TEST_F(FakePlayerTest, ASlowlyReadSkipThatNeverHappensEndsAtTheSettlesBound) {
    constexpr int kReadingMs = 20;
    StartFake({.tracks = 3, .skipDelayMs = 10 * kWaitMs, .metadataDelayMs = kReadingMs});
    Open();
    ASSERT_NE(Player(), nullptr) << "the page joined the fake player";
    ASSERT_TRUE(PollUntilStatus("Track 0 - Faker")) << StatusLine();
    const std::int64_t before = owner.loop.NowMs();
    Bytes("L");
    // Besides the settle, the refresh after the key reads the track too; a
    // settle that counts its readings makes some hundred of them.
    EXPECT_LT(owner.loop.NowMs() - before, 3 * mpris::PlayerLink::kSettleMs)
        << "the settle's bound counts readings, not the time they took";
    EXPECT_EQ(StatusLine(), "Track 0 - Faker") << "the player never moved on";
}

// The bus hands the page only what it reads of the player: property changes
// of another interface never reach the connection.
TEST_F(FakePlayerTest, OnlyThePropertyChangesThePageReadsReachIt) {
    StartFake({});
    Open();
    ASSERT_NE(Player(), nullptr);
    const long seen = Player()->SignalsSeen();
    fake->SendUnread(1000);
    // The one it reads comes last, on the same connection.
    EXPECT_TRUE(PumpUntil([&] { return Player()->SignalsSeen() > seen; }))
        << "the Volume change after them";
    EXPECT_EQ(Player()->SignalsSeen() - seen, 1);
}
