/*
 * Walks the folders of PATH in order and returns the first entry this process may execute.
 */
#include "e2e/FindProgram.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty folder leaves the bare name, which resolves against the current directory.
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return {};
}
