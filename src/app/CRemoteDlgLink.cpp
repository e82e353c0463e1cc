// The main window's side of the link to the handheld: Connect, the poll
// tick, the bytes that come in, the frames that go out, the close sequence
// and HotSync around the serial port. The serial port's own reading and
// writing are in CRemoteDlgSerial.cpp.
#include <utility>

#include "app/CPairPhoneDlg.h"
#include "app/CRemoteDlg.h"
#include "link/CLinkSocket.h"
#include "link/CListenSocket.h"
#include "link/ErrorText.h"
#include "link/HotSync.h"
#include "link/NetworkLink.h"
#include "link/PeerPolicy.h"
#include "link/SerialPort.h"
#include "link/WebConnection.h"
#include "link/WebLink.h"
#include "pages/CControlPage.h"
#include "pages/CWaitDlg.h"
#include "resources/FormatString.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/SettingsStore.h"

using namespace resources;

// ---- opening ----------------------------------------------------------------

bool CRemoteDlg::LinkOpen() const {
    return m_hSerial != kInvalidSerial || m_pListen != nullptr || m_pWeb != nullptr;
}

void CRemoteDlg::OnConnect() {
    if (LinkOpen()) {
        return;  // one link until the end; the panel is locked by now
    }
    CWaitDlg wait(this);
    wait.SetText(LoadString(IDS_WAIT_CONNECTING));

    std::string failure;
    m_nDropReportedLink = 0;
    const int kind = GetLinkKind();
    if (kind == 2) {
        // The same rule for the web page's port as for the net port's.
        const std::string text = GetDlgItemText(IDC_WEBPORT);
        if (const auto port = ParseNetPort(text)) {
            m_pWeb = OpenWebLink(*this, *port, failure);
        } else {
            failure = NotAPortText(text);
        }
    } else if (kind != 0) {
        // The port text must name a port from 1 to 65535: white space around
        // the digits and a leading '+' are allowed, nothing else (see
        // ParseNetPort). A text that names no usable port is refused with
        // message 9005, as a port that cannot be opened is, instead of
        // listening on whatever port the digits wrap to, or on a random one.
        const std::string text = GetDlgItemText(IDC_IPPORT);
        if (const auto port = ParseNetPort(text)) {
            m_pListen = OpenNetworkLink(*this, *port, failure);
        } else {
            failure = NotAPortText(text);
        }
    } else {
        SuspendHotSync();
        m_strSerialPath = SerialDevicePath(GetDlgItemText(IDC_COMPORT));
        m_hSerial = OpenSerialPort(GetDlgItemText(IDC_COMPORT), failure);
        if (m_hSerial != kInvalidSerial) {
            OpenSerialOutput();
        } else {
            // The user may correct the port or give up; HotSync is not left
            // off meanwhile.
            RestoreHotSync();
        }
    }

    if (LinkOpen()) {
        ShowLinkState(m_pWeb      ? "phone page at " + m_pWeb->PageAddress()
                      : m_pListen ? "listening on port " + std::to_string(m_pListen->LocalPort())
                                  : m_strSerialPath + " open");
        for (int id : {IDC_LINKKIND, IDC_COMPORT, IDC_IPPORT, IDC_WEBPORT, IDC_CONNECT}) {
            EnableDlgItem(id, false);
        }
        if (m_pWeb) {
            // Pairing takes Connect's place, which has done its work.
            ShowDlgItem(IDC_CONNECT, false);
            ShowDlgItem(IDC_PAIRPHONE, true);
        }
        if (CControlPage* page = GetCurrentPage()) {
            page->SetFocus();
            ShowingFailure([page] { page->SendFullState(); });
        }
        m_bInPoll = false;
        SetTimer(kPollTimer, kPollPeriodMs);
    }
    // The popup goes first: a box under it would leave the user waiting.
    wait.DestroyWindow();
    if (!failure.empty()) {
        MessageBox(failure);
    }
    if (m_pWeb) {
        // A phone needs the pair before anything else.
        OnPairPhone();
    }
}

// ---- what comes from the handheld ------------------------------------------

ui::LRESULT CRemoteDlg::OnTimer(ui::WPARAM, ui::LPARAM) {
    // A tick that comes while another still runs (a page call lets messages
    // through while it waits) is skipped, not queued.
    if (m_bInPoll) {
        return 0;
    }
    m_bInPoll = true;
    try {
        const int count = m_hSerial != kInvalidSerial ? ReadSerialSlice() : 0;
        if (count == 0) {
            if (CControlPage* page = GetCurrentPage()) {
                page->RefreshStatus();
            }
        }
    } catch (const std::exception& failure) {
        // The rest of the tick is skipped; the next one polls again.
        ShowFailure(failure);
    }
    m_bInPoll = false;
    WatchSerial(true);
    return 0;
}

void CRemoteDlg::ShowLinkError(const std::string& text) {
    if (m_bClosing) {
        if (m_bClosingBoxShown) {
            return;
        }
        m_bClosingBoxShown = true;
    }
    ShowOneBox(text);
}

