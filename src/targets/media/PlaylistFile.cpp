/*
 * Turns playlist files into a bounded list of entries in playing order. Read loads and checks the
 * bytes, then Parse hands them to the M3U or the PLS reader, which share the line splitter and the
 * entry limit. Trouble is returned as text in the contents' problem, with no entries when the file
 * could not be used and with the first ones when it was too long. Locations stay as written until
 * Resolve is called with the playlist's folder.
 */
#include "targets/media/PlaylistFile.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>

#include "targets/files/RegularFile.h"
#include "targets/media/TextEncoding.h"

namespace media {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Returns a view into the caller's text, which must outlive it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

template <class Each>
void ForEachLine(std::string_view text, Each each) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Trimming also removes the '\r' of Windows line ends: "a\r\nb" gives "a" and "b". A last
        // line without a newline is passed on too.
        each(Trim(text.substr(0, end)));
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
}

std::string TooMany() {
    return "more than " + std::to_string(PlaylistFile::kMaxEntries) +
           " entries: the rest are left out";
}

// "#EXTINF:215,Author - Title": the title, and the author when given.
void ReadExtinf(std::string_view info, PlaylistEntry& entry) {
    // The length before the first comma is not used; without a comma the title is empty.
    const std::size_t comma = info.find(',');
    const std::string text =
        TextEncoding::ToUtf8(Trim(comma == std::string_view::npos ? "" : info.substr(comma + 1)));
    // The first dash with spaces round it divides: "A - B - C" gives author "A" and title "B - C".
    const std::size_t dash = text.find(" - ");
    if (dash == std::string::npos) {
        entry.title = text;
    } else {
        entry.author = std::string(Trim(std::string_view(text).substr(0, dash)));
        entry.title = std::string(Trim(std::string_view(text).substr(dash + 3)));
    }
}

PlaylistFile::Contents ParseM3u(std::string_view text) {
    PlaylistFile::Contents contents;
    // Holds what an #EXTINF line said until the location line it belongs to arrives.
    PlaylistEntry pending;
    ForEachLine(text, [&](std::string_view line) {
        // The line walk cannot be stopped from here, so once the limit is reported the remaining
        // lines are passed over.
        if (line.empty() || !contents.problem.empty()) {
            return;
        }
        if (line.starts_with("#EXTINF:")) {
            ReadExtinf(line.substr(8), pending);
        } else if (line.front() != '#') {
            // Checked before adding: exactly kMaxEntries locations give no problem, one more does.
            if (contents.entries.size() == PlaylistFile::kMaxEntries) {
                contents.problem = TooMany();
                return;
            }
            pending.location = std::string(line);
            contents.entries.push_back(std::move(pending));
            // A moved-from entry has unspecified text, so it is reset to keep one item's title off
            // the next.
            pending = {};
        }
    });
    return contents;
}

