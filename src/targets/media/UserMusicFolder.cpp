/*
 * Finds the user's music folder from the desktop's user-dirs.dirs file and falls back to a folder
 * under home. The Find without arguments takes its values from the environment and hands them to
 * the other Find, which builds the file's path and has MusicDirFromFile scan it. An empty string
 * means "nothing found" along the way.
 */
#include "targets/media/UserMusicFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "targets/files/RegularFile.h"

namespace media {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// XDG_MUSIC_DIR="$HOME/Music": a quoted value, "$HOME/" the only
// substitution the format allows; nothing when the line is not there.
std::string MusicDirFromFile(const std::filesystem::path& file, const std::string& home) {
    const targetfiles::RegularFile::Opened opened = targetfiles::RegularFile::Open(file.string());
    if (!opened.fd.IsOpen()) {
        return {};
    }
    // A settings file is small; a huge one is not read to its end.
    std::string text(64 * 1024, '\0');
    // A failed read leaves an empty text, as an empty file does, so no line matches and the
    // fallback is used.
    const ssize_t got = ::read(opened.fd.Get(), text.data(), text.size());
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    std::istringstream in(text);
    std::string line;
    for (int lines = 0; lines < 1000 && std::getline(in, line); ++lines) {
        const std::string key = "XDG_MUSIC_DIR=";
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) {
            continue;
        }
        std::string value = line.substr(start + key.size());
        if (value.size() < 2 || value.front() != '"') {
            continue;
        }
        // Without a closing quote the rest of the line is taken. With home /home/me, "$HOME/Music"
        // loses its first five characters to home and becomes /home/me/Music.
        const std::size_t close = value.find('"', 1);
        value = value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        if (value.starts_with("$HOME")) {
            value = home + value.substr(5);
        }
        // Only an absolute path counts; after a refused value the scan goes on, and the first
        // usable line wins.
        if (!value.starts_with("/")) {
            continue;
        }
        return value;
    }
    return {};
}

}  // namespace

std::filesystem::path UserMusicFolder::Find() {
    return Find(Environment("HOME"), Environment("XDG_CONFIG_HOME"));
}

std::filesystem::path UserMusicFolder::Find(const std::string& home,
                                            const std::string& configHome) {
    const std::filesystem::path config = !configHome.empty()
                                             ? std::filesystem::path(configHome)
                                             : std::filesystem::path(home) / ".config";
    const std::string music = MusicDirFromFile(config / "user-dirs.dirs", home);
    if (!music.empty()) {
        return std::filesystem::path(music).lexically_normal();
    }
    return std::filesystem::path(home) / "Music";
}

}  // namespace media
