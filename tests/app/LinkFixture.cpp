#include "LinkFixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "link/CListenSocket.h"
#include "link/FrameDecoder.h"
#include "resources/ResourceIds.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/TabControl.h"

using namespace resources;

namespace {

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string hex;
    for (std::uint8_t b : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", b);
        hex += digits;
    }
    return hex;
}

std::string Describe(const wire::FrameDecoder::Event& event) {
    if (!event.IsFrame()) {
        return "error: " + event.Describe();
    }
    char word[9];
    std::snprintf(word, sizeof word, "%08X", event.Word());
    switch (static_cast<wire::FrameType>(event.type)) {
        case wire::FrameType::StatusWord:
            return std::string("word ") + word;
        case wire::FrameType::Capabilities:
            return std::string("caps ") + word;
        case wire::FrameType::StatusText:
            return "text '" + event.Text() + "'";
        case wire::FrameType::NotesText:
            return "notes '" + event.Text() + "'";
        case wire::FrameType::KeyMap:
            return "keys " + Hex(event.payload);
    }
    return "error: unknown";
}

}  // namespace

// Each call starts a fresh decoder, so a frame split over two calls is not joined: receive the
// whole frame before decoding it.
std::vector<std::string> DecodeFrames(const std::vector<std::uint8_t>& bytes) {
    wire::FrameDecoder decoder;
    std::vector<std::string> frames;
    for (const auto& event : decoder.Feed(bytes)) {
        frames.push_back(Describe(event));
    }
    return frames;
}

std::vector<std::string> DecodeFrames(const std::string& bytes) {
    return DecodeFrames(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// For index 2 the keys are 534E50, sixteen zeros and 02, which is twelve bytes. The literal "0"
// before the index makes this right for one-digit indexes only.
std::vector<std::string> RecordingFullState(int index) {
    // S N P, eight keys without action, the page index.
    const std::string keys = "keys 534E50" + std::string(16, '0') + "0" + std::to_string(index);
    return {"caps 000007FF", keys, "word 00000000", "text 'No connection'", "notes ''"};
}

std::vector<std::string> WaitPopupTexts(const ui::Dialog& window) {
    std::vector<std::string> texts;
    for (ui::Window* child : window.Children()) {
        auto* popup = dynamic_cast<ui::Dialog*>(child);
        if (popup != nullptr && popup->TemplateId() == IDD_WAIT) {
            texts.push_back(popup->GetDlgItemText(IDC_WAITTEXT));
        }
    }
    return texts;
}

LinkTest::LinkTest() {
    store.journal = &journal;
    host.duringMessageBox = [this] {
        journal.push_back("box " + host.messageBoxes.back());
        if (duringBox) {
            const auto hook = duringBox;  // it may clear itself
            hook();
        }
    };
}

RecordingRemoteDlg& LinkTest::OpenWithPages(std::initializer_list<int> active) {
    for (int index : active) {
        StoreInt("ActiveApp" + std::to_string(index), 1);
    }
    dlg = std::make_unique<RecordingRemoteDlg>(desktop, store, hotSyncStore, registry);
    dlg->SetDeviceFolder(devices.Path().string());
    for (int i = 0; i < CRemoteDlg::kPageCount; ++i) {
        if (i == realPage) {
            continue;
        }
        dlg->ReplacePage(i, std::make_unique<RecordingPage>(i, dlg.get(), dlg.get(), journal));
    }
    EXPECT_TRUE(dlg->Create());
    loop.DeliverPosted();
    journal.clear();
    return *dlg;
}

// The cast is unchecked and holds because OpenWithPages replaced every page, so call that first.
RecordingPage& LinkTest::Page(int index) const {
    return static_cast<RecordingPage&>(dlg->Page(index));
}

// A tab carries its page's dialog ID as item data, so page 2 is found as IDD_POWERPOINT + 2. A
// page left out of the active list has no tab and fails the test.
void LinkTest::Show(int index) {
    const std::intptr_t wanted = index < 0 ? IDD_SETUP : IDD_POWERPOINT + index;
    for (int tab = 0; tab < Tabs().GetItemCount(); ++tab) {
        if (Tabs().GetItemData(tab) == wanted) {
            Tabs().SelectFromUser(tab);
            return;
        }
    }
    ADD_FAILURE() << "no tab for page " << index;
}

void LinkTest::Connect(int kind, const std::string& portText) {
    dlg->Item<ui::ComboBox>(IDC_LINKKIND)->SelectFromUser(kind);
    dlg->Item<ui::Edit>(kind == 0 ? IDC_COMPORT : IDC_IPPORT)->TypeText(portText);
    dlg->Item<ui::Button>(IDC_CONNECT)->Click();
}

void LinkTest::ConnectNet() {
    port = fixtures::FreePort();
    Connect(1, std::to_string(port));
}

void LinkTest::ConnectSerialOnITunes() {
    EXPECT_FALSE(pty.SlavePath().empty());
    OpenWithPages();
    Show(2);
    ConnectSerial();
    pty.Receive(kRecordingFullStateBytes);
    TakeJournal();
}

const CLinkSocket* LinkTest::Client() const {
    return dlg->ListenSocket() != nullptr ? dlg->ListenSocket()->Client() : nullptr;
}

// The old client is noted before connecting, so that with a handheld already served the wait ends
// only when another has taken its place. A connection that is refused fails here; such tests make
// a LoopbackClient directly.
std::unique_ptr<LoopbackClient> LinkTest::Handheld(const std::string& from, int receiveBuffer) {
    const CLinkSocket* before = Client();
    auto client = std::make_unique<LoopbackClient>(port, from, receiveBuffer);
    EXPECT_TRUE(client->Connected()) << from;
    EXPECT_TRUE(PollUntil([&] { return Client() != nullptr && Client() != before; }))
        << "not accepted: " << from;
    return client;
}

// The count is taken before the 0 is sent, so the wait ends on this request's byte and not on an
// earlier one. The page asked about must be the one shown.
std::vector<std::string> LinkTest::AskFullState(LoopbackClient& handheld, int index) {
    const std::size_t before = Page(index).bytes.size();
    EXPECT_TRUE(handheld.Send(std::string(1, '\0')));
    EXPECT_TRUE(PollUntil([&] { return Page(index).bytes.size() > before; }));
    return DecodeFrames(handheld.Receive(kRecordingFullStateBytes, 1000));
}

// A condition that already holds returns without polling, and one last check after the time limit
// decides the result.
bool LinkTest::PollUntil(const std::function<bool()>& done) {
    // By the clock, not by rounds: a burst comes in many small slices.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done() && std::chrono::steady_clock::now() < end) {
        loop.PollIo(10);
    }
    return done();
}

std::vector<std::string> LinkTest::TakeJournal() {
    std::vector<std::string> taken;
    taken.swap(journal);
    return taken;
}

std::vector<bool> LinkTest::PanelEnabled() const {
    std::vector<bool> enabled;
    for (int id : {IDC_LINKKIND, IDC_COMPORT, IDC_IPPORT, IDC_CONNECT}) {
        enabled.push_back(dlg->GetDlgItem(id)->IsWindowEnabled());
    }
    return enabled;
}
