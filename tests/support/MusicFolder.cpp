/*
 * Builds WAV songs and playlist files byte by byte, then lets TagLib add the tags. AddSong goes
 * through WriteSong, which writes the tone first, tags the file on disk and finally embeds a
 * picture, each step reopening what the one before saved. File contents pass through WriteFile,
 * and a failed write or save throws, so a test stops at its setup.
 */
#include "support/MusicFolder.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/tpropertymap.h>
#include <taglib/tstring.h>
#include <taglib/wavfile.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace fixtures {

namespace {

// A low rate keeps the files small: 300 ms is 2400 samples, 4800 bytes of data and 4844 bytes with
// the header.
constexpr int kSampleRate = 8000;

// Lowest byte first, as RIFF wants it: 8000 (0x1F40) in 4 bytes becomes 40 1F 00 00.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

}  // namespace

std::string MusicFolder::WavBytes(int lengthMs) {
    // The product is formed in 32 bits before the division, so lengthMs must lie between 0 and
    // 536870, just under nine minutes.
    const std::uint32_t samples = static_cast<std::uint32_t>(kSampleRate) * lengthMs / 1000;
    const std::uint32_t dataBytes = samples * 2;
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte head: 4 bytes of WAVE, 24 of the fmt chunk and 8 of
    // the data head make 36.
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, kSampleRate, 4);
    PutLe(out, kSampleRate * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, dataBytes, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double value = 8000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * i / kSampleRate);
        // Through int16_t first, so that a negative sample keeps its two's complement bits: -1 is
        // written as FF FF.
        PutLe(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
    }
    return out;
}

std::filesystem::path MusicFolder::AddFile(const std::string& name, const std::string& bytes) {
    return WriteFile(File(name), bytes);
}

std::filesystem::path MusicFolder::WriteFile(const std::filesystem::path& path,
                                             const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream failed too, so this one check covers both.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return path;
}

std::filesystem::path MusicFolder::AddSong(const SongSpec& song) {
    return WriteSong(Path(), song);
}

std::filesystem::path MusicFolder::WriteSong(const std::filesystem::path& folder,
                                             const SongSpec& song) {
    const std::filesystem::path path = WriteFile(folder / song.file, WavBytes(song.lengthMs));
    // With none of these given the file is left without tags, which is how third.wav in the sample
    // library comes about.
    if (!song.title.empty() || !song.artist.empty() || !song.artists.empty() ||
        !song.album.empty()) {
        TagLib::RIFF::WAV::File file(path.c_str());
        TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
        if (tag == nullptr) {
            throw std::runtime_error("cannot tag " + path.string());
        }
        tag->setTitle(TagLib::String(song.title, TagLib::String::UTF8));
        tag->setArtist(TagLib::String(song.artist, TagLib::String::UTF8));
        // setArtist takes a single string, so several go through the property map. The map starts
        // from the tag's present properties, which keeps the title set above.
        if (!song.artists.empty()) {
            TagLib::StringList artists;
            for (const std::string& artist : song.artists) {
                artists.append(TagLib::String(artist, TagLib::String::UTF8));
            }
            TagLib::PropertyMap properties = tag->properties();
            properties.replace("ARTIST", artists);
            tag->setProperties(properties);
        }
        tag->setAlbum(TagLib::String(song.album, TagLib::String::UTF8));
        if (!file.save()) {
            throw std::runtime_error("cannot save the tags of " + path.string());
        }
    }
    // Must follow the save above: EmbedPicture opens the file anew and adds its frame to the tags
    // found there.
    if (!song.picture.empty()) {
        EmbedPicture(path, song.picture);
    }
    return path;
}

void MusicFolder::EmbedPicture(const std::filesystem::path& song, const std::string& bytes) {
    TagLib::RIFF::WAV::File wav(song.c_str());
    auto frame = std::make_unique<TagLib::ID3v2::AttachedPictureFrame>();
    frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    // Only the PNG signature is looked for; any other bytes are declared as JPEG.
    frame->setMimeType(bytes.starts_with("\x89PNG") ? "image/png" : "image/jpeg");
    frame->setPicture(TagLib::ByteVector(bytes.data(), static_cast<unsigned>(bytes.size())));
    wav.ID3v2Tag()->addFrame(frame.release());  // the tag owns its frames
    if (!wav.save()) {
        throw std::runtime_error("cannot save the picture of " + song.string());
    }
}

std::filesystem::path MusicFolder::AddM3u(const std::string& name,
                                          const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return AddFile(name, text);
}

void MusicFolder::Remove(const std::string& name) {
    std::filesystem::remove(File(name));
}

void MusicFolder::AddSampleLibrary() {
    AddSong({"first.wav", "First Song", "Artist A"});
    AddSong({"second.wav", "Second Song", "Artist B"});
    AddSong({"third.wav", "", ""});
    AddM3u("Evening.m3u", {"first.wav", "second.wav", "third.wav"});
    AddFile("Morning.pls", "[playlist]\nFile1=second.wav\nFile2=first.wav\nNumberOfEntries=2\n");
    AddM3u("Empty.m3u", {"#EXTM3U"});
}

}  // namespace fixtures
