#include "targets/media/TagReader.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tstring.h>
#include <taglib/xiphcomment.h>
#include <unistd.h>

#include "targets/files/RegularFile.h"
#include "targets/media/BoundedStream.h"
#include "targets/media/MusicSignature.h"

namespace media {

namespace {

// Cut at a character's start, so the text stays valid UTF-8.
std::string Bounded(const TagLib::String& text) {
    std::string utf8 = text.stripWhiteSpace().to8Bit(true);
    if (utf8.size() > TagReader::kMaxTextBytes) {
        std::size_t end = TagReader::kMaxTextBytes;
        while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
            --end;
        }
        utf8.resize(end);
    }
    return utf8;
}

// A Vorbis comment may carry any number of artist fields; TagLib would join
// them all.
TagLib::String Artists(const TagLib::Tag& tag) {
    const auto* comment = dynamic_cast<const TagLib::Ogg::XiphComment*>(&tag);
    if (comment == nullptr) {
        return tag.artist();
    }
    const TagLib::Ogg::FieldListMap& fields = comment->fieldListMap();
    const auto found = fields.find("ARTIST");
    if (found == fields.end()) {
        return {};
    }
    TagLib::String joined;
    std::size_t count = 0;
    for (const TagLib::String& artist : found->second) {
        if (count == TagReader::kMaxArtists || joined.size() > TagReader::kMaxTextBytes) {
            break;
        }
        if (count++ > 0) {
            joined += " ";
        }
        joined += artist;
    }
    return joined;
}

}  // namespace

std::optional<TagReader::Tags> TagReader::Read(const std::filesystem::path& path) {
    // Opened once; TagLib reads the very file that was checked.
    const targetfiles::RegularFile::Opened opened = targetfiles::RegularFile::Open(path.string());
    if (!opened.fd.IsOpen()) {
        return std::nullopt;
    }
    std::string head(MusicSignature::kHeadBytes, '\0');
    const ssize_t got = ::pread(opened.fd.Get(), head.data(), head.size(), 0);
    head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    if (!MusicSignature::Recognizes(head)) {
        return std::nullopt;
    }
    BoundedStream stream(opened.fd, path.string(), kMaxReadBytes);
    TagLib::FileRef file(&stream, true, TagLib::AudioProperties::Fast);
    if (file.isNull() || stream.Exceeded()) {
        return std::nullopt;
    }
    Tags tags;
    if (const TagLib::Tag* tag = file.tag()) {
        tags.title = Bounded(tag->title());
        tags.artist = Bounded(Artists(*tag));
    }
    if (const TagLib::AudioProperties* audio = file.audioProperties()) {
        tags.lengthMs = audio->lengthInMilliseconds();
    }
    return tags;
}

}  // namespace media
