#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace fixtures {

// A song to write: a short tone as a WAV file, tagged when a title, an
// artist or an album is given, with a picture embedded when given.
struct SongSpec {
    std::string file;  // relative to the music folder; subfolders are made
    std::string title;
    std::string artist;
    int lengthMs = 300;
    // Several artists, in place of the one.
    std::vector<std::string> artists{};
    std::string album = {};
    std::string picture = {};  // the bytes of a PNG or JPEG file
};

// A small music folder made on the spot in a temporary folder, removed with
// it: songs with tags, playlist files, and whatever damaged file a test needs.
class MusicFolder {
public:
    const std::filesystem::path& Path() const { return m_folder.Path(); }
    std::filesystem::path File(const std::string& name) const { return Path() / name; }

    std::filesystem::path AddSong(const SongSpec& song);
    // The same song into any folder.
    static std::filesystem::path WriteSong(const std::filesystem::path& folder,
                                           const SongSpec& song);
    // A front cover in the song's ID3v2 tag.
    static void EmbedPicture(const std::filesystem::path& song, const std::string& bytes);
    // A playlist file (or any file) with exactly these bytes.
    std::filesystem::path AddFile(const std::string& name, const std::string& bytes);
    static std::filesystem::path WriteFile(const std::filesystem::path& path,
                                           const std::string& bytes);
    // An .m3u or .m3u8 file with one line per entry, as given.
    std::filesystem::path AddM3u(const std::string& name, const std::vector<std::string>& lines);
    void Remove(const std::string& name);

    // The library most tests start from:
    //   songs   first.wav  "First Song"  / "Artist A"
    //           second.wav "Second Song" / "Artist B"
    //           third.wav  no tags
    //   Evening.m3u  first, second, third
    //   Morning.pls  second, first
    //   Empty.m3u    no entries
    void AddSampleLibrary();

    // A mono 16-bit PCM WAV file of a tone.
    static std::string WavBytes(int lengthMs);

private:
    TempFolder m_folder;
};

}  // namespace fixtures
