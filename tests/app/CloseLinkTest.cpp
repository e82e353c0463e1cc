// The close sequence in its order for each kind of link, and HotSync
// around the serial link.
#include <ostream>

#include "HotSyncFolder.h"
#include "LinkFixture.h"
#include "link/NetworkLink.h"
#include "link/SerialPort.h"
#include "resources/ResourceIds.h"
#include "ui/Button.h"
#include "ui/Edit.h"

using namespace resources;

namespace {

// InstallHotSync writes the folder's path under this key; without it, as in the NotInstalled case,
// no HotSync call is expected.
constexpr const char* kHotSyncKey = "Software\\U.S. Robotics\\Pilot Desktop\\Core";

// Shared by the close-order and HotSync tests. SetUp only checks the pseudo-terminal and leaves
// opening the dialog to each test, so that a test can store settings and install HotSync first.
class CloseLinkTest : public LinkTest {
protected:
    void SetUp() override { ASSERT_FALSE(pty.SlavePath().empty()); }

    // A HotSync manager whose serial communication is on.
    void InstallHotSync() {
        hotSync = std::make_unique<HotSyncFolder>();
        hotSyncStore.WriteProfileString(kHotSyncKey, "Path", hotSync->Path());
    }
    void PressExit() { dlg->Item<ui::Button>(IDOK)->Click(); }
    // The fallback text makes a setting that was never stored fail the comparison instead of
    // passing as empty.
    std::string StoredText(const std::string& name) {
        return store.GetProfileString("Options", name, "(none)");
    }

    std::unique_ptr<HotSyncFolder> hotSync;
};

enum class Link { None, Serial, Net };

struct CloseCase {
    const char* name;
    Link link;
    std::optional<std::uint32_t> storedKind;
    // The kind expected in the store after the close: 0 for serial, 1 for network, 0xFFFFFFFF (-1
    // as unsigned) when no kind is selected.
    std::uint32_t savedKind;
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
};

class CloseOrderTest : public CloseLinkTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseOrderTest, SavesThePanelAndKeyMapsClosesEveryPageThenThePort) {
    const CloseCase& c = GetParam();
    InstallHotSync();
    if (c.storedKind) {
        StoreInt("IPSerial", *c.storedKind);
    }
    // Only iTunes has a tab; the other pages have no window.
    OpenWithPages({2});
    Show(2);
    dlg->Item<ui::Edit>(IDC_COMPORT)->TypeText("ttyS7");
    dlg->Item<ui::Edit>(IDC_IPPORT)->TypeText(" 7001");
    std::unique_ptr<LoopbackClient> handheld;
    if (c.link == Link::Serial) {
        ConnectSerial();
        ASSERT_GE(dlg->SerialHandle(), 0);
    } else if (c.link == Link::Net) {
        ConnectNet();
        handheld = Handheld();
    }
    const std::string typedSerial = dlg->GetDlgItemText(IDC_COMPORT);
    const std::string typedNet = dlg->GetDlgItemText(IDC_IPPORT);
    hotSync->TakeCalls();
    TakeJournal();

    host.onFlush = [&] {
        for (const std::string& text : WaitPopupTexts(*dlg)) {
            if (!text.empty()) {
                journal.push_back("wait " + text);
            }
        }
    };
    bool timerAtClose = true;
    bool linkAtClose = false;
    Page(0).onClose = [&] {
        timerAtClose = loop.IsTimerSet(*dlg, CRemoteDlg::kPollTimer);
        linkAtClose = LinkOpen();
    };
    PressExit();

    EXPECT_EQ(TakeJournal(),
              (std::vector<std::string>{
                  "wait Wait... Cleaning up and closing.", "store Options/ComPort",
                  "store Options/IPPort", "store Options/WebPort", "store Options/IPSerial",
                  "store Options/PPT", "store Options/WMP", "store Options/iTunes", "close PPT",
                  "close WMP", "close iTunes"}));
    EXPECT_FALSE(timerAtClose) << "the timer stops first";
    EXPECT_EQ(linkAtClose, c.link != Link::None) << "the port closes after the pages";
    EXPECT_FALSE(LinkOpen());
    EXPECT_TRUE(WaitPopupTexts(*dlg).empty());
    EXPECT_TRUE(host.messageBoxes.empty());

    EXPECT_EQ(StoredText("ComPort"), typedSerial);
    EXPECT_EQ(StoredText("IPPort"), typedNet);
    EXPECT_EQ(StoredInt("IPSerial"), c.savedKind);
    for (int i = 0; i < CRemoteDlg::kPageCount; ++i) {
        const auto map = store.GetProfileBinary("Options", Page(i).ShortName());
        ASSERT_TRUE(map.has_value()) << Page(i).ShortName();
        EXPECT_EQ(*map, Bytes(Page(i).GetKeyMap().begin(), Page(i).GetKeyMap().end()));
    }

