#pragma once

#include <string_view>

namespace media {

// Whether a file's first bytes are those of a container TagLib reads (Ogg,
// FLAC, MP3, MP4, WAV, AIFF, ...). A file that only carries a music name is
// not handed to TagLib, which would walk it looking for pages or frames.
class MusicSignature {
public:
    // How many of the file's first bytes Recognizes wants to see.
    static constexpr std::size_t kHeadBytes = 4096;

    static bool Recognizes(std::string_view head);
};

}  // namespace media
