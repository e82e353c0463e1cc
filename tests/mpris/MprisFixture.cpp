/*
 * Test scaffolding that runs the iTunes page in-process against a media player on a private D-Bus
 * session. Construction writes the songs and registers the chooser, SetUp checks the bus and
 * connects a client, and a test then starts its player before Open builds the page. Input goes in
 * as link bytes or a list selection, and results are read back from the page's controls and the
 * frames recorded by the owner. Page and bus connection share the owner's event loop, which turns
 * here only inside PumpUntil, so signals and posted messages wait for it.
 */
#include "mpris/MprisFixture.h"

#include <chrono>
#include <thread>

#include "resources/ResourceIds.h"
#include "targets/mpris/BusConnection.h"
#include "ui/ComboBox.h"
#include "ui/SettingsStore.h"

using resources::IDC_PLAYLIST;

namespace {

// Called from the constructor's initialiser list so that the files exist before the program is
// given their folder; music must therefore stay declared ahead of program.
std::vector<std::filesystem::path> Songs(fixtures::MusicFolder& music) {
    music.AddSong({"first.wav", "First Song", "Artist A", 20000});
    music.AddSong({"second.wav", "Second Song", "Artist B", 20000});
    music.AddM3u("Evening.m3u", {"first.wav", "second.wav"});
    return {music.Path()};
}

}  // namespace

MprisFixture::MprisFixture()
    : program(owner.desktop, Songs(music), media::AudioOutput{"fakesink", true}),
      chooser(
          program,
          [this] {
              // Read when the chooser asks, not at construction, so a test can still write the
              // setting in its SetUp.
              return owner.settings.GetProfileString(SettingsStore::kOptions,
                                                     mpris::JukeboxChooser::kSetting, "");
          },
          [this] { return mpris::BusConnection::Open(owner.loop, bus.Address()); }) {
    chooser.Register(owner.registry);
}

MprisFixture::~MprisFixture() {
    // The page holds raw pointers into owner, so it goes before any other member.
    page.reset();
}

void MprisFixture::SetUp() {
    if (!bus.Started()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    client = std::make_unique<BusClient>(bus.Address());
    ASSERT_TRUE(client->IsOpen());
}

void MprisFixture::StartMpv(const std::vector<std::string>& songs) {
    if (MpvPlayer::PluginPath().empty()) {
        GTEST_SKIP() << "mpv-mpris is not installed";
    }
    std::vector<std::filesystem::path> files;
    for (const auto& song : songs) {
        files.push_back(music.File(song));
    }
    mpv = std::make_unique<MpvPlayer>(bus, files);
    ASSERT_TRUE(mpv->Started()) << "mpv did not come onto the bus";
    if (!songs.empty()) {
        // The plugin tells the first file once mpv has opened it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Sleeping is enough here: the title is asked through the client, and no page needs the
        // loop yet.
        while (client->Title(MpvPlayer::kBusName).empty() &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(client->Title(MpvPlayer::kBusName).empty()) << "mpv opened no file";
    }
}

void MprisFixture::Open() {
    page = std::make_unique<CITunesPage>(&owner, &owner.mainWindow);
    page->Create();
    page->ShowWindow(ui::SW_SHOW);
    page->RefreshStatus();
}

void MprisFixture::Choose(const std::string& name) {
    auto* list = page->Item<ui::ComboBox>(IDC_PLAYLIST);
    ASSERT_NE(list, nullptr);
    const int index = list->FindStringExact(name);
    ASSERT_GE(index, 0) << name << " is not listed";
    list->SelectFromUser(index);
}

void MprisFixture::Bytes(std::string_view codes) {
    for (char code : codes) {
        page->OnLinkByte(static_cast<std::uint8_t>(code));
    }
}

// The condition is tested before the first turn and once more at the deadline, so it may run twice
// in a row and must bear repeating. One that always returns false simply runs the loop for ms.
bool MprisFixture::PumpUntil(const std::function<bool()>& done, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return done();
        }
        owner.loop.PollIo(10);
        owner.loop.DeliverPosted();
    }
    return true;
}

bool MprisFixture::PollUntilStatus(const std::string& text, int ms) {
    return PumpUntil(
        [&] {
            // The refresh is part of the condition, so each turn compares a freshly polled text.
            page->RefreshStatus();
            return StatusLine() == text;
        },
        ms);
}

bool MprisFixture::PollUntilJoined(int ms) {
    return PumpUntil(
        [&] {
            page->RefreshStatus();
            return StatusLine().starts_with("Joined ");
        },
        ms);
}

std::vector<std::string> MprisFixture::Entries() const {
    std::vector<std::string> entries;
    const auto* list = page->Item<ui::ComboBox>(IDC_PLAYLIST);
    for (int i = 0; i < list->GetCount(); ++i) {
        entries.push_back(list->GetLBText(i));
    }
    return entries;
}

std::string MprisFixture::Selected() const {
    const auto* list = page->Item<ui::ComboBox>(IDC_PLAYLIST);
    return list->GetCurSel() >= 0 ? list->GetLBText(list->GetCurSel()) : "(none)";
}

std::string MprisFixture::StatusLine() const {
    return page->GetDlgItemText(resources::IDC_STATUS);
}

std::uint32_t MprisFixture::StatusWord() const {
    const auto words = owner.Words(wire::FrameType::StatusWord);
    // Zero also stands for no word sent yet.
    return words.empty() ? 0 : words.back();
}

std::string MprisFixture::Uri(const std::string& song) const {
    return "file://" + music.File(song).string();
}