    // The port is free again; HotSync was touched only for a serial link.
    if (c.link == Link::Serial) {
        ui::RecordingHost other;
        const int fd = OpenSerialPort(pty.SlavePath(), other, nullptr);
        EXPECT_GE(fd, 0);
        CloseSerialPort(fd);
        EXPECT_EQ(hotSync->TakeCalls(), "HsCheckApiStatus\nHsSetCommStatus 0 1");
    } else {
        EXPECT_EQ(hotSync->TakeCalls(), "");
    }
    if (handheld) {
        EXPECT_TRUE(handheld->ClosedByPeer());
    }
    EXPECT_EQ(hotSync->CommStatus(), "1");
}

// Stored kind 7 leaves no kind selected, so the close saves 0xFFFFFFFF; with nothing stored and no
// connect, it saves 0.
INSTANTIATE_TEST_SUITE_P(Links, CloseOrderTest,
                         ::testing::Values(CloseCase{"NeverConnected", Link::None, std::nullopt, 0},
                                           CloseCase{"NeverConnectedNoKindSelected", Link::None, 7,
                                                     0xFFFFFFFFu},
                                           CloseCase{"Serial", Link::Serial, std::nullopt, 0},
                                           CloseCase{"Net", Link::Net, std::nullopt, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// HotSync's serial communication around a serial Connect and the close.
struct HotSyncCase {
    const char* name;
    bool installed;
    const char* statusBefore;
    bool portOpens;
    // Calls are joined by newlines, and an empty string means that none were made.
    const char* callsAtConnect;
    const char* statusWhileConnected;
    const char* callsAtClose;
    const char* statusAfter;
    friend void PrintTo(const HotSyncCase& c, std::ostream* os) { *os << c.name; }
};

class HotSyncTest : public CloseLinkTest, public ::testing::WithParamInterface<HotSyncCase> {};

TEST_P(HotSyncTest, IsSwitchedOffOnlyWhileThisProgramHoldsThePort) {
    const HotSyncCase& c = GetParam();
    if (c.installed) {
        InstallHotSync();
    } else {
        hotSync = std::make_unique<HotSyncFolder>();  // there, but no key says where
    }
    hotSync->SetCommStatus(c.statusBefore);
    OpenWithPages();
    Connect(0, c.portOpens ? pty.SlavePath() : "deskwand-no-such-device");
    EXPECT_EQ(LinkOpen(), c.portOpens);
    // Taking the calls also empties the record, so the check after the close sees new calls only.
    EXPECT_EQ(hotSync->TakeCalls(), c.callsAtConnect);
    EXPECT_EQ(hotSync->CommStatus(), c.statusWhileConnected);

    PressExit();
    EXPECT_EQ(hotSync->TakeCalls(), c.callsAtClose);
    EXPECT_EQ(hotSync->CommStatus(), c.statusAfter);
    EXPECT_FALSE(dlg->HotSyncSuspended());
}

// On: the status is read as 1, set to 0 at the connect and set back to 1 at the close. Off: it is
// read as 0, so there is nothing to switch off, and the close must not turn on what was off
// before.
INSTANTIATE_TEST_SUITE_P(
    States, HotSyncTest,
    ::testing::Values(HotSyncCase{"On", true, "1", true,
                                  "HsCheckApiStatus\nHsGetCommStatus 0\nHsSetCommStatus 0 0", "0",
                                  "HsCheckApiStatus\nHsSetCommStatus 0 1", "1"},
                      HotSyncCase{"Off", true, "0", true, "HsCheckApiStatus\nHsGetCommStatus 0",
                                  "0", "", "0"},
                      HotSyncCase{"NotInstalled", false, "1", true, "", "1", "", "1"},
                      // A port that does not open gives HotSync back at once.
                      HotSyncCase{"OnAndThePortFails", true, "1", false,
                                  "HsCheckApiStatus\nHsGetCommStatus 0\nHsSetCommStatus 0 0\n"
                                  "HsCheckApiStatus\nHsSetCommStatus 0 1",
                                  "1", "", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// HotSync is installed here and its communication is on, so the empty call list comes from the
// link kind, not from a missing key.
TEST_F(CloseLinkTest, ANetworkLinkNeverLoadsTheHotSyncLibrary) {
    InstallHotSync();
    OpenWithPages();
    ConnectNet();
    ASSERT_NE(dlg->ListenSocket(), nullptr);
    PressExit();
    EXPECT_EQ(hotSync->TakeCalls(), "");
    EXPECT_EQ(hotSync->CommStatus(), "1");
}

}  // namespace
