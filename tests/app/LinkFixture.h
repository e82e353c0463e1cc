#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "PseudoTerminal.h"
#include "RecordingPage.h"
#include "ShellFixture.h"
#include "link/LoopbackClient.h"
#include "support/LoopbackPort.h"

class CLinkSocket;

// The frames in the bytes, as the handheld's decoder reads them: "caps
// 000007FF", "keys 534E...", "word 00000000", "text 'No connection'",
// "notes ''", or "error: ..." for what is not a whole frame.
std::vector<std::string> DecodeFrames(const std::vector<std::uint8_t>& bytes);
std::vector<std::string> DecodeFrames(const std::string& bytes);

// The full state of a recording page before any poll, as DecodeFrames tells
// it, and its size on the wire.
std::vector<std::string> RecordingFullState(int index);
constexpr std::size_t kRecordingFullStateBytes = 10 + 18 + 10 + 20 + 7;

// The texts of the wait popups that the window has now.
std::vector<std::string> WaitPopupTexts(const ui::Dialog& window);

// The main window with recording pages, the handheld's ends of its links,
// and one journal of what the pages were asked, what the store was given
// and which message boxes came up ("box ..."), in order.
class LinkTest : public ShellTest {
protected:
    LinkTest();

    // Opens the main window with recording pages and tabs for the pages in
    // active; the Setup tab is shown.
    RecordingRemoteDlg& OpenWithPages(std::initializer_list<int> active = {0, 1, 2});
    RecordingPage& Page(int index) const;
    // Shows the tab of the application page with that index, or Setup for -1.
    void Show(int index);

    // Chooses the link kind, types the port text and presses Connect.
    void Connect(int kind, const std::string& portText);
    // Connects to the pseudo-terminal's slave, or to a free port.
    void ConnectSerial() { Connect(0, pty.SlavePath()); }
    void ConnectNet();
    // Opens the window with recording pages, shows the iTunes page and
    // connects the serial link; the full state it sent is read and the
    // journal cleared. The caller asserts LinkOpen().
    void ConnectSerialOnITunes();
    bool LinkOpen() const { return dlg->SerialHandle() >= 0 || dlg->ListenSocket() != nullptr; }
    const CLinkSocket* Client() const;

    // A handheld connecting over loopback, once the link has accepted it
    // (receiveBuffer: see LoopbackClient).
    std::unique_ptr<LoopbackClient> Handheld(const std::string& from = "127.0.0.1",
                                             int receiveBuffer = 0);
    // The handheld sends 0 and gets the shown page's full state: the frames
    // it received, as DecodeFrames tells them.
    std::vector<std::string> AskFullState(LoopbackClient& handheld, int index = 2);
    // Lets the loop see its descriptors until done() holds (at most 3 s).
    bool PollUntil(const std::function<bool()>& done);
    // One tick of the poll timer.
    void Tick() { loop.FireTimer(*dlg, CRemoteDlg::kPollTimer); }
    // The journal since the last look.
    std::vector<std::string> TakeJournal();
    // Whether each control of the connection panel is enabled.
    std::vector<bool> PanelEnabled() const;

public:
    std::vector<std::string> journal;
    // Runs inside each message box, after the journal has noted it.
    std::function<void()> duringBox;
    PseudoTerminal pty;
    std::uint16_t port = 0;
    // The page index that OpenWithPages leaves as the program built it, not
    // a recording page (-1: none); Page() must not be asked for it.
    int realPage = -1;
};