void CRemoteDlg::ShowOneBox(const std::string& text) {
    // Any peer can make an error: one box at a time, so that they cannot
    // stack boxes and nested loops without end. The title counts the rest.
    if (m_bBoxOpen) {
        ++m_nErrorsMeanwhile;
        ShowLinkState(m_strLinkState);
        return;
    }
    m_bBoxOpen = true;
    m_nErrorsMeanwhile = 0;
    ShowLinkState(m_strLinkState);
    MessageBox(text);
    m_bBoxOpen = false;
}

void CRemoteDlg::OnNetByte(std::uint8_t byte) {
    if (byte == wire::kLeave && (m_pListen || m_pWeb)) {
        // Safe from inside the connection's own receive handler: it is
        // destroyed once that has returned.
        if (m_pListen) {
            m_pListen->CloseClient();
        } else {
            m_pWeb->CloseClient();
        }
        ShowLinkState("handheld left");
    }
    if (CControlPage* page = GetCurrentPage()) {
        ShowingFailure([page, byte] { page->OnLinkByte(byte); });
    }
}

void CRemoteDlg::OnHandheldArrived(std::uint32_t address) {
    ShowLinkState("handheld at " + PeerPolicy::AddressText(address));
}

void CRemoteDlg::OnHandheldLeft() {
    ShowLinkState("handheld left");
    // Gone without 'X': the page does what 'X' makes it do, so that a
    // minimised window comes back rather than the program seeming gone.
    if (CControlPage* page = GetCurrentPage()) {
        ShowingFailure([page] { page->OnHandheldGone(); });
    }
}

void CRemoteDlg::ShowLinkState(const std::string& state) {
    m_strLinkState = state;
    const resources::DialogTemplate* t = Template();
    const std::string name = t != nullptr && t->caption != nullptr ? t->caption : "";
    std::string title = name;
    if (!state.empty()) {
        title += " - " + state;
    }
    if (m_nErrorsMeanwhile > 0) {
        title += " - " + std::to_string(m_nErrorsMeanwhile) + " more error" +
                 (m_nErrorsMeanwhile == 1 ? "" : "s");
    }
    SetWindowText(title);
}

void CRemoteDlg::ReportNetReadError(int errorCode) {
    ShowLinkError(FormatError(IDS_ERR_READNET, errorCode, NetSubject()));
}

void CRemoteDlg::ReportNetWriteError(int errorCode) {
    ShowLinkError(FormatError(IDS_ERR_WRITENET, errorCode, NetSubject()));
}

std::string CRemoteDlg::NetSubject() const {
    if (m_pWeb) {
        return std::to_string(m_pWeb->LocalPort());
    }
    return m_pListen ? std::to_string(m_pListen->LocalPort()) : GetDlgItemText(IDC_IPPORT);
}

void CRemoteDlg::ShowingFailure(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
}

void CRemoteDlg::ShowFailure(const std::exception& failure) {
    ShowOneBox(failure.what());
}

// ---- what goes to the handheld ---------------------------------------------

bool CRemoteDlg::WriteLink(const std::uint8_t* bytes, std::size_t count) {
    // A frame's header waits for its payload, and the frames of a group for
    // the group's end, so that all leave in one write; a write never waits
    // for the handheld.
    const bool grouped = m_nFrameGroups > 0 && m_nGroupLink != 0 && m_nGroupLink == CurrentLink();
    return PutLink(bytes, count, std::exchange(m_bMoreFollows, false) || grouped);
}

void CRemoteDlg::BeginFrames() {
    if (m_nFrameGroups++ == 0) {
        m_nGroupLink = CurrentLink();
    }
}

void CRemoteDlg::EndFrames() {
    if (m_nFrameGroups == 0 || --m_nFrameGroups > 0) {
        return;
    }
    // The group's link may have gone or been replaced meanwhile: then its
    // output went with it, and nothing of the group is left to send.
    if (m_nGroupLink != 0 && m_nGroupLink == CurrentLink()) {
        PutLink(nullptr, 0, false);
    }
    m_nGroupLink = 0;
}

bool CRemoteDlg::PutLink(const std::uint8_t* bytes, std::size_t count, bool more) {
    if (m_hSerial != kInvalidSerial) {
        if (!m_pSerialOut->Write(bytes, count, more)) {
            ShowSerialError(IDS_ERR_WRITESERIAL, m_pSerialOut->Error());
            return false;
        }
    } else if (CLinkSocket* client = m_pListen ? m_pListen->Client() : nullptr) {
        if (!client->Write(bytes, count, more)) {
            ShowLinkError(FormatError(IDS_ERR_WRITENET, client->LastError(), NetSubject()));
            return false;
        }
    } else if (WebConnection* phone = m_pWeb ? m_pWeb->Client() : nullptr) {
        if (!phone->Write(bytes, count, more)) {
            ShowLinkError(FormatError(IDS_ERR_WRITENET, phone->LastError(), NetSubject()));
            return false;
        }
    }
    return true;
}

const CLinkSocket* CRemoteDlg::DataConnection() const {
    return m_pListen ? m_pListen->Client() : nullptr;
}

