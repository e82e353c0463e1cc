/*
 * Judges by the name alone whether a path counts as music: its extension is lowercased and looked
 * up in a fixed list, and the file is not opened.
 */
#include "targets/media/MusicFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace media {

namespace {

constexpr std::array<const char*, 9> kAudioExtensions = {".wav",  ".mp3", ".ogg", ".oga", ".opus",
                                                         ".flac", ".m4a", ".aac", ".wma"};

}  // namespace

bool MusicFile::IsMusicName(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // tolower is undefined for negative values, so bytes pass as unsigned char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kAudioExtensions.begin(), kAudioExtensions.end(), extension) !=
           kAudioExtensions.end();
}

}  // namespace media
