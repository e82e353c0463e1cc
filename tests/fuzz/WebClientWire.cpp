/*
 * Writes WebSocket frames as a client sends them and reads back what a server answers. AppendFrame
 * turns one OutFrame into bytes without judging it, so a caller can build frames that break the
 * protocol. On the reading side, ReadResponseHead takes the HTTP head first; the bytes behind its
 * size then go to ServerFrames::Feed, which gathers them until a frame is whole and stops for good
 * at the first broken rule.
 */
#include "WebClientWire.h"

#include <cctype>

namespace webwire {

void AppendFrame(Bytes& out, const OutFrame& frame) {
    out.push_back(static_cast<std::uint8_t>((frame.fin ? 0x80 : 0) | (frame.reserved & 7) << 4 |
                                            (frame.opcode & 0x0F)));
    // A claimed length goes into the header alone; the payload is still written whole. With 4097
    // claimed over 3 bytes of payload, a reader waits for 4094 more.
    const std::uint64_t length = frame.claimedLength.value_or(frame.payload.size());
    const std::uint8_t mask = frame.masked ? 0x80 : 0;
    int bits = frame.lengthBits;
    if (bits == 0) {
        // 126 and 127 in the 7 bits are the marks of a wider field, so 125 is the most they can
        // hold themselves. 200 bytes go out as 126, 0x00, 0xC8.
        bits = length < 126 ? 7 : length <= 0xFFFF ? 16 : 64;
    }
    if (bits == 7) {
        out.push_back(static_cast<std::uint8_t>(mask | length));
    } else if (bits == 16) {
        out.push_back(mask | 126);
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(length));
    } else {
        out.push_back(mask | 127);
        for (int shift = 56; shift >= 0; shift -= 8) {
            out.push_back(static_cast<std::uint8_t>(length >> shift));
        }
    }
    std::uint8_t key[4] = {static_cast<std::uint8_t>(frame.maskKey >> 24),
                           static_cast<std::uint8_t>(frame.maskKey >> 16),
                           static_cast<std::uint8_t>(frame.maskKey >> 8),
                           static_cast<std::uint8_t>(frame.maskKey)};
    if (frame.masked) {
        out.insert(out.end(), key, key + 4);
    }
    for (std::size_t i = 0; i < frame.payload.size(); ++i) {
        out.push_back(frame.masked ? frame.payload[i] ^ key[i % 4] : frame.payload[i]);
    }
}

void ServerFrames::Feed(const std::uint8_t* bytes, std::size_t count) {
    m_buffer.insert(m_buffer.end(), bytes, bytes + count);
    while (m_error.empty() && m_buffer.size() >= 2) {
        const std::uint8_t first = m_buffer[0];
        const std::uint8_t second = m_buffer[1];
        const std::uint8_t opcode = first & 0x0F;
        // No mask key is counted, since a server sends none: the payload starts right behind the
        // length, at byte 2, 4 or 10.
        std::size_t header = 2;
        std::uint64_t length = second & 0x7F;
        if (length == 126) {
            header = 4;
        } else if (length == 127) {
            header = 10;
        }
        if (m_buffer.size() < header) {
            return;
        }
        if (header > 2) {
            length = 0;
            for (std::size_t i = 2; i < header; ++i) {
                length = length << 8 | m_buffer[i];
            }
        }
        // The rules are tested once the header is in, before the payload is: a bad frame is
        // reported even if its rest does not come, and the bound on length keeps header + length
        // from overflowing.
        if ((first & 0x70) != 0) {
            m_error = "a reserved bit set";
        } else if ((second & 0x80) != 0) {
            m_error = "a masked frame from the server";
        } else if (opcode != kContinuation && opcode != kText && opcode != kBinary &&
                   opcode != kClose && opcode != kPing && opcode != kPong) {
            m_error = "opcode " + std::to_string(opcode);
        } else if (opcode >= kClose && ((first & 0x80) == 0 || length > 125)) {
            m_error = "a control frame cut or longer than 125 bytes";
        } else if (length > (1u << 20)) {
            m_error = "a frame of " + std::to_string(length) + " bytes";
        }
        if (!m_error.empty() || m_buffer.size() < header + length) {
            // After an error the bytes stay in m_buffer and the loop's condition keeps later calls
            // from parsing them. A frame that is merely incomplete is read again from its start at
            // the next Feed.
            return;
        }
        const auto begin = m_buffer.begin() + static_cast<std::ptrdiff_t>(header);
        const auto end = begin + static_cast<std::ptrdiff_t>(length);
        m_frames.push_back({opcode, (first & 0x80) != 0, Bytes(begin, end)});
        m_buffer.erase(m_buffer.begin(), end);
    }
}

const std::string* ResponseHead::Header(const std::string& name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? nullptr : &it->second;
}

std::optional<ResponseHead> ReadResponseHead(const std::string& bytes, std::string& error) {
    const std::size_t end = bytes.find("\r\n\r\n");
    if (end == std::string::npos) {
        if (bytes.size() > 16 * 1024) {
            error = "no end of the head in " + std::to_string(bytes.size()) + " bytes";
        }
        return std::nullopt;
    }
    ResponseHead head;
    head.size = end + 4;
    std::size_t line = bytes.find("\r\n");
    const std::string status = bytes.substr(0, line);
    // 13 characters are the least: "HTTP/1.1 " takes 9, the code 3, and a space follows even when
    // the reason is empty. The digit tests also keep std::stoi from throwing.
    if (status.size() < 13 || status.compare(0, 9, "HTTP/1.1 ") != 0 ||
        !std::isdigit(static_cast<unsigned char>(status[9])) ||
        !std::isdigit(static_cast<unsigned char>(status[10])) ||
        !std::isdigit(static_cast<unsigned char>(status[11])) || status[12] != ' ') {
        error = "status line '" + status + "'";
        return std::nullopt;
    }
    head.status = std::stoi(status.substr(9, 3));
    head.reason = status.substr(13);
    // line stands on the CRLF that ends the line before. The last header's CRLF begins the
    // empty-line mark, so next becomes end and the loop stops; without headers line equals end at
    // once.
    while (line < end) {
        const std::size_t next = bytes.find("\r\n", line + 2);
        const std::string field = bytes.substr(line + 2, next - line - 2);
        const std::size_t colon = field.find(": ");
        if (colon == std::string::npos || colon == 0) {
            error = "header line '" + field + "'";
            return std::nullopt;
        }
        std::string name = field.substr(0, colon);
        for (char& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (!head.headers.emplace(name, field.substr(colon + 2)).second) {
            error = "header " + name + " twice";
            return std::nullopt;
        }
        line = next;
    }
    return head;
}

}  // namespace webwire
