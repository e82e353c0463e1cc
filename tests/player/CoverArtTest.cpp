// Cover art: which picture a track gets, and pictures that must not be
// decoded (too large, damaged) falling back to the placeholder.

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>

#include "support/MusicFolder.h"
#include "targets/media/CoverArt.h"
#include "targets/media/PictureDecoder.h"

namespace {

using media::CoverArt;
using media::PictureDecoder;

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

std::string Png(int width, int height, std::uint32_t argb) {
    std::vector<png_byte> rgba(static_cast<std::size_t>(width * height) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<png_byte>(argb >> 16);
        rgba[i + 1] = static_cast<png_byte>(argb >> 8);
        rgba[i + 2] = static_cast<png_byte>(argb);
        rgba[i + 3] = static_cast<png_byte>(argb >> 24);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr), 0);
    std::string bytes(size, '\0');
    EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr),
              0);
    bytes.resize(size);
    return bytes;
}

std::string Jpeg(int width, int height, std::uint32_t argb) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    for (std::size_t x = 0; x < row.size(); x += 3) {
        row[x] = static_cast<JSAMPLE>(argb >> 16);
        row[x + 1] = static_cast<JSAMPLE>(argb >> 8);
        row[x + 2] = static_cast<JSAMPLE>(argb);
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}

// A real JPEG whose frame header claims other dimensions.
std::string JpegClaiming(int width, int height) {
    std::string bytes = Jpeg(16, 16, kRed);
    const std::size_t frame = bytes.find("\xFF\xC0", 2);
    EXPECT_NE(frame, std::string::npos);
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xFF);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xFF);
    return bytes;
}

bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > 8 || d < -8) {
            return false;
        }
    }
    return true;
}

TEST(PictureDecoderTest, DecodesAndScalesIntoTheShownSideWithTheAspectKept) {
    const struct {
        const char* what;
        std::string bytes;
        int width, height;
        std::uint32_t colour;
    } cases[] = {
        {"small png", Png(40, 20, kBlue), 40, 20, kBlue},
        {"wide png", Png(1000, 500, kRed), 100, 50, kRed},
        {"tall jpeg", Jpeg(300, 900, kRed), 33, 100, kRed},
        {"jpeg reduced by the decoder", Jpeg(1600, 1600, kBlue), 100, 100, kBlue},
    };
    for (const auto& c : cases) {
        const auto image = PictureDecoder::Decode(c.bytes, 100);
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(image->width, c.width) << c.what;
        EXPECT_EQ(image->height, c.height) << c.what;
        ASSERT_EQ(image->argb.size(), static_cast<std::size_t>(c.width * c.height)) << c.what;
        EXPECT_TRUE(Near(image->argb[image->argb.size() / 2], c.colour)) << c.what;
    }
}

TEST(PictureDecoderTest, RefusesWhatIsTooLargeDamagedOrNoPicture) {
    const std::string png = Png(64, 64, kRed);
    std::string hugePng = png;  // IHDR's width and height, its CRC mended by nobody
    hugePng.replace(16, 8, std::string("\x00\x00\x4E\x20\x00\x00\x4E\x20", 8));
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a 20000 x 20000 jpeg header", JpegClaiming(20000, 20000)},
        {"a jpeg wider than the bound", JpegClaiming(PictureDecoder::kMaxSide + 1, 16)},
        {"a 20000 x 20000 png header", hugePng},
        {"a truncated png", png.substr(0, png.size() / 2)},
        {"a truncated jpeg", Jpeg(64, 64, kRed).substr(0, 200)},
        {"a png signature alone", png.substr(0, 8)},
        {"text", "not a picture at all"},
        {"nothing", ""},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(PictureDecoder::Decode(c.bytes, 100)) << c.what;
    }
}

