// The main window's side of the link to the handheld: Connect, the poll
// tick, the bytes that come in, the frames that go out, the close sequence
// and HotSync around the serial port.
#include <utility>

#include "app/CRemoteDlg.h"
#include "app/SettingsStore.h"
#include "link/CLinkSocket.h"
#include "link/CListenSocket.h"
#include "link/ErrorText.h"
#include "link/HotSync.h"
#include "link/NetworkLink.h"
#include "link/SerialPort.h"
#include "pages/CControlPage.h"
#include "pages/CWaitDlg.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

using namespace resources;

// ---- opening ----------------------------------------------------------------

bool CRemoteDlg::LinkOpen() const {
    return m_hSerial != kInvalidSerial || m_pListen != nullptr;
}

void CRemoteDlg::OnConnect() {
    if (LinkOpen()) {
        return;  // one link until the end; the panel is locked by now
    }
    CWaitDlg wait(this);
    wait.SetText(LoadString(IDS_WAIT_CONNECTING));

    if (GetLinkKind() != 0) {
        // The port text must name a port from 1 to 65535: white space around
        // the digits and a leading '+' are allowed, nothing else (see
        // ParseNetPort). A text that names no usable port is refused with
        // message 9005, as a port that cannot be opened is, instead of
        // listening on whatever port the digits wrap to, or on a random one.
        if (const auto port = ParseNetPort(GetDlgItemText(IDC_IPPORT))) {
            m_pListen = OpenNetworkLink(*this, *port);
        } else {
            MessageBox(LoadString(IDS_ERR_OPENIP));
        }
    } else {
        SuspendHotSync();
        m_hSerial = OpenSerialPort(GetDlgItemText(IDC_COMPORT), m_desktop.GetHost(), this);
        if (m_hSerial == kInvalidSerial) {
            // The user may correct the port or give up; HotSync is not left
            // off meanwhile.
            RestoreHotSync();
        }
    }

    if (LinkOpen()) {
        for (int id : {IDC_LINKKIND, IDC_COMPORT, IDC_IPPORT, IDC_CONNECT}) {
            EnableDlgItem(id, false);
        }
        if (CControlPage* page = GetCurrentPage()) {
            page->SetFocus();
            ShowingFailure([page] { page->SendFullState(); });
        }
        m_bInPoll = false;
        SetTimer(kPollTimer, kPollPeriodMs);
    }
    wait.DestroyWindow();
}

// ---- what comes from the handheld ------------------------------------------

ui::LRESULT CRemoteDlg::OnTimer(ui::WPARAM, ui::LPARAM) {
    // A tick that comes while another still runs (a page call lets messages
    // through while it waits) is skipped, not queued.
    if (m_bInPoll) {
        return 0;
    }
    m_bInPoll = true;
    int count = 0;
    try {
        // Everything that has arrived since the last tick, one byte a read.
        while (m_hSerial != kInvalidSerial) {
            const SerialResult read = ReadSerialByte(m_hSerial);
            if (!read.ok) {
                MessageBox(FormatError(IDS_ERR_READSERIAL, read.error));
                KillTimer(kPollTimer);
                break;
            }
            if (read.count == 0) {
                break;
            }
            if (CControlPage* page = GetCurrentPage()) {
                page->OnLinkByte(read.byte);
            }
            ++count;
        }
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
    return 0;
}

void CRemoteDlg::OnNetByte(std::uint8_t byte) {
    if (byte == wire::kLeave && m_pListen) {
        // Safe from inside the connection's own receive handler: it is
        // destroyed once that has returned.
        m_pListen->CloseClient();
    }
    if (CControlPage* page = GetCurrentPage()) {
        ShowingFailure([page, byte] { page->OnLinkByte(byte); });
    }
}

void CRemoteDlg::ReportNetReadError(int errorCode) {
    MessageBox(FormatError(IDS_ERR_READNET, errorCode));
}

void CRemoteDlg::ShowingFailure(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
}

void CRemoteDlg::ShowFailure(const std::exception& failure) {
    MessageBox(failure.what());
}

// ---- what goes to the handheld ---------------------------------------------

bool CRemoteDlg::WriteLink(const std::uint8_t* bytes, std::size_t count) {
    if (m_hSerial != kInvalidSerial) {
        const SerialResult written = WriteSerial(m_hSerial, bytes, count);
        if (!written.ok) {
            MessageBox(FormatError(IDS_ERR_WRITESERIAL, written.error));
            return false;
        }
    } else if (m_pListen && m_pListen->Client() != nullptr) {
        if (!m_pListen->Client()->Write(bytes, count)) {
            // A failed send leaves the connection in place (only its output
            // is released), but look it up again after the wait.
            const CLinkSocket* client = m_pListen ? m_pListen->Client() : nullptr;
            MessageBox(FormatError(IDS_ERR_WRITENET, client != nullptr ? client->LastError() : 0));
            return false;
        }
    }
    return true;
}

const CLinkSocket* CRemoteDlg::DataConnection() const {
    return m_pListen ? m_pListen->Client() : nullptr;
}

bool CRemoteDlg::SendFrameHeader(wire::FrameType type, std::uint16_t length) {
    const auto header = wire::FrameHeader(type, length);
    return WriteLink(header.data(), header.size());
}

void CRemoteDlg::SendFrame(wire::FrameType type, std::vector<std::uint8_t> payload) {
    m_frames.Send(FrameQueue::Frame{type, std::move(payload)},
                  [this](const FrameQueue::Frame& frame) { WriteFrame(frame); });
}

void CRemoteDlg::WriteFrame(const FrameQueue::Frame& frame) {
    // The payload goes only where its header went: a connection that
    // replaced that one while the header waited gets none of this frame.
    // (A replaced connection lives until the header's write has returned,
    // so its successor cannot have its address.)
    const CLinkSocket* connection = DataConnection();
    if (SendFrameHeader(frame.type, static_cast<std::uint16_t>(frame.payload.size())) &&
        DataConnection() == connection) {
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
    KillTimer(kPollTimer);

    m_settings.WriteProfileString(SettingsStore::kOptions, "ComPort", GetDlgItemText(IDC_COMPORT));
    m_settings.WriteProfileString(SettingsStore::kOptions, "IPPort", GetDlgItemText(IDC_IPPORT));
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
        CloseSerialPort(m_hSerial);
        m_hSerial = kInvalidSerial;
        RestoreHotSync();
    } else if (m_pListen) {
        m_pListen.reset();
    }
    wait.DestroyWindow();
}

void CRemoteDlg::SuspendHotSync() {
    ::SuspendHotSync(m_hotSyncStore, m_bHotSyncSuspended);
}

void CRemoteDlg::RestoreHotSync() {
    ::RestoreHotSync(m_hotSyncStore, m_bHotSyncSuspended);
}
