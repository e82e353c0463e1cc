#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The phone's side of the web link's wire, written out bit by bit so that it
// can break every rule a browser keeps: WebSocket frames out, and readers of
// what the server answers that say which rule an answer breaks.
namespace webwire {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kContinuation = 0x0;
constexpr std::uint8_t kText = 0x1;
constexpr std::uint8_t kBinary = 0x2;
constexpr std::uint8_t kClose = 0x8;
constexpr std::uint8_t kPing = 0x9;
constexpr std::uint8_t kPong = 0xA;

struct OutFrame {
    std::uint8_t opcode = kBinary;  // any of 0 to 15
    Bytes payload;
    bool fin = true;
    bool masked = true;
    std::uint8_t reserved = 0;  // the three reserved bits, 0 to 7
    // The length field's width: 0 the shortest that fits, else 16 or 64
    // bits even where a shorter one would do.
    int lengthBits = 0;
    // A length field that does not tell the payload's size.
    std::optional<std::uint64_t> claimedLength;
    std::uint32_t maskKey = 0;
};

void AppendFrame(Bytes& out, const OutFrame& frame);

struct InFrame {
    std::uint8_t opcode;
    bool fin;
    Bytes payload;
};

// The server's frames, from bytes in any pieces. A server's frame is never
// masked and has no reserved bit; a control frame is whole and short.
class ServerFrames {
public:
    void Feed(const std::uint8_t* bytes, std::size_t count);
    std::deque<InFrame>& Frames() { return m_frames; }
    // What the bytes broke, or empty.
    const std::string& Error() const { return m_error; }
    // Bytes of a frame not yet whole.
    std::size_t Pending() const { return m_buffer.size(); }

private:
    Bytes m_buffer;
    std::deque<InFrame> m_frames;
    std::string m_error;
};

// The head of an HTTP response: its status line and headers.
struct ResponseHead {
    int status = 0;
    std::string reason;
    std::map<std::string, std::string> headers;  // names in lower case
    std::size_t size = 0;                        // bytes up to and with the empty line

    const std::string* Header(const std::string& name) const;
};

// The head at the start of the bytes: nullopt while it is not whole; error
// set when what is there cannot be one.
std::optional<ResponseHead> ReadResponseHead(const std::string& bytes, std::string& error);

}  // namespace webwire
