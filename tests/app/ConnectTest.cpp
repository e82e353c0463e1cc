// Connect: the link kinds, what a failed open leaves, what a good one locks
// and sends, and the port texts the network link takes.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <ostream>

#include "LinkFixture.h"
#include "link/CListenSocket.h"
#include "link/SerialPort.h"
#include "resources/ResourceIds.h"
#include "support/TempFolder.h"
#include "ui/Button.h"

using namespace resources;

namespace {

const std::vector<bool> kPanelEnabled{true, true, true, true};
const std::vector<bool> kPanelLocked{false, false, false, false};

class ConnectTest : public LinkTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(pty.SlavePath().empty());
        OpenWithPages();
        host.onFlush = [this] {
            for (const std::string& text : WaitPopupTexts(*dlg)) {
                if (!text.empty()) {
                    painted.push_back(text);
                }
            }
        };
    }

    void TearDown() override {
        for (int fd : held) {
            CloseSerialPort(fd);
        }
    }

public:
    std::vector<std::string> painted;
    // Ports that other programs hold.
    std::vector<int> held;
    std::unique_ptr<fixtures::ForeignListener> foreign;
    fixtures::TempFolder folder;
};

// A Connect that cannot open its port: the message, and nothing else
// changes, so that the user can correct the port and try again.
struct OpenFailure {
    const char* name;
    int kind;
    // Sets the failure up and gives the port text.
    std::function<std::string(ConnectTest&)> portText;
    // The system's message, and on a second line why, after what failed
    // (the device or the port text).
    std::string message;
    std::string reason;
    std::string Expected(const std::string& text) const {
        const std::string subject = kind == 0 && text.front() != '/' ? "/dev/" + text : text;
        return message + "\n" + subject + ": " + reason;
    }
    friend void PrintTo(const OpenFailure& c, std::ostream* os) { *os << c.name; }
};

class OpenFailureTest : public ConnectTest, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFailureTest, ShowsItsMessageAndLeavesThePanelOpen) {
    const OpenFailure& c = GetParam();
    Show(2);
    TakeJournal();
    const std::string text = c.portText(*this);
    std::vector<std::string> popupsAtBox{"box not shown"};
    duringBox = [&] { popupsAtBox = WaitPopupTexts(*dlg); };
    Connect(c.kind, text);
    duringBox = nullptr;

    const std::string message = c.Expected(text);
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{message});
    EXPECT_TRUE(popupsAtBox.empty()) << "the box stood under the popup";
    EXPECT_FALSE(LinkOpen());
    EXPECT_EQ(PanelEnabled(), kPanelEnabled);
    EXPECT_TRUE(host.disabledControls.empty());
    EXPECT_FALSE(loop.IsTimerSet(*dlg, CRemoteDlg::kPollTimer));
    EXPECT_EQ(painted, std::vector<std::string>{"Wait... Connecting."});
    EXPECT_TRUE(WaitPopupTexts(*dlg).empty()) << "the popup is gone";
    loop.Advance(500);
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"box " + message})
        << "no full state and no polls without a link";

    // The user corrects the port and tries again.
    host.messageBoxes.clear();
    if (c.kind == 0) {
        PseudoTerminal other;
        Connect(0, other.SlavePath());
    } else {
        ConnectNet();
    }
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_TRUE(LinkOpen());
    EXPECT_EQ(PanelEnabled(), kPanelLocked);
}

auto PortText(const char* text) {
    return [text](ConnectTest&) { return std::string(text); };
}

const std::string kOpenIp = "Error opening IP port";
const std::string kNotAPort = "not a port from 1 to 65535";

