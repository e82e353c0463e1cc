/*
 * Gets a file's tags through TagLib after a regular-file check, and returns nothing, rather than
 * empty tags, when the file cannot be read.
 */
#include "targets/media/TagReader.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tstring.h>

#include "targets/files/RegularFile.h"

namespace media {

std::optional<TagReader::Tags> TagReader::Read(const std::filesystem::path& path) {
    if (targetfiles::RegularFile::Refusal(path.string())) {
        return std::nullopt;
    }
    // Fast favours speed over an exact length.
    TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Fast);
    if (file.isNull()) {
        return std::nullopt;
    }
    Tags tags;
    // Tag and audio properties can each be null; their fields then keep the empty or 0 defaults.
    if (const TagLib::Tag* tag = file.tag()) {
        tags.title = tag->title().stripWhiteSpace().to8Bit(true);
        tags.artist = tag->artist().stripWhiteSpace().to8Bit(true);
    }
    if (const TagLib::AudioProperties* audio = file.audioProperties()) {
        tags.lengthMs = audio->lengthInMilliseconds();
    }
    return tags;
}

}  // namespace media
