/*
 * Keeps a HotSync manager's state as plain files in a temporary folder, where the copied library
 * and the test can both reach it. Taking the calls empties the log but leaves the file in place,
 * because the manager logs only into one that exists.
 */
#include "HotSyncFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// An empty file gives an empty string, not missing. Trailing newlines go, so "0\n" reads back as
// "0".
std::string Read(const std::filesystem::path& file, const std::string& missing) {
    std::ifstream in(file);
    if (!in) {
        return missing;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string value = text.str();
    while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) {
        value.pop_back();
    }
    return value;
}

}  // namespace

HotSyncFolder::HotSyncFolder() {
    std::filesystem::copy_file(DESKWAND_HOTSYNC_LIBRARY, m_folder.File("libHSAPI.so"));
    // The manager logs its calls only into a log that exists.
    std::ofstream(m_folder.File("hotsync-calls.log")).flush();
}

std::string HotSyncFolder::CommStatus() const {
    return Read(m_folder.File("hotsync-comm-status"), "1");
}

void HotSyncFolder::SetCommStatus(const std::string& status) const {
    std::ofstream(m_folder.File("hotsync-comm-status")) << status << '\n';
}

std::string HotSyncFolder::TakeCalls() const {
    std::string calls = Read(m_folder.File("hotsync-calls.log"), "");
    std::ofstream(m_folder.File("hotsync-calls.log"), std::ios::trunc).flush();
    return calls;
}
