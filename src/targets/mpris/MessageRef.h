#pragma once

#include <systemd/sd-bus.h>

namespace mpris {

// A message that is let go at the end of the scope, however it ends.
struct MessageRef {
    sd_bus_message* m = nullptr;
    MessageRef() = default;
    MessageRef(const MessageRef&) = delete;
    MessageRef& operator=(const MessageRef&) = delete;
    ~MessageRef() { sd_bus_message_unref(m); }
};

}  // namespace mpris
