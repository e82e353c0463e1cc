/*
 * Cuts a byte stream into frames and reports what does not fit as error events, in stream order.
 * Feed hands the bytes to Step, which moves from magic through type and length to payload; the
 * position is kept in members, so a frame may be split anywhere between two Feed calls. A bad
 * type, length or text ending goes to Fail, which reports it and scans the bytes after the magic
 * again, so that a frame hidden in them is still found.
 */
#include "link/FrameDecoder.h"

#include <algorithm>
#include <cstdio>

namespace wire {

namespace {

constexpr std::array<std::uint8_t, 3> kMagic = {'Z', 'E', 'B'};

bool IsText(std::uint8_t type) {
    return type == static_cast<std::uint8_t>(FrameType::StatusText) ||
           type == static_cast<std::uint8_t>(FrameType::NotesText);
}

}  // namespace

// Big-endian: the payload 00 00 01 02 gives 258. A payload of another size also gives 0, so the
// result alone does not tell the two apart.
std::uint32_t FrameDecoder::Event::Word() const {
    if (payload.size() != 4) {
        return 0;
    }
    return static_cast<std::uint32_t>(payload[0]) << 24 |
           static_cast<std::uint32_t>(payload[1]) << 16 |
           static_cast<std::uint32_t>(payload[2]) << 8 | static_cast<std::uint32_t>(payload[3]);
}

// Drops a single trailing zero, the terminator; zeros before it stay in the string. A
// MissingTerminator payload comes back whole.
std::string FrameDecoder::Event::Text() const {
    std::size_t n = payload.size();
    if (n > 0 && payload[n - 1] == 0) {
        --n;
    }
    return std::string(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(n));
}

KeyMap FrameDecoder::Event::Keys() const {
    KeyMap keys{};
    std::copy_n(payload.begin(), std::min(payload.size(), keys.size()), keys.begin());
    return keys;
}

std::string FrameDecoder::Event::Describe() const {
    char text[160];
    switch (kind) {
        case Kind::Frame:
            std::snprintf(text, sizeof text, "frame of type %u, length %u", type, length);
            break;
        case Kind::WrongMagic:
            std::snprintf(text, sizeof text,
                          "wrong magic: byte 0x%02X where \"ZEB\" was expected, skipping to the "
                          "next \"ZEB\"",
                          byte);
            break;
        case Kind::UnknownType:
            std::snprintf(text, sizeof text, "unknown frame type %u", type);
            break;
        case Kind::LengthMismatch:
            std::snprintf(text, sizeof text, "length %u does not fit frame type %u", length, type);
            break;
        case Kind::MissingTerminator:
            std::snprintf(text, sizeof text,
                          "text frame of type %u, length %u, does not end in a zero byte", type,
                          length);
            break;
    }
    return text;
}

bool FrameDecoder::LengthFits(std::uint8_t type, std::uint16_t length) {
    switch (static_cast<FrameType>(type)) {
        case FrameType::StatusWord:
        case FrameType::Capabilities:
            return length == 4;
        case FrameType::KeyMap:
            return length == kKeyMapSize;
        case FrameType::StatusText:
        case FrameType::NotesText:
            // The terminator counts, so 1 to 501 bytes fit. Refusing 0 is what lets PayloadDone
            // read the last byte.
            return length >= 1 && length <= kMaxTextBytes + 1;
    }
    return false;
}

std::vector<FrameDecoder::Event> FrameDecoder::Feed(std::span<const std::uint8_t> bytes) {
    std::vector<Event> out;
    while (!bytes.empty()) {
        // Step takes at least one byte each time, which is what ends this loop.
        bytes = bytes.subspan(Step(bytes, out));
    }
    return out;
}

std::size_t FrameDecoder::Step(std::span<const std::uint8_t> bytes, std::vector<Event>& out) {
    const std::uint8_t byte = bytes.front();
    switch (m_state) {
        case State::Magic:
            // While still in sync, a wrong byte must reach MagicByte instead, or the loss of sync
            // would go unreported. With no 'Z' ahead, the whole chunk is consumed.
            if (!m_bSynced && m_nMagic == 0 && byte != kMagic[0]) {
                // Skipping: jump to the next candidate at once.
                const auto next = std::find(bytes.begin(), bytes.end(), kMagic[0]);
                return static_cast<std::size_t>(next - bytes.begin());
            }
            MagicByte(byte, out);
            return 1;
        case State::Type:
            m_type = byte;
            if (m_type > static_cast<std::uint8_t>(FrameType::KeyMap)) {
                // The type byte is scanned again because it may begin the real magic: in "ZEBZEB"
                // the second 'Z' is refused as type 90, then counts as the first letter of the
                // next frame.
                Fail(Event{Kind::UnknownType, m_type, 0, 0, {}}, {byte}, out);
            } else {
                m_state = State::LengthHigh;
            }
            return 1;
        case State::LengthHigh:
            m_length = static_cast<std::uint16_t>(byte << 8);
            m_state = State::LengthLow;
            return 1;
        case State::LengthLow:
            m_length = static_cast<std::uint16_t>(m_length | byte);
            HeaderDone(out);
            return 1;
        case State::Payload: {
            // Takes no more than the frame still lacks; the bytes after it belong to the next
            // frame and are left to the next Step.
            const std::size_t n = std::min(bytes.size(), m_length - m_payload.size());
            m_payload.insert(m_payload.end(), bytes.begin(),
                             bytes.begin() + static_cast<std::ptrdiff_t>(n));
            if (m_payload.size() == m_length) {
                PayloadDone(out);
            }
            return n;
        }
    }
    return 1;
}

void FrameDecoder::MagicByte(std::uint8_t byte, std::vector<Event>& out) {
    if (byte == kMagic[m_nMagic]) {
        if (++m_nMagic == kMagic.size()) {
            m_nMagic = 0;
            m_bSynced = true;
            m_state = State::Type;
        }
        return;
    }
    // Only the first wrong byte after a good frame is reported; the rest of the garbage is skipped
    // silently until a full magic restores sync.
    if (m_bSynced) {
        m_bSynced = false;
        out.push_back(Event{Kind::WrongMagic, 0, 0, byte, {}});
    }
    // The letters of the magic differ, so a mismatch can only restart it.
    m_nMagic = byte == kMagic[0] ? 1 : 0;
}

void FrameDecoder::HeaderDone(std::vector<Event>& out) {
    if (!LengthFits(m_type, m_length)) {
        Fail(Event{Kind::LengthMismatch, m_type, m_length, 0, {}},
             {m_type, static_cast<std::uint8_t>(m_length >> 8),
              static_cast<std::uint8_t>(m_length & 0xFF)},
             out);
        return;
    }
    m_payload.clear();
    m_payload.reserve(m_length);
    m_state = State::Payload;
}

void FrameDecoder::PayloadDone(std::vector<Event>& out) {
    if (IsText(m_type) && m_payload.back() != 0) {
        // Copied before the payload is moved into the event below, since Fail needs the same bytes
        // for the new scan.
        std::vector<std::uint8_t> rest = {m_type, static_cast<std::uint8_t>(m_length >> 8),
                                          static_cast<std::uint8_t>(m_length & 0xFF)};
        rest.insert(rest.end(), m_payload.begin(), m_payload.end());
        Fail(Event{Kind::MissingTerminator, m_type, m_length, 0, std::move(m_payload)},
             std::move(rest), out);
        return;
    }
    out.push_back(Event{Kind::Frame, m_type, m_length, 0, std::move(m_payload)});
    m_payload = {};
    m_state = State::Magic;
}

// The magic is left out of rest: with it, the scan would meet the same bad header again without
// end. A frame found in rest may fail in turn and call this again, but with fewer bytes, as its
// own magic is dropped too.
void FrameDecoder::Fail(Event error, std::vector<std::uint8_t> rest, std::vector<Event>& out) {
    out.push_back(std::move(error));
    // The state is reset before the scan, which runs through the same members. It may stop inside
    // a frame, and the next bytes fed then continue that frame.
    m_payload = {};
    m_state = State::Magic;
    m_nMagic = 0;
    m_bSynced = false;
    std::span<const std::uint8_t> again(rest);
    while (!again.empty()) {
        again = again.subspan(Step(again, out));
    }
}

}  // namespace wire
