#include "link/LinkTestOwner.h"

#include <chrono>

#include "link/ErrorText.h"
#include "link/NetworkLink.h"
#include "resources/ResourceIds.h"

LinkTestOwner::LinkTestOwner() : desktop(loop, host), window(resources::IDD_REMOTE, desktop) {}

LinkTestOwner::~LinkTestOwner() {
    // Closed while all the other members still exist; those declared after it would otherwise be
    // destroyed first.
    listen.reset();
}

void LinkTestOwner::OnNetByte(std::uint8_t byte) {
    // The connection is closed before the byte is recorded, so onByte already finds it closed.
    if (byte == 'X' && listen) {
        listen->CloseClient();
    }
    bytes.push_back(byte);
    if (onByte) {
        onByte(byte);
    }
}

void LinkTestOwner::ReportNetReadError(int errorCode) {
    readErrors.push_back(errorCode);
    host.MessageBox(&window, FormatError(resources::IDS_ERR_READNET, errorCode, "port"));
}

void LinkTestOwner::ReportNetWriteError(int errorCode) {
    writeErrors.push_back(errorCode);
    host.MessageBox(&window, FormatError(resources::IDS_ERR_WRITENET, errorCode, "port"));
}

bool LinkTestOwner::Listen() {
    listen = OpenNetworkLink(*this, 0);
    return listen != nullptr;
}

bool LinkTestOwner::PollUntil(const std::function<bool()>& done) {
    // By the clock, not by rounds: a burst comes in many small slices.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done() && std::chrono::steady_clock::now() < end) {
        loop.PollIo(10);
    }
    // Asked once more, so a condition met in the last slice still counts.
    return done();
}
