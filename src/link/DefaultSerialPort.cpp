#include "link/DefaultSerialPort.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

// The lowest number n for which folder/prefix<n> exists.
std::optional<unsigned long> LowestNumbered(const std::filesystem::path& folder,
                                            const std::string& prefix) {
    std::optional<unsigned long> lowest;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.size() - prefix.size() > 6) {
            continue;
        }
        const std::string digits = name.substr(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(),
                         [](unsigned char c) { return std::isdigit(c) != 0; })) {
            continue;
        }
        const unsigned long number = std::stoul(digits);
        if (!lowest || number < *lowest) {
            lowest = number;
        }
    }
    return lowest;
}

}  // namespace

std::string DefaultSerialPort(const std::string& devFolder) {
    const std::filesystem::path folder(devFolder);
    // A USB adapter or cradle first, then Bluetooth, then the built-in port.
    for (const char* prefix : {"ttyUSB", "ttyACM", "rfcomm"}) {
        if (const auto number = LowestNumbered(folder, prefix)) {
            return (folder / (prefix + std::to_string(*number))).string();
        }
    }
    return (folder / "ttyS0").string();
}
