/*
 * Builds the playlists of one music folder in two passes that share the members of the class. List
 * finds the playlist files, parses the changed ones and names their tracks without opening a music
 * file; Tag then builds the same lists again with tags read from the music files. Tag works on
 * m_known and m_musicFiles as List left them, so List comes first. Both passes end in Sort, which
 * publishes the result. A published playlist is replaced by a new object and not altered, so
 * whoever still holds an older pointer keeps a consistent list.
 */
#include "targets/media/LibraryReading.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "targets/media/MusicFile.h"
#include "targets/media/PlaylistFile.h"
#include "targets/media/TextEncoding.h"

namespace media {

namespace {

// Name order as a person reads it: case does not count, then bytes decide.
bool NameBefore(const std::string& a, const std::string& b) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 may have.
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    const bool less = std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
    // Without this second test "B" would come before "a" by its byte (66 against 97) although "a"
    // was already found to be less. The bytes decide only between names equal but for case, such
    // as "Abba" before "abba".
    const bool greater = std::lexicographical_compare(
        b.begin(), b.end(), a.begin(), a.end(),
        [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
    return less || (!greater && a < b);
}

// Tells whether a new build may be dropped in favour of the old object. The four-iterator
// std::equal also returns false when the lists differ in length.
bool SameTracks(const Playlist& a, const Playlist& b) {
    return a.problem == b.problem && std::equal(a.tracks.begin(), a.tracks.end(), b.tracks.begin(),
                                                b.tracks.end(), [](const Track& x, const Track& y) {
                                                    return x.path == y.path && x.name == y.name &&
                                                           x.author == y.author &&
                                                           x.lengthMs == y.lengthMs;
                                                });
}

}  // namespace

void LibraryReading::List() {
    m_problem.clear();
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code form does not throw. On an error the loop below is skipped, so the listing
    // comes out empty.
    std::filesystem::directory_iterator it(m_folder, error);
    // A folder that cannot be read for another reason is not told as missing.
    m_missing =
        error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::filesystem::path& path = it->path();
        if (!PlaylistFile::IsPlaylistName(path)) {
            continue;
        }
        // Tested before adding, so exactly 1000 files give no problem and the 1001st does.
        // Directory order is unspecified, so which files are left out is not by name.
        if (files.size() == kMaxPlaylists) {
            m_problem = "more than " + std::to_string(kMaxPlaylists) +
                        " playlist files: the rest are left out";
            break;
        }
        files.push_back(path);
    }
    // Filled only from the files just listed; a playlist file that is gone drops out when this map
    // replaces m_known.
    std::map<std::filesystem::path, Known> known;
    for (const std::filesystem::path& file : files) {
        std::optional<targetfiles::FileStamp> stamp = targetfiles::FileStamp::Of(file.string());
        auto before = m_known.find(file);
        // A file whose stamp could not be taken is parsed at every listing, as there is nothing to
        // compare.
        if (before != m_known.end() && stamp && before->second.stamp == stamp) {
            // The playlist object moves along, so names found by an earlier Tag stay until the
            // next one.
            known.emplace(file, std::move(before->second));
            continue;
        }
        // Stamped before the reading: a change while it reads shows next time.
        PlaylistFile::Contents contents = PlaylistFile::Read(file);
        ++m_playlistReads;
        Known read{stamp, std::move(contents.entries), std::move(contents.problem), nullptr};
        // Build needs the entries, so the playlist is null until the record is filled. Without tag
        // reading, only tags cached by path are used.
        read.playlist = Build(file, read, false);
        known.emplace(file, std::move(read));
    }
    m_known = std::move(known);

