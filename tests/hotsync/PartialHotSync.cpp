// A HotSync library whose API answers but that cannot switch anything.

#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::int32_t HsCheckApiStatus() {
    return 0;
}

extern "C" __attribute__((visibility("default"))) std::int32_t HsGetCommStatus(
    std::int32_t, std::uint32_t* status) {
    *status = 1;
    return 0;
}
