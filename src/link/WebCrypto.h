#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The web link's few uses of cryptography, on OpenSSL's libcrypto and the
// system's random source.
class WebCrypto {
public:
    // Bytes from getrandom; throws std::runtime_error when the source fails.
    static std::vector<std::uint8_t> RandomBytes(std::size_t count);
    // Unpadded base64url (the alphabet an address's fragment and JSON keep
    // as they are).
    static std::string Base64Url(const std::vector<std::uint8_t>& bytes);
    static std::string Base64(const std::uint8_t* bytes, std::size_t count);
    static std::vector<std::uint8_t> Sha256(std::string_view text);
    static std::string Sha256Hex(std::string_view text);
    // The handshake's Sec-WebSocket-Accept for a client's Sec-WebSocket-Key.
    static std::string WebSocketAccept(std::string_view key);
    // True when both texts are equal, in a time that does not depend on
    // where they differ: the digests are compared, not the texts.
    static bool SameSecret(std::string_view given, std::string_view expected);
};
