// The three exports of the stand-in HotSync manager's API library. Results
// are 0 for success; status type 0 (serial communication) is the only one.

#include <dlfcn.h>

#include <cstdint>
#include <string>

#include "CommStatusFile.h"

// C linkage keeps the exported names unmangled, so they can be looked up by plain name, and
// default visibility exports them even when the build hides symbols.
#define HSAPI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr std::int32_t kOk = 0;
constexpr std::int32_t kBadArgument = 1;
constexpr std::int32_t kFailed = 2;

// The folder this library was loaded from.
CommStatusFile Files() {
    // dladdr maps the address of this very function to the library that contains it. A path of
    // "/opt/hs/lib.so" gives "/opt/hs", "/lib.so" gives "/", and a path without a slash keeps ".".
    Dl_info info{};
    std::string folder = ".";
    if (::dladdr(reinterpret_cast<void*>(&Files), &info) != 0 && info.dli_fname != nullptr) {
        const std::string path = info.dli_fname;
        const std::string::size_type slash = path.rfind('/');
        if (slash != std::string::npos) {
            folder = slash == 0 ? "/" : path.substr(0, slash);
        }
    }
    return CommStatusFile(folder);
}

}  // namespace

HSAPI_EXPORT std::int32_t HsCheckApiStatus() {
    const CommStatusFile files = Files();
    files.LogCall("HsCheckApiStatus");
    return files.ApiStatus();
}

HSAPI_EXPORT std::int32_t HsGetCommStatus(std::int32_t type, std::uint32_t* status) {
    const CommStatusFile files = Files();
    files.LogCall("HsGetCommStatus " + std::to_string(type));
    // Checked after logging, so a refused call is in the log too, and *status is left untouched.
    if (type != 0 || status == nullptr) {
        return kBadArgument;
    }
    *status = files.CommStatus();
    return kOk;
}

HSAPI_EXPORT std::int32_t HsSetCommStatus(std::int32_t type, std::uint32_t status) {
    const CommStatusFile files = Files();
    files.LogCall("HsSetCommStatus " + std::to_string(type) + " " + std::to_string(status));
    // Only 0 and 1 are stored; a status of 2 is refused before the file is opened.
    if (type != 0 || status > 1) {
        return kBadArgument;
    }
    return files.SetCommStatus(status) ? kOk : kFailed;
}
