/*
 * Finds the picture for a track and keeps the decoded ones of the tracks around it. For drops the
 * cache entries outside that neighbourhood, then calls Read on a miss; Read tries Embedded, then
 * FolderFile with FileBytes, and a step that yields no decodable picture falls through to the
 * next. Embedded opens the file through a BoundedStream and picks the tag lookup by the type
 * TagLib gives it. The placeholder is drawn once in the constructor and shared by the entries
 * without a picture of their own, so the cache remembers failures too.
 */
#include "targets/media/CoverArt.h"

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "resources/Icon.h"
#include "resources/ResourceIds.h"
#include "targets/files/RegularFile.h"
#include "targets/media/BoundedStream.h"
#include "targets/media/PictureDecoder.h"
#include "targets/media/TagReader.h"

namespace media {

namespace {

std::string Bytes(const TagLib::ByteVector& data) {
    return std::string(data.data(), data.size());
}

// The front cover among FLAC-style pictures, else the first.
std::optional<std::string> FromPictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures) {
    const TagLib::FLAC::Picture* chosen = nullptr;
    for (const TagLib::FLAC::Picture* picture : pictures) {
        // A front cover replaces a picture of another type but not an earlier front cover: of
        // back, front, front the second is taken.
        if (chosen == nullptr || (picture->type() == TagLib::FLAC::Picture::FrontCover &&
                                  chosen->type() != TagLib::FLAC::Picture::FrontCover)) {
            chosen = picture;
        }
    }
    return chosen != nullptr ? std::optional(Bytes(chosen->data())) : std::nullopt;
}

std::optional<std::string> FromId3(TagLib::ID3v2::Tag* tag) {
    if (tag == nullptr) {
        return std::nullopt;
    }
    const TagLib::ID3v2::AttachedPictureFrame* chosen = nullptr;
    for (TagLib::ID3v2::Frame* frame : tag->frameList("APIC")) {
        // frameList gives base pointers, and a frame TagLib did not parse as a picture fails the
        // cast and is passed over.
        const auto* picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (picture != nullptr &&
            (chosen == nullptr ||
             (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover &&
              chosen->type() != TagLib::ID3v2::AttachedPictureFrame::FrontCover))) {
            chosen = picture;
        }
    }
    return chosen != nullptr ? std::optional(Bytes(chosen->picture())) : std::nullopt;
}

std::optional<std::string> FromXiph(TagLib::Ogg::XiphComment* comment) {
    return comment != nullptr ? FromPictures(comment->pictureList()) : std::nullopt;
}

std::optional<std::string> FromMp4(TagLib::MP4::Tag* tag) {
    if (tag == nullptr || !tag->contains("covr")) {
        return std::nullopt;
    }
    const TagLib::MP4::CoverArtList covers = tag->item("covr").toCoverArtList();
    return covers.isEmpty() ? std::nullopt : std::optional(Bytes(covers.front().data()));
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A cover file's bytes, or nothing when it is no regular file or too large.
std::optional<std::string> FileBytes(const std::filesystem::path& path) {
    const targetfiles::RegularFile::Opened opened = targetfiles::RegularFile::Open(path.string());
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (!opened.fd.IsOpen() || opened.size <= 0 ||
        static_cast<std::uint64_t>(opened.size) > PictureDecoder::kMaxBytes) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(opened.size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(opened.fd.Get(), bytes.data() + done, bytes.size() - done,
                                    static_cast<off_t>(done));
        // pread may return less than asked, hence the loop. A 0 before the buffer is full means
        // the file shrank after it was opened; the whole picture is then given up, not returned
        // with a tail of zeros.
        if (got <= 0) {
            return std::nullopt;
        }
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

// The icon's XPM text (one character a pixel) as pixels.
ui::Image IconImage() {
    const std::span<const char* const> xpm = resources::IconXpm(resources::IDR_MAINFRAME);
    ui::Image image;
    int colours = 0;
    int perPixel = 0;
    // The first string is width, height, colours and characters per pixel; the colours follow,
    // then the rows. A header of "32 32 5 1" needs 1 + 5 + 32 = 38 strings: colours at 1 to 5,
    // rows at 6 to 37.
    if (xpm.empty() ||
        std::sscanf(xpm[0], "%d %d %d %d", &image.width, &image.height, &colours, &perPixel) != 4 ||
        perPixel != 1 || image.width <= 0 || image.height <= 0 ||
        xpm.size() < static_cast<std::size_t>(1 + colours + image.height)) {
        return {};
    }
    std::uint32_t palette[256] = {};
    for (int i = 0; i < colours; ++i) {
        const std::string line = xpm[static_cast<std::size_t>(1 + i)];
        unsigned rgb = 0;
        const std::size_t hash = line.find('#');
        // "c #FF8000" becomes 0xFFFF8000, opaque. A colour without a hex value, such as None,
        // keeps the palette's 0 and so stays transparent.
        if (!line.empty() && hash != std::string::npos &&
            std::sscanf(line.c_str() + hash + 1, "%6x", &rgb) == 1) {
            palette[static_cast<unsigned char>(line[0])] = 0xFF000000u | rgb;
        }
    }
    image.argb.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const std::string row = xpm[static_cast<std::size_t>(1 + colours + y)];
        for (int x = 0; x < image.width && x < static_cast<int>(row.size()); ++x) {
            image.argb[static_cast<std::size_t>(y * image.width + x)] =
                palette[static_cast<unsigned char>(row[static_cast<std::size_t>(x)])];
        }
    }
    return image;
}

}  // namespace

std::optional<std::string> CoverArt::Embedded(const std::filesystem::path& path) {
    const targetfiles::RegularFile::Opened opened = targetfiles::RegularFile::Open(path.string());
    if (!opened.fd.IsOpen()) {
        return std::nullopt;
    }
    // Declared before the FileRef, which uses the stream without owning it: the stream has to
    // outlive it.
    BoundedStream stream(opened.fd, path.string(), TagReader::kMaxReadBytes);
    TagLib::FileRef file(&stream, false);
    // Once the budget is passed TagLib has seen a cut-off file, and a picture taken from it could
    // be incomplete.
    if (file.isNull() || stream.Exceeded()) {
        return std::nullopt;
    }
    TagLib::File* music = file.file();
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(music)) {
        return FromId3(mpeg->ID3v2Tag(false));
    }
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(music)) {
        // FLAC's own picture blocks come first; pictures inside the Vorbis comment count only when
        // there are none.
        if (std::optional<std::string> own = FromPictures(flac->pictureList())) {
            return own;
        }
        return FromXiph(flac->xiphComment(false));
    }
    if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(music)) {
        return FromXiph(vorbis->tag());
    }
    if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(music)) {
        return FromXiph(opus->tag());
    }
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(music)) {
        return FromId3(wav->hasID3v2Tag() ? wav->ID3v2Tag() : nullptr);
    }
    if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(music)) {
        return FromId3(aiff->hasID3v2Tag() ? aiff->tag() : nullptr);
    }
    if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(music)) {
        return FromMp4(mp4->tag());
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> CoverArt::FolderFile(const std::filesystem::path& folder) {
    std::error_code error;
    std::map<std::string, std::filesystem::path> byName;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // emplace keeps the first entry, so of Cover.jpg and cover.jpg the one the directory lists
        // first is used; that order is not defined.
        byName.emplace(Lower(it->path().filename().string()), it->path());
    }
    // The name outranks the extension: cover.png is chosen over folder.jpg.
    for (const char* name : kFolderNames) {
        for (const char* extension : {".jpg", ".jpeg", ".png"}) {
            auto found = byName.find(std::string(name) + extension);
            if (found != byName.end()) {
                return found->second;
            }
        }
    }
    return std::nullopt;
}

