/*
 * Reads an audio file's texts and length through TagLib within fixed limits. The file is opened
 * once, its first bytes must look like music, and only then does TagLib parse it through a stream
 * that counts against a read budget. Texts are trimmed and cut before they are returned.
 */
#include "targets/media/TagReader.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/tag.h>
#include <taglib/tstring.h>
#include <taglib/xiphcomment.h>
#include <unistd.h>

#include "automation/HandheldText.h"
#include "targets/files/RegularFile.h"
#include "targets/media/BoundedStream.h"
#include "targets/media/MusicSignature.h"

namespace media {

namespace {

std::string Bounded(const TagLib::String& text) {
    return std::string(
        automation::Utf8Prefix(text.stripWhiteSpace().to8Bit(true), TagReader::kMaxTextBytes));
}

// A Vorbis comment (of Ogg or FLAC) may carry any number of artist fields;
// TagLib would join them all.
const TagLib::Ogg::XiphComment* VorbisComment(TagLib::File* file) {
    // FLAC comes first because its tag() is a union of several tags, which the cast below would
    // not recognize. A null file fails this cast and ends as null.
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
        return flac->hasXiphComment() ? flac->xiphComment() : nullptr;
    }
    return file != nullptr ? dynamic_cast<const TagLib::Ogg::XiphComment*>(file->tag()) : nullptr;
}

TagLib::String Artists(const TagLib::FileRef& file) {
    const TagLib::Ogg::XiphComment* comment = VorbisComment(file.file());
    if (comment == nullptr) {
        return file.tag()->artist();
    }
    const TagLib::Ogg::FieldListMap& fields = comment->fieldListMap();
    // TagLib keeps field names in upper case, so "artist=" in the file is found too.
    const auto found = fields.find("ARTIST");
    if (found == fields.end()) {
        return {};
    }
    TagLib::String joined;
    std::size_t count = 0;
    for (const TagLib::String& artist : found->second) {
        // The size counts characters, each at least one UTF-8 byte, so enough text is there by
        // then; Bounded makes the exact cut.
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
    // pread leaves the descriptor's offset where it was.
    const ssize_t got = ::pread(opened.fd.Get(), head.data(), head.size(), 0);
    // A failed read leaves an empty head, a short file just the bytes it has.
    head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    if (!MusicSignature::Recognizes(head)) {
        return std::nullopt;
    }
    // Declared before the FileRef, which reads through it without owning it, so it is destroyed
    // after it.
    BoundedStream stream(opened.fd, path.string(), kMaxReadBytes);
    TagLib::FileRef file(&stream, true, TagLib::AudioProperties::Fast);
    // Running over the budget discards the result even if TagLib made something of the part it
    // read.
    if (file.isNull() || stream.Exceeded()) {
        return std::nullopt;
    }
    Tags tags;
    if (const TagLib::Tag* tag = file.tag()) {
        tags.title = Bounded(tag->title());
        tags.artist = Bounded(Artists(file));
        tags.album = Bounded(tag->album());
    }
    // Independent of the tag: an untagged file still gives its length, and missing properties
    // leave it 0.
    if (const TagLib::AudioProperties* audio = file.audioProperties()) {
        tags.lengthMs = audio->lengthInMilliseconds();
    }
    return tags;
}

}  // namespace media
