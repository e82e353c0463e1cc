/*
 * Wraps the system's random source, base64 and the SHA digests in stateless helpers that build on
 * one another: Sha256Hex and SameSecret work on Sha256's digest, Base64Url and WebSocketAccept on
 * Base64's text.
 */
#include "link/WebCrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

std::vector<std::uint8_t> WebCrypto::RandomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    std::size_t done = 0;
    while (done < count) {
        // getrandom may give fewer bytes than asked for, or be interrupted by a signal, so the
        // loop goes on from what is done.
        const ssize_t n = ::getrandom(bytes.data() + done, count - done, 0);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("The system's random source failed.");
        }
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

std::string WebCrypto::Base64(const std::uint8_t* bytes, std::size_t count) {
    // Four characters for every three bytes begun, and one for the NUL that EVP_EncodeBlock adds:
    // 20 bytes need 28 + 1, and the resize cuts the text back to 28.
    std::string text(4 * ((count + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes,
                                  static_cast<int>(count));
    text.resize(static_cast<std::size_t>(n));
    return text;
}

std::string WebCrypto::Base64Url(const std::vector<std::uint8_t>& bytes) {
    std::string text = Base64(bytes.data(), bytes.size());
    // 32 bytes encode to 44 characters with one '=' at the end, which leaves 43.
    while (!text.empty() && text.back() == '=') {
        text.pop_back();
    }
    for (char& c : text) {
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    }
    return text;
}

std::vector<std::uint8_t> WebCrypto::Sha256(std::string_view text) {
    std::vector<std::uint8_t> digest(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
    return digest;
}

std::string WebCrypto::Sha256Hex(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : Sha256(text)) {
        // The high half comes first: 0xA3 becomes "a3".
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0xF];
    }
    return hex;
}

std::string WebCrypto::WebSocketAccept(std::string_view key) {
    // RFC 6455 fixes this suffix; with any other, the client rejects the handshake.
    const std::string text = std::string(key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return Base64(digest, sizeof digest);
}

bool WebCrypto::SameSecret(std::string_view given, std::string_view expected) {
    const std::vector<std::uint8_t> a = Sha256(given);
    const std::vector<std::uint8_t> b = Sha256(expected);
    // Digests have one length whatever the texts' lengths, so a single size serves both.
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}
