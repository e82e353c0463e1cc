#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace fixtures {

// This process's resident memory in MB as the kernel counts it now
// (VmRSS), or its peak so far (VmHWM); 0 where it cannot be read.
inline double ResidentMb(const std::string& field = "VmRSS") {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024.0;
        }
    }
    return 0;
}

// Under AddressSanitizer freed memory waits in a quarantine, so what is
// resident says nothing about what the program keeps.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kResidentTellsWhatIsKept = false;
#else
inline constexpr bool kResidentTellsWhatIsKept = true;
#endif

}  // namespace fixtures