std::uint64_t CRemoteDlg::CurrentLink() const {
    // Connections are numbered from 1; a serial link is the only link.
    if (m_hSerial != kInvalidSerial) {
        return 1;
    }
    if (const WebConnection* phone = m_pWeb ? m_pWeb->Client() : nullptr) {
        return phone->HasOutput() ? phone->Number() : 0;
    }
    const CLinkSocket* connection = DataConnection();
    return connection != nullptr && connection->HasOutput() ? connection->Number() : 0;
}

bool CRemoteDlg::SendFrameHeader(wire::FrameType type, std::uint16_t length) {
    const auto header = wire::FrameHeader(type, length);
    return WriteLink(header.data(), header.size());
}

void CRemoteDlg::ReportDroppedFrames(std::uint64_t link, std::size_t dropped) {
    // Once for a link: the handheld hears nothing of it, the user should.
    if (link == 0 || link != CurrentLink() || link == m_nDropReportedLink) {
        return;
    }
    m_nDropReportedLink = link;
    ShowLinkError(resources::FormatString(IDS_ERR_FRAMESDROPPED, static_cast<long>(dropped)));
}

void CRemoteDlg::SendFrame(wire::FrameType type, std::vector<std::uint8_t> payload) {
    m_frames.Send(FrameQueue::Frame{type, std::move(payload), CurrentLink()},
                  [this](const FrameQueue::Frame& frame) { WriteFrame(frame); });
}

void CRemoteDlg::WriteFrame(const FrameQueue::Frame& frame) {
    // A frame goes only to the link it was made for, and its payload only
    // where its header went: a connection that came meanwhile gets none of
    // it.
    if (frame.link != CurrentLink()) {
        return;
    }
    m_bMoreFollows = true;
    const bool header =
        SendFrameHeader(frame.type, static_cast<std::uint16_t>(frame.payload.size()));
    m_bMoreFollows = false;
    if (header && frame.link == CurrentLink()) {
        WriteLink(frame.payload.data(), frame.payload.size());
    }
}

void CRemoteDlg::SendStatusWord(std::uint32_t value) {
    const auto payload = wire::WordPayload(value);
    SendFrame(wire::FrameType::StatusWord, {payload.begin(), payload.end()});
}

void CRemoteDlg::SendCapabilities(std::uint32_t value) {
    const auto payload = wire::WordPayload(value);
    SendFrame(wire::FrameType::Capabilities, {payload.begin(), payload.end()});
}

void CRemoteDlg::SendStatusText(const std::string& text) {
    SendFrame(wire::FrameType::StatusText, wire::TextPayload(text));
}

void CRemoteDlg::SendNotesText(const std::string& text) {
    SendFrame(wire::FrameType::NotesText, wire::TextPayload(text));
}

void CRemoteDlg::SendKeyMap(const wire::KeyMap& keyMap) {
    SendFrame(wire::FrameType::KeyMap, {keyMap.begin(), keyMap.end()});
}

// ---- closing ----------------------------------------------------------------

void CRemoteDlg::CloseLink() {
    CWaitDlg wait(this);
    wait.SetText(LoadString(IDS_WAIT_CLOSING));
    m_bClosing = true;
    m_bClosingBoxShown = false;
    KillTimer(kPollTimer);
    // The port's readiness is read by the same code as the tick: it stops too.
    m_bSerialReading = false;
    WatchSerial(false);

    m_settings.WriteProfileString(SettingsStore::kOptions, "ComPort", GetDlgItemText(IDC_COMPORT));
    m_settings.WriteProfileString(SettingsStore::kOptions, "IPPort", GetDlgItemText(IDC_IPPORT));
    m_settings.WriteProfileString(SettingsStore::kOptions, "WebPort", GetDlgItemText(IDC_WEBPORT));
    const auto* combo = Item<ui::ComboBox>(IDC_LINKKIND);
    const int kind = combo != nullptr ? combo->GetCurSel() : -1;
    // No selection is stored as -1, which reads back as no selection.
    m_settings.WriteProfileInt(SettingsStore::kOptions, "IPSerial",
                               static_cast<std::uint32_t>(kind));

    for (auto& page : m_pPages) {
        page->SaveKeyMap();
    }
    // Every page is told, whatever the one before it did.
    for (auto& page : m_pPages) {
        ShowingFailure([&page] { page->CloseTarget(); });
    }

    if (m_hSerial != kInvalidSerial) {
        CloseSerial();
        RestoreHotSync();
    } else if (m_pListen) {
        m_pListen.reset();
    } else if (m_pWeb) {
        m_pPairDlg.reset();
        m_pWeb.reset();
    }
    m_bClosing = false;
    wait.DestroyWindow();
}

void CRemoteDlg::SuspendHotSync() {
    ::SuspendHotSync(m_hotSyncStore, m_bHotSyncSuspended);
}

void CRemoteDlg::RestoreHotSync() {
    ::RestoreHotSync(m_hotSyncStore, m_bHotSyncSuspended);
}
