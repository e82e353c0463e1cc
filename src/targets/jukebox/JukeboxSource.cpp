#include "targets/jukebox/JukeboxSource.h"

#include <algorithm>
#include <system_error>

#include "targets/media/MusicFile.h"

namespace jukebox {

JukeboxSource::JukeboxSource(std::int32_t id, std::string name, std::filesystem::path folder)
    : m_id(id), m_name(std::move(name)), m_library(std::move(folder)) {}

const JukeboxPlaylist* JukeboxSource::Find(std::int32_t playlistId) const {
    for (const JukeboxPlaylist& playlist : m_playlists) {
        if (playlist.id == playlistId) {
            return &playlist;
        }
    }
    return nullptr;
}

void JukeboxSource::Scan() {
    m_library.Scan();
    std::vector<JukeboxPlaylist> playlists;
    playlists.push_back({kLibraryPlaylistId, WholeFolder()});
    std::map<std::filesystem::path, std::int32_t> ids;
    for (const auto& playlist : m_library.Playlists()) {
        const auto known = m_ids.find(playlist->file);
        const std::int32_t id = known != m_ids.end() ? known->second : m_nextId++;
        ids.emplace(playlist->file, id);
        playlists.push_back({id, playlist});
    }
    // Files that went take their ids with them, so the ids kept never
    // outnumber the playlists; an id is never given again.
    m_ids = std::move(ids);
    m_playlists = std::move(playlists);
}

std::shared_ptr<const media::Playlist> JukeboxSource::WholeFolder() {
    auto library = std::make_shared<media::Playlist>();
    library->name = "Library";
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // Links are not followed, so a link to a parent folder cannot loop.
    for (auto it = std::filesystem::recursive_directory_iterator(
             Folder(), std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && media::MusicFile::IsMusicName(it->path())) {
            if (files.size() == kMaxTracks) {
                library->problem = "Only the first " + std::to_string(kMaxTracks) +
                                   " music files of the folder are listed.";
                break;
            }
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        library->tracks.push_back(TrackOf(file));
    }
    return library;
}

media::Track JukeboxSource::TrackOf(const std::filesystem::path& file) {
    media::Track track;
    track.path = file;
    track.name = file.stem().string();
    if (const auto& tags = m_library.TagsOf(file)) {
        if (!tags->title.empty()) {
            track.name = tags->title;
        }
        track.author = tags->artist;
        track.album = tags->album;
        track.lengthMs = tags->lengthMs;
    }
    return track;
}

}  // namespace jukebox
