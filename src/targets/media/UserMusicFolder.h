#pragma once

#include <filesystem>
#include <string>

namespace media {

// Where the user keeps music: the XDG music folder named in
// $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), else ~/Music.
class UserMusicFolder {
public:
    // From the environment of this process.
    static std::filesystem::path Find();
    // From the given values, so a test chooses them; empty means unset.
    static std::filesystem::path Find(const std::string& home, const std::string& configHome);
};

}  // namespace media
