/*
 * Drives the media player page as a user, a handheld and a poll timer would, and reads back what
 * the page showed, sent and asked of the player. StartPlaying chains the steps most tests begin
 * with and ends by emptying the records, so a test sees only its own effects. Waiting is done by
 * running the owner's loop until a condition holds. Frames sent are kept by the owner and player
 * calls by the program, and ClearRecords empties both.
 */
#include "mediaplayer/PlayerPageFixture.h"

#include "resources/ResourceIds.h"
#include "support/PageDriver.h"
#include "targets/player/ObjectType.h"

// The order matters: the program is given the music folder once the library is in it, and it is
// registered before any page can ask for its control.
PlayerPageFixture::PlayerPageFixture() {
    music.AddSampleLibrary();
    program = std::make_unique<player::PlayerProgram>(owner.desktop, music.Path(), drives, output);
    program->Register(owner.registry);
    page = std::make_unique<CMediaPlayerPage>(&owner, &owner.mainWindow);
}

PlayerPageFixture::~PlayerPageFixture() {
    // The page holds the control, which reports to the program.
    page.reset();
}

void PlayerPageFixture::Open() {
    page->Create();
    page->ShowWindow(ui::SW_SHOW);
    page->RefreshStatus();
}

// A failed assertion leaves only this function, so a caller such as StartPlaying carries on after
// it. The name must match an entry exactly.
void PlayerPageFixture::Choose(const std::string& name) {
    auto* list = page->Item<ui::ComboBox>(resources::IDC_PLAYLIST);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsWindowEnabled()) << "the list cannot be used";
    const int index = list->FindStringExact(name);
    ASSERT_NE(index, ui::ComboBox::kError) << "no entry " << name;
    list->SelectFromUser(index);
}

void PlayerPageFixture::StartPlaying(const std::string& name) {
    Open();
    Choose(name);
    // Lets the page take in the choice before Start is pressed, since Press fails on a button that
    // cannot be clicked.
    page->RefreshStatus();
    Press(resources::IDC_START);
    ASSERT_TRUE(WaitForState(kPlaying)) << "the player did not start";
    // Makes the page report the playing state now, so that its frames and calls are cleared with
    // the rest.
    page->RefreshStatus();
    ClearRecords();
}

void PlayerPageFixture::Press(int id) {
    fixtures::Press(*page, id);
}

void PlayerPageFixture::Bytes(std::string_view codes) {
    fixtures::Bytes(*page, codes);
}

bool PlayerPageFixture::PumpUntil(const std::function<bool()>& done, int ms) {
    return fixtures::PumpUntil(owner.loop, done, ms);
}

// Asks the player itself and does not poll the page, whose state key may still be the old one when
// this returns.
bool PlayerPageFixture::WaitForState(int state, int ms) {
    return PumpUntil([&] { return PlayState() == state; }, ms);
}

bool PlayerPageFixture::PollUntilPlaying(const std::string& text, int ms) {
    return PumpUntil(
        [&] {
            page->RefreshStatus();
            // Goes by the page's own state key, unlike WaitForState, so it holds only once a poll
            // has seen the player playing.
            return page->GetStateKey() == kPlaying &&
                   (text.empty() || page->GetStatusText() == text);
        },
        ms);
}

void PlayerPageFixture::ClearRecords() {
    owner.frames.clear();
    program->Calls().Clear();
}

std::vector<std::string> PlayerPageFixture::Entries() const {
    const auto* list = page->Item<ui::ComboBox>(resources::IDC_PLAYLIST);
    std::vector<std::string> entries;
    for (int i = 0; i < list->GetCount(); ++i) {
        entries.push_back(list->GetLBText(i));
    }
    return entries;
}

// A negative selection index means that nothing is selected.
std::string PlayerPageFixture::Selected() const {
    const auto* list = page->Item<ui::ComboBox>(resources::IDC_PLAYLIST);
    return list->GetCurSel() < 0 ? "(none)" : list->GetLBText(list->GetCurSel());
}

std::vector<std::string> PlayerPageFixture::StatusTextsSent() const {
    return owner.Texts(wire::FrameType::StatusText);
}

std::vector<std::uint32_t> PlayerPageFixture::StatusWordsSent() const {
    return owner.Words(wire::FrameType::StatusWord);
}

// Gives one line per call in the order of the log, for example "Settings 107 get".
std::vector<std::string> PlayerPageFixture::CallsMade() const {
    std::vector<std::string> calls;
    for (const player::CallLog::Call& call : program->Calls().Calls()) {
        calls.push_back(std::string(player::ObjectTypeName(call.object)) + " " +
                        std::to_string(call.dispid) + " " + automation::CallKindName(call.kind));
    }
    return calls;
}
