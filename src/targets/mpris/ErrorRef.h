#pragma once

#include <systemd/sd-bus.h>

namespace mpris {

// A call's error, freed at the end of the scope, however it ends.
struct ErrorRef {
    sd_bus_error e = SD_BUS_ERROR_NULL;
    ErrorRef() = default;
    ErrorRef(const ErrorRef&) = delete;
    ErrorRef& operator=(const ErrorRef&) = delete;
    ~ErrorRef() { sd_bus_error_free(&e); }
};

}  // namespace mpris
