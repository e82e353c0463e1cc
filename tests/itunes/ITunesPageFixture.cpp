/*
 * Sets up the iTunes page over a jukebox program and a recording owner, and gives the tests short
 * ways to operate it. The constructor fills the music folder and registers the program but makes
 * no page; Open does that, and must come before anything that touches the page. Input goes through
 * the page's controls or codes, and results come from those controls, the owner's recorded frames
 * or the jukebox itself.
 */
#include "itunes/ITunesPageFixture.h"

#include "itunes/ITunesIds.h"
#include "resources/ResourceIds.h"
#include "support/PageDriver.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"

using resources::IDC_PLAYLIST;

namespace {

// Runs while the program member is being initialised, so the sample files exist before the program
// gets its folders. This relies on music being declared before program in the class.
std::vector<std::filesystem::path> SampleFolders(fixtures::MusicFolder& music) {
    music.AddSampleLibrary();
    return {music.Path()};
}

}  // namespace

ITunesPageFixture::ITunesPageFixture()
    : program(owner.desktop, SampleFolders(music), media::AudioOutput{"autoaudiosink", true}) {
    program.Register(owner.registry);
}

ITunesPageFixture::~ITunesPageFixture() {
    // The page was given pointers to the owner and its main window, so it goes while both still
    // exist.
    page.reset();
}

void ITunesPageFixture::Open() {
    page = std::make_unique<CITunesPage>(&owner, &owner.mainWindow);
    page->Create();
    page->ShowWindow(ui::SW_SHOW);
    page->RefreshStatus();
}

void ITunesPageFixture::Choose(const std::string& name) {
    auto* list = page->Item<ui::ComboBox>(IDC_PLAYLIST);
    // A failed ASSERT leaves only this helper, not the calling test, which carries on with its
    // next statement.
    ASSERT_NE(list, nullptr);
    const int index = list->FindStringExact(name);
    ASSERT_GE(index, 0) << name << " is not listed";
    list->SelectFromUser(index);
}

void ITunesPageFixture::StartPlaying(const std::string& name) {
    Open();
    Choose(name);
    page->RefreshStatus();  // the poll after the choice enables Start
    Press(resources::IDC_START);
    ASSERT_TRUE(PumpUntil([this] { return PlayerState() == itunes::kPlayerPlaying; }))
        << "the jukebox does not play";
    // Polls once more and then clears the records, so that a test sees only the frames and calls
    // it causes itself.
    page->RefreshStatus();
    ClearRecords();
}

void ITunesPageFixture::Press(int id) {
    fixtures::Press(*page, id);
}

void ITunesPageFixture::Bytes(std::string_view codes) {
    fixtures::Bytes(*page, codes);
}

bool ITunesPageFixture::PumpUntil(const std::function<bool()>& done, int ms) {
    return fixtures::PumpUntil(owner.loop, done, ms);
}

void ITunesPageFixture::ClearRecords() {
    owner.frames.clear();
    program.Probe().ResetCalls();
}

std::vector<std::string> ITunesPageFixture::Entries() const {
    std::vector<std::string> entries;
    const auto* list = page->Item<ui::ComboBox>(IDC_PLAYLIST);
    for (int i = 0; i < list->GetCount(); ++i) {
        entries.push_back(list->GetLBText(i));
    }
    return entries;
}

std::string ITunesPageFixture::Selected() const {
    const auto* list = page->Item<ui::ComboBox>(IDC_PLAYLIST);
    // A negative index means that nothing is selected, for which there is no text to fetch.
    return list->GetCurSel() >= 0 ? list->GetLBText(list->GetCurSel()) : "(none)";
}

std::vector<std::string> ITunesPageFixture::StatusTextsSent() const {
    return owner.Texts(wire::FrameType::StatusText);
}

std::vector<std::uint32_t> ITunesPageFixture::StatusWordsSent() const {
    return owner.Words(wire::FrameType::StatusWord);
}

std::string ITunesPageFixture::StatusLine() const {
    return page->GetDlgItemText(resources::IDC_STATUS);
}

int ITunesPageFixture::PlayerState() {
    const auto jukebox = program.Running();
    // Answers -1 when no jukebox is running, so a wait on the state runs to its time limit instead
    // of using a null pointer.
    return jukebox ? jukebox->PlayerState() : -1;
}