    if (m_wholeFolder) {
        m_musicFiles.clear();
        m_wholeProblem.clear();
        // Links are not followed, so a link to a parent folder cannot loop.
        for (auto walk = std::filesystem::recursive_directory_iterator(
                 m_folder, std::filesystem::directory_options::skip_permission_denied, error);
             !error && walk != std::filesystem::recursive_directory_iterator();
             walk.increment(error)) {
            // An error here just skips the entry: increment sets the code anew before the loop
            // tests it.
            if (walk->is_regular_file(error) && MusicFile::IsMusicName(walk->path())) {
                if (m_musicFiles.size() == kMaxTracks) {
                    m_wholeProblem = "Only the first " + std::to_string(kMaxTracks) +
                                     " music files of the folder are listed.";
                    break;
                }
                m_musicFiles.push_back(walk->path());
            }
        }
        // The walk has no defined order. Sorting gives the same order at each reading, which
        // SameTracks needs as it compares position by position.
        std::sort(m_musicFiles.begin(), m_musicFiles.end());
        auto whole = std::make_shared<Playlist>();
        whole->name = "Library";
        whole->problem = m_wholeProblem;
        whole->tracks.reserve(m_musicFiles.size());
        for (const auto& file : m_musicFiles) {
            whole->tracks.push_back(MusicTrack(file, false));
        }
        m_whole = std::move(whole);
    }
    Sort();
}

void LibraryReading::Tag() {
    // Numbers this pass. TagsOf writes the number on each cache entry it serves, and the erase
    // below drops entries with an older one.
    ++m_reading;
    for (auto& [file, known] : m_known) {
        // Built even for playlists whose own file is unchanged, since a music file they name may
        // have new tags.
        std::shared_ptr<const Playlist> tagged = Build(file, known, true);
        if (!known.playlist || !SameTracks(*tagged, *known.playlist)) {
            known.playlist = std::move(tagged);
        }
    }
    if (m_wholeFolder) {
        auto whole = std::make_shared<Playlist>();
        whole->name = "Library";
        whole->problem = m_wholeProblem;
        whole->tracks.reserve(m_musicFiles.size());
        for (const auto& file : m_musicFiles) {
            whole->tracks.push_back(MusicTrack(file, true));
        }
        if (!m_whole || !SameTracks(*whole, *m_whole)) {
            m_whole = std::move(whole);
        }
    }
    // Tags that this reading did not ask for are forgotten.
    std::erase_if(m_tags, [&](const auto& entry) { return entry.second.reading != m_reading; });
    // m_playlists still holds the pointers from before this pass, so it has to be filled again.
    Sort();
}

void LibraryReading::Sort() {
    std::vector<std::shared_ptr<const Playlist>> playlists;
    playlists.reserve(m_known.size());
    for (const auto& [file, known] : m_known) {
        playlists.push_back(known.playlist);
    }
    // Two files with the same stem but different extensions have equal names; the stable sort
    // keeps them in the path order of the map.
    std::stable_sort(playlists.begin(), playlists.end(),
                     [](const auto& a, const auto& b) { return NameBefore(a->name, b->name); });
    m_playlists = std::move(playlists);
}

std::shared_ptr<const Playlist> LibraryReading::Build(const std::filesystem::path& file,
                                                      const Known& known, bool readTags) {
    auto playlist = std::make_shared<Playlist>();
    playlist->name = TextEncoding::ToUtf8(file.stem().string());
    playlist->file = file;
    playlist->problem = known.problem;
    playlist->tracks.reserve(known.entries.size());
    for (const PlaylistEntry& entry : known.entries) {
        playlist->tracks.push_back(MakeTrack(entry, file.parent_path(), readTags));
    }
    return playlist;
}

Track LibraryReading::MakeTrack(const PlaylistEntry& entry, const std::filesystem::path& folder,
                                bool readTags) {
    Track track;
    track.path = PlaylistFile::Resolve(entry.location, folder);
    // Three cases: a null pointer means the file was not looked at, an empty optional that it was
    // but gave no tags, and otherwise the tags are there.
    const std::optional<TagReader::Tags>* known =
        readTags ? &TagsOf(track.path) : KnownTags(track.path);
    const std::optional<TagReader::Tags> none;
    const std::optional<TagReader::Tags>& tags = known != nullptr ? *known : none;
    // Title and author are taken together: a title from the tags brings the tags' artist, even an
    // empty one, and not the playlist's author.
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

Track LibraryReading::MusicTrack(const std::filesystem::path& file, bool readTags) {
    Track track;
    track.path = file;
    track.name = file.stem().string();
    const std::optional<TagReader::Tags>* tags = readTags ? &TagsOf(file) : KnownTags(file);
    if (tags != nullptr && *tags) {
        // A file with tags but no title keeps its file name, and still gets artist, album and
        // length.
        if (!(*tags)->title.empty()) {
            track.name = (*tags)->title;
        }
        track.author = (*tags)->artist;
        track.album = (*tags)->album;
        track.lengthMs = (*tags)->lengthMs;
    }
    return track;
}

// Does not mark the entry as used, so a lookup from List alone does not keep it through the next
// Tag.
const std::optional<TagReader::Tags>* LibraryReading::KnownTags(const std::filesystem::path& path) {
    const auto found = m_tags.find(path);
    return found != m_tags.end() && found->second.looked ? &found->second.tags : nullptr;
}

const std::optional<TagReader::Tags>& LibraryReading::TagsOf(const std::filesystem::path& path) {
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    // In nanoseconds, so 2 s and 5 ns give 2000000005 and two writes within one second can differ.
    // A missing file gets -1.
    const std::int64_t modified =
        exists ? static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec
               : -1;
    const auto size = exists ? static_cast<std::uintmax_t>(info.st_size) : 0;
    // Creates the entry if needed. References into a std::map stay valid while others are
    // inserted, so the result may be returned by reference.
    CachedTags& cached = m_tags[path];
    cached.reading = m_reading;
    // A missing file matches too, with -1 and 0, and costs only the stat. The looked flag keeps a
    // fresh entry from matching.
    if (cached.looked && cached.modified == modified && cached.size == size) {
        return cached.tags;
    }
    cached.looked = true;
    cached.modified = modified;
    cached.size = size;
    cached.tags = exists ? TagReader::Read(path) : std::nullopt;
    if (exists) {
        ++m_tagReads;
    }
    return cached.tags;
}

}  // namespace media
