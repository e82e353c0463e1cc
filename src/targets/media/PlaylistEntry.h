#pragma once

#include <string>

namespace media {

// One entry as a playlist file states it, before the library looks at the
// file it names.
struct PlaylistEntry {
    std::string location;  // the file's bytes as written, a path or a file: URI
    std::string title;     // from #EXTINF or TitleN, UTF-8; may be empty
    std::string author;    // from "#EXTINF:len,Author - Title"; may be empty
};

}  // namespace media
