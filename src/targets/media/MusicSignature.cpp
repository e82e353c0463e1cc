#include "targets/media/MusicSignature.h"

#include <array>

namespace media {

namespace {

bool At(std::string_view head, std::size_t offset, std::string_view magic) {
    return head.size() >= offset + magic.size() && head.substr(offset, magic.size()) == magic;
}

// An MPEG audio (or ADTS) frame header: eleven set sync bits, then a layer
// and a bit rate that are not reserved. Some files carry a little junk
// before the first frame, so the whole head is searched.
bool HasFrameSync(std::string_view head) {
    for (std::size_t i = 0; i + 2 < head.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(head[i]);
        const auto b1 = static_cast<unsigned char>(head[i + 1]);
        const auto b2 = static_cast<unsigned char>(head[i + 2]);
        if (b0 == 0xFF && (b1 & 0xE0) == 0xE0 && (b1 & 0x18) != 0x08 && (b2 & 0xF0) != 0xF0) {
            const bool adts = (b1 & 0x06) == 0;
            if (adts || (b2 & 0x0C) != 0x0C) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool MusicSignature::Recognizes(std::string_view head) {
    static constexpr std::array<std::string_view, 10> kAtStart = {
        "OggS", "fLaC", "ID3", "MAC ", "wvpk", "MPCK", "MP+", "TTA1", "IMPM", "Extended Module: "};
    for (std::string_view magic : kAtStart) {
        if (At(head, 0, magic)) {
            return true;
        }
    }
    static constexpr std::string_view kAsf("\x30\x26\xB2\x75\x8E\x66\xCF\x11", 8);
    return At(head, 4, "ftyp") || (At(head, 0, "RIFF") && At(head, 8, "WAVE")) ||
           (At(head, 0, "FORM") && (At(head, 8, "AIFF") || At(head, 8, "AIFC"))) ||
           At(head, 0, kAsf) || At(head, 44, "SCRM") || HasFrameSync(head);
}

}  // namespace media
