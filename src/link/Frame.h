#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The frames that go to the handheld: "ZEB", a type byte, a 16-bit
// big-endian payload length, the payload.
namespace wire {

enum class FrameType : std::uint8_t {
    StatusWord = 0,
    StatusText = 1,
    NotesText = 2,
    Capabilities = 3,
    KeyMap = 4,
};

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kMaxTextBytes = 500;
constexpr std::size_t kKeyMapSize = 12;

using KeyMap = std::array<std::uint8_t, kKeyMapSize>;

// Bytes from the handheld that are not action codes.
constexpr std::uint8_t kFullStateRequest = 0x00;
constexpr std::uint8_t kLeave = 'X';

inline std::array<std::uint8_t, kHeaderSize> FrameHeader(FrameType type, std::uint16_t length) {
    return {'Z',
            'E',
            'B',
            static_cast<std::uint8_t>(type),
            static_cast<std::uint8_t>(length >> 8),
            static_cast<std::uint8_t>(length & 0xFF)};
}

inline std::array<std::uint8_t, 4> WordPayload(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// The first 500 bytes of the text and the terminating zero.
inline std::vector<std::uint8_t> TextPayload(std::string_view text) {
    const std::string_view piece = text.substr(0, kMaxTextBytes);
    std::vector<std::uint8_t> payload(piece.begin(), piece.end());
    payload.push_back(0);
    return payload;
}

}  // namespace wire
