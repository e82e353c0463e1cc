#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace fixtures {

// A name that keeps changing under a reader: a link that a second thread
// points at a regular file, then at a named pipe, over and over. Code that
// checks the name and then opens it by name loses the race sooner or later
// and blocks in the open of the pipe; code that opens once and checks the
// descriptor never does.
class PipeSwap {
public:
    // The link is made at `name`; the regular file holds `contents`.
    PipeSwap(const std::filesystem::path& name, const std::string& contents);

    // Runs `attempt` `times` times while the name is swapped. False when the
    // attempts did not end within a bound that only a blocked open misses;
    // the pipe is then opened for writing until they end, so the test ends.
    bool NeverBlocks(const std::function<void()>& attempt, int times);

private:
    std::filesystem::path m_name;
    std::filesystem::path m_file;
    std::filesystem::path m_pipe;
};

}  // namespace fixtures
