// Writes a tagged song for scripts that need a music folder:
// write-test-song PATH TITLE ARTIST ALBUM SECONDS [PICTURE]
// PICTURE, a PNG or JPEG file, becomes the song's embedded front cover.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "support/MusicFolder.h"

int main(int argc, char** argv) {
    if (argc < 6) {
        std::cerr << "usage: write-test-song PATH TITLE ARTIST ALBUM SECONDS [PICTURE]\n";
        return 2;
    }
    try {
        const std::filesystem::path path(argv[1]);
        fixtures::SongSpec song{.file = path.filename().string(),
                                .title = argv[2],
                                .artist = argv[3],
                                .lengthMs = std::stoi(argv[5]) * 1000,
                                .album = argv[4]};
        if (argc > 6) {
            std::ifstream picture(argv[6], std::ios::binary);
            if (!picture) {
                std::cerr << "write-test-song: cannot read " << argv[6] << '\n';
                return 1;
            }
            song.picture.assign(std::istreambuf_iterator<char>(picture), {});
        }
        fixtures::MusicFolder::WriteSong(path.parent_path().empty() ? "." : path.parent_path(),
                                         song);
    } catch (const std::exception& e) {
        std::cerr << "write-test-song: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
