#include <gtest/gtest.h>

#include <chrono>

#include "mpris/FakePlayer.h"
#include "mpris/MprisFixture.h"
#include "ui/SettingsStore.h"

// What no player at hand shows, against a player of the tests' own.
class FakePlayerTest : public MprisFixture {
protected:
    void SetUp() override {
        MprisFixture::SetUp();
        owner.settings.WriteProfileString(SettingsStore::kOptions, mpris::JukeboxChooser::kSetting,
                                          FakePlayer::kName);
    }
    void StartFake(FakePlayer::Options options) {
        fake = std::make_unique<FakePlayer>(bus.Address(), options);
        ASSERT_TRUE(fake->Start());
    }
    void StopFake() {
        page.reset();
        fake.reset();
        ASSERT_TRUE(client->WaitForOwner(FakePlayer::kBusName, false, 5000));
    }
    // Runs the loop without delivering posted messages; how many wait.
    std::size_t RebuildsAskedWithin(int ms) {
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
        PumpUntil([] { return false; }, 600);
        const auto seeks = fake->Seeks();
        const auto rates = fake->Rates();
        if (c.rate != 0) {
            EXPECT_EQ(rates, std::vector<double>{c.rate});
            EXPECT_TRUE(seeks.empty());
        } else {
            EXPECT_TRUE(rates.empty());
            ASSERT_GE(seeks.size(), 2u) << "a step every " << mpris::Winder::kStepMs << " ms";
            EXPECT_EQ(seeks.front(), c.stepSign * mpris::Winder::kStepUs);
        }
        // The same key again resumes: the rate back to normal, no more steps.
        Bytes(std::string(1, c.key));
        const std::size_t stepsThen = fake->Seeks().size();
        PumpUntil([] { return false; }, 600);
        EXPECT_EQ(fake->Seeks().size(), stepsThen);
        if (c.rate != 0) {
            EXPECT_EQ(fake->Rates().back(), 1.0);
        }
        StopFake();
    }
}
