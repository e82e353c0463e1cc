#include "targets/media/Library.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "targets/media/PlaylistFile.h"
#include "targets/media/TextEncoding.h"

namespace media {

namespace {

// Name order as a person reads it: case does not count, then bytes decide.
bool NameBefore(const std::string& a, const std::string& b) {
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    const bool less = std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
    const bool greater = std::lexicographical_compare(
        b.begin(), b.end(), a.begin(), a.end(),
        [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
    return less || (!greater && a < b);
}

}  // namespace

void Library::Scan() {
    m_problem.clear();
    std::vector<std::filesystem::path> files;
    std::error_code error;
    std::filesystem::directory_iterator it(m_folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::filesystem::path& path = it->path();
        if (!PlaylistFile::IsPlaylistName(path)) {
            continue;
        }
        if (files.size() == kMaxPlaylists) {
            m_problem = "more than " + std::to_string(kMaxPlaylists) +
                        " playlist files: the rest are left out";
            break;
        }
        files.push_back(path);
    }
    // Tags nobody asked for since the scan before are forgotten now; the
    // rest are taken over as they are asked for again.
    m_previousTags = std::move(m_tags);
    m_tags.clear();
    std::vector<std::shared_ptr<const Playlist>> playlists;
    playlists.reserve(files.size());
    for (const std::filesystem::path& file : files) {
        playlists.push_back(ReadPlaylist(file));
    }
    std::stable_sort(playlists.begin(), playlists.end(),
                     [](const auto& a, const auto& b) { return NameBefore(a->name, b->name); });
    m_playlists = std::move(playlists);
}

std::shared_ptr<const Playlist> Library::ReadPlaylist(const std::filesystem::path& file) {
    auto playlist = std::make_shared<Playlist>();
    playlist->name = TextEncoding::ToUtf8(file.stem().string());
    playlist->file = file;
    PlaylistFile::Contents contents = PlaylistFile::Read(file);
    playlist->problem = std::move(contents.problem);
    playlist->tracks.reserve(contents.entries.size());
    for (const PlaylistEntry& entry : contents.entries) {
        playlist->tracks.push_back(MakeTrack(entry, file.parent_path()));
    }
    return playlist;
}

Track Library::MakeTrack(const PlaylistEntry& entry, const std::filesystem::path& folder) {
    Track track;
    track.path = PlaylistFile::Resolve(entry.location, folder);
    const std::optional<TagReader::Tags>& tags = TagsOf(track.path);
    if (tags && !tags->title.empty()) {
        track.name = tags->title;
        track.author = tags->artist;
    } else if (!entry.title.empty()) {
        track.name = entry.title;
        track.author = tags && !tags->artist.empty() ? tags->artist : entry.author;
    } else {
        track.name = TextEncoding::ToUtf8(track.path.stem().string());
        track.author = tags ? tags->artist : entry.author;
    }
    track.lengthMs = tags ? tags->lengthMs : 0;
    track.album = tags ? tags->album : std::string();
    return track;
}

const std::optional<TagReader::Tags>& Library::TagsOf(const std::filesystem::path& path) {
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    const std::int64_t modified =
        exists ? static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec
               : -1;
    const auto size = exists ? static_cast<std::uintmax_t>(info.st_size) : 0;
    auto found = m_tags.find(path);
    if (found == m_tags.end()) {
        auto previous = m_previousTags.find(path);
        if (previous != m_previousTags.end()) {
            found = m_tags.emplace(path, std::move(previous->second)).first;
        }
    }
    if (found != m_tags.end() && found->second.modified == modified && found->second.size == size) {
        return found->second.tags;
    }
    CachedTags& cached = m_tags[path];
    cached.modified = modified;
    cached.size = size;
    cached.tags = exists ? TagReader::Read(path) : std::nullopt;
    return cached.tags;
}

}  // namespace media
