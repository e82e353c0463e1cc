// The main window's serial port: its bytes read in slices, on each poll
// tick and whenever the port is readable, by the same code; its output,
// which never waits for the port; and its failures, each shown once.
#include <cerrno>
#include <limits>

#include "app/CRemoteDlg.h"
#include "link/ErrorText.h"
#include "link/SerialPort.h"
#include "pages/CControlPage.h"
#include "resources/ResourceIds.h"

using namespace resources;

void CRemoteDlg::OnSerialReadable() {
    if (m_bInPoll) {
        // The tick or slice further up the stack is held (a box is open
        // inside it, or a page call waits): the port is still read, so the
        // handheld never writes into a full buffer, and what it sent waits
        // for the page, up to a bound.
        HoldSerialBytes();
        return;
    }
    m_bInPoll = true;
    try {
        ReadSerialSlice();
    } catch (const std::exception& failure) {
        ShowFailure(failure);
    }
    m_bInPoll = false;
    WatchSerial(true);
}

int CRemoteDlg::ReadSerialSlice() {
    // One byte a read, up to a slice: the rest is still waiting on the port,
    // which the loop reports as readable again once it has run.
    int count = 0;
    while (m_hSerial != kInvalidSerial && m_bSerialReading && count < kSerialReadSlice) {
        if (!m_serialHeld.empty()) {
            // What came while the page was held goes first, in order.
            const std::uint8_t byte = m_serialHeld.front();
            m_serialHeld.pop_front();
            if (CControlPage* page = GetCurrentPage()) {
                page->OnLinkByte(byte);
            }
            ++count;
            continue;
        }
        const SerialResult read = ReadSerialByte(m_hSerial);
        if (!read.ok) {
            m_bSerialReading = false;
            WatchSerial(false);
            KillTimer(kPollTimer);
            ShowSerialError(IDS_ERR_READSERIAL, read.error);
            break;
        }
        if (read.count == 0) {
            break;
        }
        m_nSerialError = 0;
        if (CControlPage* page = GetCurrentPage()) {
            page->OnLinkByte(read.byte);
        }
        ++count;
    }
    return count;
}

void CRemoteDlg::HoldSerialBytes() {
    for (int count = 0; m_hSerial != kInvalidSerial && count < kSerialReadSlice; ++count) {
        const SerialResult read = ReadSerialByte(m_hSerial);
        if (!read.ok) {
            // The held slice finds the same failure and tells it.
            WatchSerial(false);
            return;
        }
        if (read.count == 0) {
            return;
        }
        // Past the bound a key is lost, not the port.
        if (m_serialHeld.size() < kSerialHeldBytes) {
            m_serialHeld.push_back(read.byte);
        }
    }
}

void CRemoteDlg::WatchSerial(bool watch) {
    if (watch && !m_serialWatch && m_bSerialReading && m_hSerial != kInvalidSerial) {
        m_serialWatch = m_desktop.Loop().Watch(m_hSerial, ui::EventLoop::Io::Read,
                                               [this] { OnSerialReadable(); });
    } else if (!watch && m_serialWatch) {
        m_desktop.Loop().Unwatch(*m_serialWatch);
        m_serialWatch.reset();
    }
}

void CRemoteDlg::OpenSerialOutput() {
    const int fd = m_hSerial;
    const LinkOutput::Limits limits{kSerialMaxWaitingBytes, kSerialWriteMsPerByte, 0,
                                    std::numeric_limits<int>::max()};
    m_pSerialOut = std::make_unique<LinkOutput>(
        m_desktop.Loop(), fd, limits,
        [fd](const std::uint8_t* bytes, std::size_t count) -> long {
            const SerialResult written = WriteSerial(fd, bytes, count);
            errno = written.error;
            return written.ok ? static_cast<long>(written.count) : -1;
        },
        [this](int error) { ShowSerialError(IDS_ERR_WRITESERIAL, error); });
    m_bSerialReading = true;
    m_nSerialError = 0;
    WatchSerial(true);
}

void CRemoteDlg::CloseSerial() {
    m_bSerialReading = false;
    WatchSerial(false);
    m_serialHeld.clear();
    // What the port has not taken by now goes with it.
    m_pSerialOut.reset();
    if (m_hSerial != kInvalidSerial) {
        CloseSerialPort(m_hSerial);
        m_hSerial = kInvalidSerial;
    }
}

void CRemoteDlg::ShowSerialError(int stringId, int error) {
    const std::uint64_t sent = m_pSerialOut ? m_pSerialOut->Sent() : 0;
    if (error == m_nSerialError && sent == m_nSerialSentAtError) {
        return;  // shown already, and nothing has gone through since
    }
    m_nSerialError = error;
    m_nSerialSentAtError = sent;
    ShowLinkError(FormatError(stringId, error, m_strSerialPath));
}
