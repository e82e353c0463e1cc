#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "link/CListenSocket.h"

class INetLinkOwner;
class WebLink;

// The network port of the port text: leading white space skipped, an
// optional sign, then decimal digits; trailing white space is allowed.
// Nothing when the text has no digits, other characters after them, or a
// number outside 1 to 65535, so that a mistyped port never listens on a
// port the user did not ask for.
std::optional<std::uint16_t> ParseNetPort(const std::string& text);

// Creates the listening socket on port and puts it into the listening
// state (backlog 5). On failure returns null with message 9005 and a line
// on the port and why in failure.
std::unique_ptr<CListenSocket> OpenNetworkLink(INetLinkOwner& owner, std::uint16_t port,
                                               std::string& failure);
// The same, the failure shown in a box owned by the owner's main window.
std::unique_ptr<CListenSocket> OpenNetworkLink(INetLinkOwner& owner, std::uint16_t port);
// Message 9005 for a port text that names no port.
std::string NotAPortText(const std::string& text);
// The web link on port, the same way.
std::unique_ptr<WebLink> OpenWebLink(INetLinkOwner& owner, std::uint16_t port,
                                     std::string& failure);
