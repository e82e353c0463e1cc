#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The stand-in HotSync manager keeps its state in small text files beside
// its library, so that it survives the library being unloaded and a user or
// a test can read and set it:
//   hotsync-comm-status  1 (serial communication on; also when missing) or 0
//   hotsync-api-status   the result of HsCheckApiStatus (0 when missing)
//   hotsync-calls.log    one line per call, written only if the file exists
class CommStatusFile {
public:
    static constexpr const char* kCommStatus = "hotsync-comm-status";
    static constexpr const char* kApiStatus = "hotsync-api-status";
    static constexpr const char* kCallLog = "hotsync-calls.log";

    // folder: where the library lives.
    explicit CommStatusFile(std::string folder) : m_folder(std::move(folder)) {}

    std::uint32_t CommStatus() const;
    bool SetCommStatus(std::uint32_t status) const;
    std::int32_t ApiStatus() const;
    void LogCall(const std::string& call) const;

private:
    std::optional<long> ReadNumber(const char* name) const;
    std::string PathOf(const char* name) const { return m_folder + "/" + name; }

    std::string m_folder;
};
