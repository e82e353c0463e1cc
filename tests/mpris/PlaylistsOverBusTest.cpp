/*
 * Drives the iTunes page against a jukebox that is really published on a private D-Bus bus, so
 * that listing, activating and full screen cross the bus. The fixture starts the bus, fills a
 * music folder, starts a publisher thread, then joins the published name as a PlayerLink and
 * registers an application factory over that link before the page is created. The publisher's
 * thread has its own owner, loop and connection; the test's thread has another set and moves its
 * side by pumping owner.loop.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "itunes/CITunesPage.h"
#include "itunes/ITunesIds.h"
#include "mpris/BusClient.h"
#include "mpris/PrivateBus.h"
#include "powerpoint/RecordingOwner.h"
#include "resources/ResourceIds.h"
#include "support/MusicFolder.h"
#include "targets/jukebox/JukeboxProgram.h"
#include "targets/mpris/BusConnection.h"
#include "targets/mpris/JukeboxChooser.h"
#include "targets/mpris/JukeboxPublisher.h"
#include "targets/mpris/MprisApplication.h"
#include "ui/ComboBox.h"

namespace {

// Deskwand's jukebox, published, in a process of its own as far as the
// bus can tell: its own thread, loop and connection.
class PublishedJukebox {
public:
    // The lambda copies address and folder, so the thread does not depend on the caller's
    // arguments living on.
    PublishedJukebox(std::string address, std::filesystem::path folder)
        : m_thread([this, address, folder] { Run(address, folder); }) {}
    // Clearing the flag comes before the join, because Run leaves its loop by reading it. A
    // std::thread destroyed while still joinable would end the process.
    ~PublishedJukebox() {
        m_run = false;
        m_thread.join();
    }

private:
    void Run(const std::string& address, const std::filesystem::path& folder) {
        // Everything from here down is created, used and destroyed on the publisher's thread, in
        // reverse order once the loop ends. The test's thread touches none of it.
        RecordingOwner owner;
        jukebox::JukeboxProgram program(owner.desktop, {folder},
                                        media::AudioOutput{"fakesink", true});
        // The first callback always answers kBuiltin, so no stored setting takes part. The second
        // opens the connection on this thread's loop, not on the test's.
        mpris::JukeboxChooser chooser(
            program, [] { return std::string(mpris::JukeboxChooser::kBuiltin); },
            [&] { return mpris::BusConnection::Open(owner.loop, address); });
        const automation::DispatchRef app = chooser.CreateApplication();
        while (m_run) {
            owner.loop.PollIo(5);
            owner.loop.DeliverPosted();
        }
    }

    // Declared before m_thread, since members are initialised in that order and the new thread
    // reads the flag at once.
    std::atomic<bool> m_run{true};
    std::thread m_thread;
};

}  // namespace

// The page over the MPRIS adapter over Deskwand's published jukebox: the
// player's own playlists, activating one, and reading the active one back.
class PlaylistsOverBusTest : public testing::Test {
protected:
    void SetUp() override {
        if (!bus.Started()) {
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
        // The songs and the playlist exist before the publisher starts, so "Evening" is there from
        // the beginning.
        music.AddSong({"first.wav", "First Song", "Artist A", 20000});
        music.AddSong({"second.wav", "Second Song", "Artist B", 20000});
        music.AddM3u("Evening.m3u", {"first.wav", "second.wav"});
        published = std::make_unique<PublishedJukebox>(bus.Address(), music.Path());
        BusClient client(bus.Address());
        // The publisher starts on another thread, so joining has to wait until its name is owned
        // on the bus.
        ASSERT_TRUE(client.WaitForOwner(mpris::JukeboxPublisher::kBusName, true, 5000));

        link = mpris::PlayerLink::Join(mpris::BusConnection::Open(owner.loop, bus.Address()),
                                       mpris::JukeboxPublisher::kBusName);
        ASSERT_NE(link, nullptr);
        // The factory reads link when it is called, and each object it makes shares that one link.
        owner.registry.Register(itunes::kProgId, itunes::kClassId, [this] {
            return std::make_shared<mpris::MprisApplication>(
                std::make_shared<mpris::MprisJukebox>(link));
        });
        page = std::make_unique<CITunesPage>(&owner, &owner.mainWindow);
        page->Create();
        page->ShowWindow(ui::SW_SHOW);
        page->RefreshStatus();
    }
    void TearDown() override {
        // The page goes before the link it works over, and the publisher last, whose destructor
        // waits for its thread. After a skipped SetUp the pointers are null and the resets do
        // nothing.
        page.reset();
        link.reset();
        published.reset();
    }

    ui::ComboBox& List() { return *page->Item<ui::ComboBox>(resources::IDC_PLAYLIST); }
    std::vector<std::string> Entries() {
        std::vector<std::string> entries;
        for (int i = 0; i < List().GetCount(); ++i) {
            entries.push_back(List().GetLBText(i));
        }
        return entries;
    }
    // The condition is tested before the first round and once more at the end, so a change in the
    // last round still counts. It therefore runs at least twice and must bear repeating.
    bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            owner.loop.PollIo(10);
            owner.loop.DeliverPosted();
        }
        return done();
    }

    fixtures::MusicFolder music;
    PrivateBus bus;
    std::unique_ptr<PublishedJukebox> published;
    RecordingOwner owner;
    std::shared_ptr<mpris::PlayerLink> link;
    std::unique_ptr<CITunesPage> page;
};

TEST_F(PlaylistsOverBusTest, ThePlayersPlaylistsAreListedActivatedAndReadBack) {
    ASSERT_TRUE(link->HasPlaylists());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Library", "Evening"}))
        << "the player's playlists in its order";
    EXPECT_LT(List().GetCurSel(), 0) << "none is active yet";

    List().SelectFromUser(List().FindStringExact("Evening"));
    owner.loop.DeliverPosted();
    // Rebuilt, the list selects what the player says is active.
    page->RebuildPlaylists();
    ASSERT_GE(List().GetCurSel(), 0);
    EXPECT_EQ(List().GetLBText(List().GetCurSel()), "Evening");

    page->OnLinkByte('S');
    // Playback starts some time after the byte, so the condition refreshes the page in every round
    // before it compares the status.
    EXPECT_TRUE(PumpUntil([&] {
        page->RefreshStatus();
        return page->GetDlgItemText(resources::IDC_STATUS) == "First Song - Artist A";
    })) << page->GetDlgItemText(resources::IDC_STATUS);
}

TEST_F(PlaylistsOverBusTest, ANewPlaylistOfThePlayerRebuildsTheList) {
    music.AddM3u("Morning.m3u", {"second.wav"});
    // The list has two entries, "Library" and "Evening", and the new file makes three. The
    // condition does not rebuild the list, so the change has to come in through the pumped loop.
    EXPECT_TRUE(PumpUntil([&] { return Entries().size() == 3; }, 10000))
        << "the player's PlaylistCount changed; the list has " << Entries().size();
    EXPECT_EQ(Entries().back(), "Morning");
}

TEST_F(PlaylistsOverBusTest, FullScreenReachesAPlayerThatCanSetIt) {
    const auto app =
        std::dynamic_pointer_cast<itunes::IiTunes>(owner.registry.Create(itunes::kClassId));
    std::shared_ptr<itunes::IITBrowserWindow> browser;
    ASSERT_TRUE(app->get_BrowserWindow(&browser).Succeeded());
    EXPECT_TRUE(browser->put_Minimized(itunes::kFalse).Succeeded());
    EXPECT_TRUE(browser->put_Maximized(itunes::kTrue).Succeeded());
    // The property is read back over a separate client, which shows the state the player publishes
    // rather than what the page's link believes.
    BusClient client(bus.Address());
    EXPECT_TRUE(client.GetRootBool(mpris::JukeboxPublisher::kBusName, "Fullscreen"));
    EXPECT_TRUE(browser->put_Maximized(itunes::kFalse).Succeeded());
    EXPECT_FALSE(client.GetRootBool(mpris::JukeboxPublisher::kBusName, "Fullscreen"));
}