std::shared_ptr<const ui::Image> CoverArt::Placeholder() {
    // A dark square with the icon drawn large in its middle, pixel for pixel.
    static constexpr int kSide = 256;
    static constexpr std::uint32_t kBackground = 0xFF2B3038u;
    const ui::Image icon = IconImage();
    auto image = std::make_shared<ui::Image>();
    image->width = image->height = kSide;
    image->argb.assign(static_cast<std::size_t>(kSide * kSide), kBackground);
    if (!icon.Empty()) {
        // A whole-number scale keeps the icon's pixels square: a 32 by 32 icon gets 256 / 2 / 32 =
        // 4, is drawn 128 wide and starts at (256 - 128) / 2 = 64.
        const int scale = std::max(1, kSide / 2 / std::max(icon.width, icon.height));
        const int left = (kSide - icon.width * scale) / 2;
        const int top = (kSide - icon.height * scale) / 2;
        for (int y = 0; y < icon.height * scale; ++y) {
            for (int x = 0; x < icon.width * scale; ++x) {
                const std::uint32_t p =
                    icon.argb[static_cast<std::size_t>((y / scale) * icon.width + x / scale)];
                if ((p >> 24) != 0) {
                    image->argb[static_cast<std::size_t>((top + y) * kSide + left + x)] = p;
                }
            }
        }
    }
    return image;
}

CoverArt::Picture CoverArt::Read(const Track& track) {
    if (!track.path.empty()) {
        if (std::optional<std::string> bytes = Embedded(track.path)) {
            if (auto image = PictureDecoder::Decode(*bytes, kShownSide)) {
                return {std::move(image), Source::Tags};
            }
        }
        if (std::optional<std::filesystem::path> file = FolderFile(track.path.parent_path())) {
            if (std::optional<std::string> bytes = FileBytes(*file)) {
                // Only the one file FolderFile chose is tried: a cover.jpg that does not decode
                // does not lead on to folder.jpg.
                if (auto image = PictureDecoder::Decode(*bytes, kShownSide)) {
                    return {std::move(image), Source::Folder};
                }
            }
        }
    }
    return {nullptr, Source::Placeholder};
}

CoverArt::Picture CoverArt::For(const std::vector<Track>& tracks, std::size_t index) {
    if (index >= tracks.size()) {
        return {m_placeholder, Source::Placeholder};
    }
    std::set<std::filesystem::path> near;
    // The start is held at 0, as index - 1 would wrap for the first track. Index 5 keeps tracks 4,
    // 5 and 6.
    for (std::size_t i = index > 0 ? index - 1 : 0; i <= index + 1 && i < tracks.size(); ++i) {
        near.insert(tracks[i].path);
    }
    // Neighbours are kept if already read, not read ahead. Callers hold the image by shared_ptr,
    // so dropping an entry does not take it from them.
    std::erase_if(m_cache, [&near](const auto& entry) { return !near.contains(entry.first); });
    const Track& track = tracks[index];
    auto found = m_cache.find(track.path);
    if (found == m_cache.end()) {
        Picture picture = Read(track);
        if (!picture.image) {
            picture.image = m_placeholder;
        }
        // The key is the path, so tracks with an empty path share one entry, which Read leaves to
        // the placeholder. A miss is stored as well, and the file is not opened again while the
        // track stays near.
        found = m_cache.emplace(track.path, std::move(picture)).first;
    }
    return found->second;
}

}  // namespace media
