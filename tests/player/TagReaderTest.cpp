// What one music file may cost: its texts are cut where they are read, a
// file that only carries a music name is not walked, and a file that would
// be walked far is given up at the read budget and listed without tags.
#include "targets/media/TagReader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "support/MusicFolder.h"
#include "support/TempFolder.h"
#include "targets/media/Library.h"

namespace {

using media::TagReader;

void Put32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// A FLAC file of metadata alone: a stream info block (44.1 kHz, 16 bits,
// stereo, one second) and a Vorbis comment with these fields.
std::string FlacWithComments(const std::vector<std::string>& fields) {
    std::string out = "fLaC";
    out += std::string("\x00\x00\x00\x22", 4);
    const unsigned char info[34] = {0x10, 0x00, 0x10, 0x00, 0,    0,    0,    0,    0,
                                    0,    0x0A, 0xC4, 0x42, 0xF0, 0x00, 0x00, 0xAC, 0x44};
    out.append(reinterpret_cast<const char*>(info), sizeof info);
    std::string comment;
    Put32(comment, 4);
    comment += "test";
    Put32(comment, static_cast<std::uint32_t>(fields.size()));
    for (const std::string& field : fields) {
        Put32(comment, static_cast<std::uint32_t>(field.size()));
        comment += field;
    }
    const auto size = static_cast<std::uint32_t>(comment.size());
    out += static_cast<char>(0x84);  // the last block: a Vorbis comment
    out += static_cast<char>((size >> 16) & 0xFF);
    out += static_cast<char>((size >> 8) & 0xFF);
    out += static_cast<char>(size & 0xFF);
    return out + comment;
}

// The bytes, then a hole up to `size`: no disk is used for it.
void WriteSparse(const std::filesystem::path& path, const std::string& bytes, off_t size) {
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(::truncate(path.c_str(), size), 0) << path;
}

TEST(TagReaderTest, MonsterTextsAreCutWhereTheyAreRead) {
    fixtures::TempFolder folder;
    const std::string title(10 << 20, 't');
    std::vector<std::string> fields{"TITLE=" + title};
    for (int i = 0; i < 100000; ++i) {
        fields.push_back("ARTIST=artist" + std::to_string(i));
    }
    const std::filesystem::path path = folder.File("monster.flac");
    std::ofstream(path, std::ios::binary) << FlacWithComments(fields);

    const std::optional<TagReader::Tags> tags = TagReader::Read(path);
    ASSERT_TRUE(tags) << "a long tag is no reason to give the file up";
    EXPECT_EQ(tags->title, std::string(TagReader::kMaxTextBytes, 't'));
    EXPECT_LE(tags->artist.size(), TagReader::kMaxTextBytes);
    EXPECT_TRUE(tags->artist.starts_with("artist0 artist1 ")) << tags->artist.substr(0, 40);
    EXPECT_LE(static_cast<std::size_t>(std::count(tags->artist.begin(), tags->artist.end(), ' ')),
              TagReader::kMaxArtists - 1);
    EXPECT_EQ(tags->lengthMs, 1000);

    // A cut never splits a character: 'é' is two bytes.
    std::string accents;
    for (std::size_t i = 0; i < TagReader::kMaxTextBytes; ++i) {
        accents += "\xC3\xA9";
    }
    std::ofstream(path, std::ios::binary) << FlacWithComments({"TITLE=x" + accents});
    const std::optional<TagReader::Tags> cut = TagReader::Read(path);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->title, "x" + accents.substr(0, TagReader::kMaxTextBytes - 2));
}

TEST(TagReaderTest, AFileThatOnlyLooksLikeMusicCostsABound) {
    fixtures::MusicFolder music;
    constexpr off_t kHollow = off_t{2} << 30;
    // An ID3v2 header of an empty tag: TagLib would look through the whole
    // hole for the first audio frame.
    const std::string id3("ID3\x03\x00\x00\x00\x00\x00\x00", 10);
    WriteSparse(music.File("hollow.ogg"), "", kHollow);
    WriteSparse(music.File("walked.mp3"), id3, kHollow);
    music.AddFile("text.flac", "not music at all, only named so");
    music.AddSong({"song.wav", "Song", "Band", 300});
    const struct {
        const char* name;
        bool tags;
    } cases[] = {
        {"hollow.ogg", false},
        {"walked.mp3", false},
        {"text.flac", false},
        {"song.wav", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TagReader::Read(music.File(c.name)).has_value(), c.tags) << c.name;
    }
    // Such files are listed by their names.
    music.AddM3u("Odd.m3u", {"hollow.ogg", "walked.mp3", "text.flac"});
    media::Library library(music.Path());
    library.Scan();
    ASSERT_EQ(library.Playlists().size(), 1u);
    std::vector<std::string> names;
    for (const media::Track& track : library.Playlists()[0]->tracks) {
        names.push_back(track.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"hollow", "walked", "text"}));
}

}  // namespace
