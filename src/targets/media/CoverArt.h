#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "targets/media/Track.h"
#include "ui/Image.h"

namespace media {

// The picture shown for a track: the one in its own tags, else a cover file
// in its folder, else the placeholder drawn from the program's icon. Read
// when asked, for the track that plays; decoded pictures are kept for the
// tracks near it only.
class CoverArt {
public:
    // The side of the square the decoded pictures are scaled into.
    static constexpr int kShownSide = 480;
    // The folder files looked for, in this order, any case.
    static constexpr const char* kFolderNames[] = {"cover", "folder", "front"};

    // Where a track's picture came from.
    enum class Source { Tags, Folder, Placeholder };
    struct Picture {
        std::shared_ptr<const ui::Image> image;
        Source source = Source::Placeholder;
    };

    CoverArt() : m_placeholder(Placeholder()) {}

    // The picture of tracks[index] (the placeholder for an index past the
    // end); the cache then holds only that track's and its neighbours'.
    Picture For(const std::vector<Track>& tracks, std::size_t index);
    const std::shared_ptr<const ui::Image>& PlaceholderImage() const { return m_placeholder; }

    // The picture of one track, uncached; no image for the placeholder.
    static Picture Read(const Track& track);
    static std::shared_ptr<const ui::Image> Placeholder();

    // The picture bytes of the file's tags: the front cover if marked, else
    // the first. Nothing when it has none or is no music file.
    static std::optional<std::string> Embedded(const std::filesystem::path& path);
    // The cover file in the folder, by kFolderNames, then .jpg, .jpeg, .png.
    static std::optional<std::filesystem::path> FolderFile(const std::filesystem::path& folder);

    std::size_t CachedCount() const { return m_cache.size(); }

private:
    std::shared_ptr<const ui::Image> m_placeholder;
    std::map<std::filesystem::path, Picture> m_cache;
};

}  // namespace media
