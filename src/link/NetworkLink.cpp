/*
 * Turns a port text into a number and opens the link's listening objects on a port. Each opener
 * hands ownership to the caller only after every step has succeeded; otherwise the half-made
 * object is destroyed on return and a message is left for the user. One overload shows that
 * message itself, the others leave it to the caller.
 */
#include "link/NetworkLink.h"

#include <cctype>

#include "link/ErrorText.h"
#include "link/INetLinkOwner.h"
#include "link/WebLink.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/Desktop.h"
#include "ui/Dialog.h"

std::optional<std::uint16_t> ParseNetPort(const std::string& text) {
    std::size_t at = 0;
    const auto space = [&](std::size_t i) {
        return std::isspace(static_cast<unsigned char>(text[i])) != 0;
    };
    while (at < text.size() && space(at)) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    long value = 0;
    std::size_t digits = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at) {
        value = value * 10 + (text[at] - '0');
        // Tested after each digit, so value is at most 65535 before the next multiplication and
        // cannot overflow, however long the text. Leading zeros are harmless: "0080" gives 80.
        if (value > 65535) {
            return std::nullopt;
        }
        ++digits;
    }
    while (at < text.size() && space(at)) {
        ++at;
    }
    // "+80" passes as 80, while "-80", "80x" (at stops on the x), "0" and a lone sign are refused.
    if (digits == 0 || at != text.size() || negative || value < 1) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

std::unique_ptr<CListenSocket> OpenNetworkLink(INetLinkOwner& owner, std::uint16_t port,
                                               std::string& failure) {
    auto listen = std::make_unique<CListenSocket>(&owner);
    if (listen->Create(port) && listen->Listen(5)) {
        return listen;
    }
    // The message is built before the return, because LastError is read from the object that the
    // return destroys.
    failure = resources::LoadString(resources::IDS_ERR_OPENIP) + "\n" +
              ErrorLine(std::to_string(port), listen->LastError());
    return nullptr;
}

std::unique_ptr<CListenSocket> OpenNetworkLink(INetLinkOwner& owner, std::uint16_t port) {
    std::string failure;
    auto listen = OpenNetworkLink(owner, port, failure);
    if (!listen) {
        // The failed socket is already gone when the box opens; only its message is left.
        owner.LinkDesktop().GetHost().MessageBox(&owner.MainWindow(), failure);
    }
    return listen;
}

std::string NotAPortText(const std::string& text) {
    return resources::LoadString(resources::IDS_ERR_OPENIP) + "\n" + text +
           ": not a port from 1 to 65535";
}

std::unique_ptr<WebLink> OpenWebLink(INetLinkOwner& owner, std::uint16_t port,
                                     std::string& failure) {
    auto web = std::make_unique<WebLink>(&owner);
    if (web->Open(port)) {
        return web;
    }
    failure = resources::LoadString(resources::IDS_ERR_OPENIP) + "\n" +
              ErrorLine(std::to_string(port), web->LastError());
    return nullptr;
}
