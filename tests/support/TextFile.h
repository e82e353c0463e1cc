#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Whole text files, for the tests that prepare a program's home folder and
// read back what the program left there.
namespace fixtures {

// Writes the text, making the folders on the way.
inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// The file's text; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace fixtures