PlaylistFile::Contents ParsePls(std::string_view text) {
    PlaylistFile::Contents contents;
    // Keyed by the number in FileN and TitleN, so the two lines may come in either order and
    // entries come out sorted by number, whatever the file's order.
    std::map<long, PlaylistEntry> numbered;
    ForEachLine(text, [&](std::string_view line) {
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return;
        }
        const std::string key = Lower(std::string(Trim(line.substr(0, equals))));
        const std::string_view value = Trim(line.substr(equals + 1));
        const bool file = key.starts_with("file");
        const bool title = key.starts_with("title");
        if (!file && !title) {
            return;
        }
        const std::string digits = key.substr(file ? 4 : 5);
        // Nine digits at most keep the value within a 32-bit long, so std::stol cannot throw. Keys
        // such as "file" or "filename" are dropped here as well.
        if (digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(),
                         [](unsigned char c) { return std::isdigit(c); })) {
            return;
        }
        const long number = std::stol(digits);
        // At the limit, a number already present is still accepted, so its title or file can be
        // completed.
        if (!numbered.contains(number) && numbered.size() == PlaylistFile::kMaxEntries) {
            contents.problem = TooMany();
            return;
        }
        PlaylistEntry& entry = numbered[number];
        if (file) {
            entry.location = std::string(value);
        } else {
            entry.title = TextEncoding::ToUtf8(value);
        }
    });
    for (auto& [number, entry] : numbered) {
        // A title without a file names nothing to play and is left out.
        if (!entry.location.empty()) {
            contents.entries.push_back(std::move(entry));
        }
    }
    return contents;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // -1 marks a character that is not a hex digit.
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string DecodeUri(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "a%20b" becomes "a b", as 2 * 16 + 0 is 32. An incomplete or invalid escape, such as
        // "%zz" or a final "%2", stays as written.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

bool PlaylistFile::IsPlaylistName(const std::filesystem::path& path) {
    const std::string extension = Lower(path.extension().string());
    return extension == ".m3u" || extension == ".m3u8" || extension == ".pls";
}

PlaylistFile::Contents PlaylistFile::Read(const std::filesystem::path& path) {
    targetfiles::RegularFile::Opened opened = targetfiles::RegularFile::Open(path.string());
    if (!opened.fd.IsOpen()) {
        return Contents{{}, opened.refusal};
    }
    // Read in pieces up to one byte past the limit, so a small file costs
    // little and a huge one no more than the limit.
    std::string text;
    char piece[64 * 1024];
    while (text.size() <= kMaxBytes) {
        // The one byte past the limit is what tells a longer file from one of exactly kMaxBytes.
        const ssize_t got =
            ::read(opened.fd.Get(), piece, std::min(sizeof piece, kMaxBytes + 1 - text.size()));
        // A signal interrupted the read before any data came, so it is simply repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Contents{{}, "cannot be read"};
        }
        if (got == 0) {
            break;
        }
        text.append(piece, static_cast<std::size_t>(got));
    }
    std::string cut;
    if (text.size() > kMaxBytes) {
        // The last line may be cut in two: it goes.
        text.resize(kMaxBytes);
        // Without a newline in the part kept, there is no whole line and all of it is dropped.
        text.erase(text.find_last_of('\n') == std::string::npos ? 0 : text.find_last_of('\n'));
        cut = "longer than " + std::to_string(kMaxBytes / (1024 * 1024)) +
              " MiB: only its start is read";
    }
    // Binary data usually holds a zero byte, and so does UTF-16 text with ASCII characters; either
    // is refused as a whole.
    if (text.find('\0') != std::string::npos) {
        return Contents{{}, "not a text file"};
    }
    // Left in place, the UTF-8 byte order mark would hide the '#' of a first line, which would
    // then be taken for a location.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    const bool pls = Lower(path.extension().string()) == ".pls";
    Contents contents = Parse(text, pls);
    // The parser's own problem takes precedence over the note about the cut.
    if (contents.problem.empty()) {
        contents.problem = cut;
    }
    return contents;
}

PlaylistFile::Contents PlaylistFile::Parse(std::string_view text, bool pls) {
    return pls ? ParsePls(text) : ParseM3u(text);
}

std::filesystem::path PlaylistFile::Resolve(const std::string& location,
                                            const std::filesystem::path& folder) {
    std::string text = location;
    // The scheme matches in any case, and substr accepts a text shorter than seven characters.
    if (Lower(text.substr(0, 7)) == "file://") {
        text = DecodeUri(std::string_view(text).substr(7));
        // file://host/path: only the local host's form is a path here.
        if (!text.starts_with("/")) {
            const std::size_t slash = text.find('/');
            text = slash == std::string::npos ? text : text.substr(slash);
        }
    } else if (text.find('/') == std::string::npos && text.find('\\') != std::string::npos) {
        std::replace(text.begin(), text.end(), '\\', '/');
    }
    const std::filesystem::path path(text);
    // Works on the text alone, without looking at the disk: "../a.mp3" in "/music/lists" gives
    // "/music/a.mp3".
    return path.is_absolute() ? path.lexically_normal() : (folder / path).lexically_normal();
}

}  // namespace media
