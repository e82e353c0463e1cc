/*
 * Reads and writes the state files anew on each call and caches nothing, so an edit made from
 * outside counts at the next call.
 */
#include "CommStatusFile.h"

#include <fstream>

std::optional<long> CommStatusFile::ReadNumber(const char* name) const {
    std::ifstream in(PathOf(name));
    long value = 0;
    // A missing file and one that does not start with a number both end in nullopt, and so in the
    // caller's default.
    if (in >> value) {
        return value;
    }
    return std::nullopt;
}

std::uint32_t CommStatusFile::CommStatus() const {
    return static_cast<std::uint32_t>(ReadNumber(kCommStatus).value_or(1));
}

bool CommStatusFile::SetCommStatus(std::uint32_t status) const {
    std::ofstream out(PathOf(kCommStatus), std::ios::trunc);
    out << status << '\n';
    // Flushing here brings a failed write into the result; a failed open shows up as well.
    return static_cast<bool>(out.flush());
}

std::int32_t CommStatusFile::ApiStatus() const {
    return static_cast<std::int32_t>(ReadNumber(kApiStatus).value_or(0));
}

void CommStatusFile::LogCall(const std::string& call) const {
    // Opened for update, which fails when the file does not exist.
    std::fstream log(PathOf(kCallLog), std::ios::in | std::ios::out | std::ios::ate);
    if (log) {
        log << call << '\n';
    }
}