std::string OpenSerial(int error) {
    return "Error opening serial port: " + std::to_string(error);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, OpenFailureTest,
    ::testing::Values(OpenFailure{"MissingSerialDevice", 0, PortText("deskwand-no-such-device"),
                                  OpenSerial(ENOENT), "No such file or directory"},
                      OpenFailure{"SerialDeviceHeldByAnotherProgram", 0,
                                  [](ConnectTest& t) {
                                      ui::RecordingHost other;
                                      t.held.push_back(
                                          OpenSerialPort(t.pty.SlavePath(), other, nullptr));
                                      return t.pty.SlavePath();
                                  },
                                  OpenSerial(EBUSY), "Device or resource busy"},
                      // Only a terminal is a serial port.
                      OpenFailure{"SerialPortIsARegularFile", 0,
                                  [](ConnectTest& t) {
                                      const auto file = t.folder.File("COM5");
                                      std::ofstream(file) << "text";
                                      return file.string();
                                  },
                                  OpenSerial(ENOTTY), "Inappropriate ioctl for device"},
                      OpenFailure{"SerialPortIsDevNull", 0, PortText("null"), OpenSerial(ENOTTY),
                                  "Inappropriate ioctl for device"},
                      OpenFailure{"NetPortInUse", 1,
                                  [](ConnectTest& t) {
                                      t.foreign = std::make_unique<fixtures::ForeignListener>();
                                      return std::to_string(t.foreign->Port());
                                  },
                                  kOpenIp, "Address already in use"},
                      // Port texts that name no usable port are refused, not wrapped into
                      // 16 bits or read as 0 (which would listen on a random port).
                      OpenFailure{"EmptyPortText", 1, PortText(""), kOpenIp, kNotAPort},
                      OpenFailure{"NoDigits", 1, PortText("abc"), kOpenIp, kNotAPort},
                      OpenFailure{"PortZero", 1, PortText("0"), kOpenIp, kNotAPort},
                      OpenFailure{"Negative", 1, PortText("-6363"), kOpenIp, kNotAPort},
                      OpenFailure{"AboveTheRange", 1, PortText("65536"), kOpenIp, kNotAPort},
                      OpenFailure{"WouldWrapTo4464", 1, PortText("70000"), kOpenIp, kNotAPort},
                      OpenFailure{"TrailingLetters", 1, PortText("6363x"), kOpenIp, kNotAPort},
                      OpenFailure{"SpaceBetweenDigits", 1, PortText("63 63"), kOpenIp, kNotAPort}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectTest, AFileNamedAsSerialPortIsNeverWrittenTo) {
    // With a page shown, an open port would get its full state at once, and
    // its bytes would be taken as keys.
    std::string text = "ZEB";
    text += '\0';
    text += "\x01 the first bytes of a document\n";
    const auto file = folder.File("ttyS0");
    std::ofstream(file, std::ios::binary) << text;
    Show(2);
    TakeJournal();
    Connect(0, file.string());
    loop.Advance(500);
    EXPECT_FALSE(LinkOpen());
    EXPECT_EQ(TakeJournal(),
              std::vector<std::string>{"box Error opening serial port: " + std::to_string(ENOTTY) +
                                       "\n" + file.string() + ": Inappropriate ioctl for device"});
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

// Port texts that name a usable port, with what may stand around the digits.
TEST_F(ConnectTest, NetPortTextsAroundTheDigits) {
    const std::pair<const char*, const char*> cases[] = {{"", ""},  {"  ", ""},   {"\t", " "},
                                                         {"+", ""}, {" +", "  "}, {"000", ""}};
    for (const auto& [before, after] : cases) {
        const std::uint16_t free = fixtures::FreePort();
        const std::string text = before + std::to_string(free) + after;
        SCOPED_TRACE('"' + text + '"');
        dlg.reset();
        OpenWithPages();
        Connect(1, text);
        EXPECT_TRUE(host.messageBoxes.empty());
        ASSERT_NE(dlg->ListenSocket(), nullptr);
        EXPECT_EQ(dlg->ListenSocket()->LocalPort(), free);
    }
}

// A Connect that opens its port: the panel locked in order, the shown
// page's full state, the poll timer at 50 ms. The handheld's end is the
// pseudo-terminal or a loopback client.
struct OpenCase {
    const char* name;
    int kind;
    bool pageShown;
    friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
};

class OpenTest : public ConnectTest, public ::testing::WithParamInterface<OpenCase> {
protected:
    // What the handheld has received, as frames: the full state, or nothing
    // for a while.
    std::vector<std::string> Received(bool fullState) {
        const std::size_t count = fullState ? kRecordingFullStateBytes : 1;
        const int timeoutMs = fullState ? 1000 : 30;
        if (GetParam().kind == 0) {
            return DecodeFrames(pty.Receive(count, timeoutMs));
        }
        return DecodeFrames(handheld->Receive(count, timeoutMs));
    }
    void Send(const std::string& bytes) {
        if (GetParam().kind == 0) {
            pty.Send({bytes.begin(), bytes.end()});
            Tick();
        } else {
            handheld->Send(bytes);
            // Bounded either way: with Setup shown no page sees the byte.
            for (int round = 0; round < 20; ++round) {
                loop.PollIo(5);
            }
        }
    }

    std::unique_ptr<LoopbackClient> handheld;
};

TEST_P(OpenTest, LocksThePanelSendsTheShownPageAndPolls) {
    const OpenCase& c = GetParam();
    if (c.pageShown) {
        Show(2);
    }
    TakeJournal();
    const int loopsBefore = loop.NestedLoopCount();
    EXPECT_EQ(dlg->GetWindowText(), "Deskwand");
    c.kind == 0 ? ConnectSerial() : ConnectNet();
    EXPECT_TRUE(host.messageBoxes.empty());
    ASSERT_TRUE(LinkOpen());
    EXPECT_EQ(dlg->GetWindowText(), c.kind == 0
                                        ? "Deskwand - " + pty.SlavePath() + " open"
                                        : "Deskwand - listening on port " + std::to_string(port));
    EXPECT_EQ(host.disabledControls,
              (std::vector<int>{IDC_LINKKIND, IDC_COMPORT, IDC_IPPORT, IDC_WEBPORT, IDC_CONNECT}));
    EXPECT_EQ(painted, std::vector<std::string>{"Wait... Connecting."});
    EXPECT_TRUE(WaitPopupTexts(*dlg).empty());
    EXPECT_EQ(loop.NestedLoopCount(), loopsBefore);
    EXPECT_EQ(TakeJournal(), c.pageShown ? std::vector<std::string>{"iTunes full state"}
                                         : std::vector<std::string>{});
    if (c.pageShown) {
        EXPECT_EQ(desktop.GetFocus(), &Page(2));
    }
    if (c.kind == 1) {
        // The full state went nowhere: no handheld had connected.
        handheld = Handheld();
    }
    const bool sentAtConnect = c.pageShown && c.kind == 0;
    EXPECT_EQ(Received(sentAtConnect),
              sentAtConnect ? RecordingFullState(2) : std::vector<std::string>{});

    // The poll timer: every 50 ms, polling the shown page only.
    loop.Advance(49);
    EXPECT_TRUE(journal.empty());
    loop.Advance(1);
    EXPECT_EQ(TakeJournal(), c.pageShown ? std::vector<std::string>{"iTunes refresh"}
                                         : std::vector<std::string>{});

    // The handheld asks for everything; with Setup shown the byte is dropped.
    Send(std::string(1, '\0'));
    EXPECT_EQ(Received(c.pageShown),
              c.pageShown ? RecordingFullState(2) : std::vector<std::string>{});
    if (!c.pageShown) {
        EXPECT_TRUE(TakeJournal().empty());
        Show(2);
        EXPECT_EQ(Received(true), RecordingFullState(2));
    }

    // Connect is locked now: a second press does nothing.
    host.disabledControls.clear();
    dlg->Item<ui::Button>(IDC_CONNECT)->Click();
    dlg->SendMessage(ui::WM_COMMAND, ui::MakeWParam(IDC_CONNECT, ui::BN_CLICKED), 0);
    EXPECT_TRUE(host.disabledControls.empty());
    EXPECT_TRUE(host.messageBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Links, OpenTest,
                         ::testing::Values(OpenCase{"SerialWithSetupShown", 0, false},
                                           OpenCase{"SerialWithPageShown", 0, true},
                                           OpenCase{"NetWithSetupShown", 1, false},
                                           OpenCase{"NetWithPageShown", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
