#include "WindowFuzz.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FuzzRandom.h"
#include "LinkFixture.h"
#include "app/RegisterTargets.h"
#include "link/FrameDecoder.h"
#include "link/SerialPort.h"
#include "pages/CControlPage.h"
#include "resources/ResourceIds.h"
#include "support/PresentationFixture.h"
#include "support/TempFolder.h"
#include "ui/Button.h"
#include "ui/TabControl.h"

namespace {

using resources::IDD_SETUP;

// The main window of LinkTest, but with its real pages and the real
// applications behind them. A connection over the network may be dropped or
// reset at any time; the serial handheld may stop reading for a while and
// read again (what it then reads must be whole frames), or hang up, after
// which only closing is left. Link error boxes never open inside another.
class WindowCase : public LinkTest {
public:
    explicit WindowCase(std::uint32_t seed) : m_random(seed) {}

    void Run();
    void TestBody() override {}

private:
    // A presentation running on the PowerPoint page, if it has a tab.
    void StartShow();
    void Send(const std::vector<std::uint8_t>& piece);
    // Reads what the PC sent, so that its writes never wait.
    std::vector<std::uint8_t> Drain(int timeoutMs);
    void ExpectFullStateOfEveryPage();

    FuzzRandom m_random;
    fixtures::TempFolder m_folder;
    bool m_serial = false;
    bool m_hungUp = false;
    // The serial handheld reads nothing meanwhile.
    bool m_stalled = false;
    // Everything the serial handheld has read, in order.
    wire::FrameDecoder m_serialWire;
    std::unique_ptr<LoopbackClient> m_handheld;
};

void WindowCase::StartShow() {
    for (int tab = 0; tab < Tabs().GetItemCount(); ++tab) {
        if (Tabs().GetItemData(tab) != resources::IDD_POWERPOINT) {
            continue;
        }
        Tabs().SelectFromUser(tab);
        const auto deck = m_folder.File("deck.pptx");
        std::vector<fixtures::SlideSpec> slides(static_cast<std::size_t>(m_random.Between(1, 4)));
        for (std::size_t i = 0; i < slides.size(); ++i) {
            slides[i].title = "Slide " + std::to_string(i + 1);
            // Notes long enough to go in several pieces.
            slides[i].notes = {std::string(static_cast<std::size_t>(m_random.Between(0, 1200)),
                                           static_cast<char>('a' + i))};
        }
        fixtures::WritePptx(deck, slides);
        CControlPage& page = dlg->Page(0);
        // The page knows of PowerPoint once it has polled.
        page.RefreshStatus();
        host.QueueOpenFile(deck.string());
        page.Item<ui::Button>(resources::IDC_OPENFILE)->Click();
        if (auto* start = page.Item<ui::Button>(resources::IDC_START);
            start != nullptr && start->IsWindowEnabled()) {
            start->Click();
        }
        page.RefreshStatus();
    }
}

void WindowCase::Send(const std::vector<std::uint8_t>& piece) {
    if (m_serial) {
        pty.Send(piece);
        Tick();
        return;
    }
    if (m_handheld == nullptr || m_random.Chance(3)) {
        m_handheld = std::make_unique<LoopbackClient>(port);
    }
    // It fails once the window has closed the connection ("X").
    if (!m_handheld->Send(std::string(piece.begin(), piece.end()))) {
        m_handheld.reset();
    }
    loop.PollIo(0);
    loop.PollIo(0);
}

std::vector<std::uint8_t> WindowCase::Drain(int timeoutMs) {
    if (m_serial) {
        if (m_stalled) {
            return {};
        }
        std::vector<std::uint8_t> got = pty.Receive(1 << 16, timeoutMs);
        for (const auto& event : m_serialWire.Feed(got)) {
            EXPECT_TRUE(event.IsFrame()) << "serial: " << event.Describe();
        }
        return got;
    }
    if (m_handheld == nullptr) {
        return {};
    }
    const std::string got = m_handheld->Receive(1 << 16, timeoutMs);
    return {got.begin(), got.end()};
}

void WindowCase::Run() {
    for (int i = 0; i < CRemoteDlg::kPageCount; ++i) {
        StoreInt("ActiveApp" + std::to_string(i), 1);
    }
    StoreInt("IgnoreDisconnect", m_random.Chance(30) ? 1 : 0);
    RegisterTargets(registry, desktop);
    Open();
    duringBox = [this] {
        const auto linkBoxes =
            std::count_if(host.openBoxes.begin(), host.openBoxes.end(),
                          [](const std::string& text) { return text.starts_with("Error ("); });
        EXPECT_LE(linkBoxes, 1) << "a link error box opened inside another: "
                                << host.openBoxes.back();
    };
    if (m_random.Chance(30)) {
        StartShow();
    }
    m_serial = m_random.Chance(50);
    if (m_serial) {
        ConnectSerial();
    } else {
        // A port found free can be taken by another process before the
        // window binds it, more so with several fuzz runs side by side.
        for (int attempt = 0; attempt < 5 && !LinkOpen(); ++attempt) {
            ConnectNet();
        }
    }
    ASSERT_TRUE(LinkOpen()) << (host.messageBoxes.empty() ? "" : host.messageBoxes.back());

    for (int round = m_random.Between(1, 20); round > 0; --round) {
        const auto bytes =
            m_random.HandheldBytes(static_cast<std::size_t>(m_random.Between(1, 300)));
        std::size_t at = 0;
        for (std::size_t cut : m_random.Cuts(bytes.size(), 64)) {
            Send({bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(cut)});
            at = cut;
            Drain(0);
            if (m_random.Chance(10)) {
                Tabs().SelectFromUser(m_random.Between(0, Tabs().GetItemCount() - 1));
            }
            if (m_random.Chance(10)) {
                loop.Advance(CRemoteDlg::kPollPeriodMs);
            }
            loop.DeliverPosted();
        }
        if (m_serial && !m_hungUp && m_random.Chance(15)) {
            m_stalled = !m_stalled;
        }
        if (m_stalled) {
            // Past the write bound of a long frame: a write the handheld
            // has begun to take must still end whole.
            loop.Advance(kSerialWriteMsPerByte * 600);
        }
        if (m_serial && !m_hungUp && m_random.Chance(3)) {
            // The handheld is gone for good: the port fails from now on,
            // and closing is all that is left.
            pty.Hangup();
            m_hungUp = true;
        }
        if (!m_serial && m_handheld != nullptr && m_random.Chance(20)) {
            m_random.Chance(50) ? m_handheld->Reset() : m_handheld->Close();
            m_handheld.reset();
            loop.PollIo(0);
        }
        if (!m_serial) {
            ASSERT_NE(dlg->ListenSocket(), nullptr) << "the link stopped listening";
        }
    }
    if (m_stalled) {
        // The handheld reads again: what waited goes out whole.
        m_stalled = false;
        for (int round = 0; round < 1000 && dlg->SerialWaitingBytes() > 0; ++round) {
            Drain(5);
            loop.PollIo(0);
        }
        Drain(20);
    }
    if (!m_hungUp) {
        ExpectFullStateOfEveryPage();
    }

    dlg->Item<ui::Button>(ui::IDOK)->Click();
    EXPECT_FALSE(LinkOpen());
}

void WindowCase::ExpectFullStateOfEveryPage() {
    for (int tab = 0; tab < Tabs().GetItemCount(); ++tab) {
        if (Tabs().GetItemData(tab) == IDD_SETUP) {
            continue;
        }
        SCOPED_TRACE("tab " + Tabs().GetItemText(tab));
        Tabs().SelectFromUser(tab);
        loop.DeliverPosted();
        if (!m_serial) {
            m_handheld = Handheld();
        }
        Drain(0);
        Send({wire::kFullStateRequest});

        // Capability word, key map, status word, status text, notes: the
        // full state, whole, and nothing that does not decode.
        const std::vector<std::uint8_t> want{3, 4, 0, 1, 2};
        wire::FrameDecoder decoder;
        std::vector<std::uint8_t> types;
        for (int round = 0; round < 200; ++round) {
            loop.PollIo(round == 0 ? 0 : 1);
            for (const auto& event : decoder.Feed(Drain(round == 0 ? 0 : 1))) {
                ASSERT_TRUE(event.IsFrame()) << event.Describe();
                types.push_back(event.type);
            }
            if (std::search(types.begin(), types.end(), want.begin(), want.end()) != types.end()) {
                break;
            }
        }
        EXPECT_NE(std::search(types.begin(), types.end(), want.begin(), want.end()), types.end())
            << types.size() << " frames came";
    }
}

}  // namespace

void FuzzMainWindow(std::uint32_t seed) {
    WindowCase(seed).Run();
}