TEST(CoverArtTest, TagsThenFolderFileThenPlaceholder) {
    const struct {
        const char* what;
        bool embedded;
        std::string embeddedBytes;
        const char* folderFile;  // nullptr: none
        CoverArt::Source source;
        std::uint32_t colour;
    } cases[] = {
        {"the tags' picture before the folder's", true, Png(8, 8, kRed), "cover.jpg",
         CoverArt::Source::Tags, kRed},
        {"the folder's file", false, "", "cover.jpg", CoverArt::Source::Folder, kBlue},
        {"any case, png", false, "", "Folder.PNG", CoverArt::Source::Folder, kBlue},
        {"front", false, "", "front.jpeg", CoverArt::Source::Folder, kBlue},
        {"a damaged tag picture", true, "\x89PNG\r\n\x1A\n broken", "cover.png",
         CoverArt::Source::Folder, kBlue},
        {"another file name", false, "", "back.jpg", CoverArt::Source::Placeholder, 0},
        {"nothing", false, "", nullptr, CoverArt::Source::Placeholder, 0},
    };
    for (const auto& c : cases) {
        fixtures::MusicFolder music;
        const std::filesystem::path song = music.AddSong({"song.wav", "Song", "Band"});
        if (c.embedded) {
            fixtures::MusicFolder::EmbedPicture(song, c.embeddedBytes);
        }
        if (c.folderFile != nullptr) {
            const std::string name = c.folderFile;
            music.AddFile(
                name, name.find(".jp") != std::string::npos ? Jpeg(8, 8, kBlue) : Png(8, 8, kBlue));
        }
        media::Track track;
        track.path = song;
        const CoverArt::Picture picture = CoverArt::Read(track);
        EXPECT_EQ(picture.source, c.source) << c.what;
        if (c.source == CoverArt::Source::Placeholder) {
            EXPECT_FALSE(picture.image) << c.what;
        } else {
            ASSERT_TRUE(picture.image) << c.what;
            EXPECT_TRUE(Near(picture.image->argb[0], c.colour)) << c.what;
        }
    }
}

TEST(CoverArtTest, AHugeFolderPictureGivesThePlaceholder) {
    fixtures::MusicFolder music;
    media::Track track;
    track.path = music.AddSong({"song.wav", "Song", "Band"});
    music.AddFile("cover.jpg", JpegClaiming(20000, 20000));
    CoverArt covers;
    const CoverArt::Picture picture = covers.For({track}, 0);
    EXPECT_EQ(picture.source, CoverArt::Source::Placeholder);
    EXPECT_EQ(picture.image, covers.PlaceholderImage());
    ASSERT_TRUE(picture.image);
    EXPECT_FALSE(picture.image->Empty());
    // The placeholder is the icon on a plain ground: more than one colour.
    const std::uint32_t ground = picture.image->argb.front();
    EXPECT_NE(std::count(picture.image->argb.begin(), picture.image->argb.end(), ground),
              static_cast<std::ptrdiff_t>(picture.image->argb.size()));
}

TEST(CoverArtTest, KeepsThePicturesOfTheTracksNearTheCurrentOneOnly) {
    fixtures::MusicFolder music;
    std::vector<media::Track> tracks;
    for (int i = 0; i < 6; ++i) {
        media::Track track;
        track.path = music.AddSong({"album" + std::to_string(i) + "/song.wav", "Song", "Band"});
        music.AddFile("album" + std::to_string(i) + "/cover.png", Png(4, 4, kBlue));
        tracks.push_back(track);
    }
    CoverArt covers;
    const auto first = covers.For(tracks, 1).image;
    EXPECT_EQ(covers.For(tracks, 1).image, first) << "read once, then from the cache";
    EXPECT_EQ(covers.CachedCount(), 1u) << "the neighbours are not read ahead";
    covers.For(tracks, 2);
    EXPECT_EQ(covers.CachedCount(), 2u);
    covers.For(tracks, 5);
    EXPECT_EQ(covers.CachedCount(), 1u) << "far tracks' pictures are dropped";
}

}  // namespace
