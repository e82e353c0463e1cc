#include "link/LinkTestOwner.h"

#include "link/ErrorText.h"
#include "link/NetworkLink.h"
#include "resources/ResourceIds.h"

LinkTestOwner::LinkTestOwner() : desktop(loop, host), window(resources::IDD_REMOTE, desktop) {}

LinkTestOwner::~LinkTestOwner() {
    listen.reset();
}

void LinkTestOwner::OnNetByte(std::uint8_t byte) {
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
    host.MessageBox(&window, FormatError(resources::IDS_ERR_READNET, errorCode));
}

bool LinkTestOwner::Listen() {
    listen = OpenNetworkLink(*this, 0);
    return listen != nullptr;
}

bool LinkTestOwner::PollUntil(const std::function<bool()>& done) {
    for (int round = 0; round < 300 && !done(); ++round) {
        loop.PollIo(10);
    }
    return done();
}
