/*
 * Asks a D-Bus daemon and the players on it, one blocking call at a time, over a single sd-bus
 * connection. The constructor either gets that connection fully started or leaves m_bus null,
 * which IsOpen tells, so a test checks it before the first call. Questions about names go to the
 * daemon itself, the others to the player object at kPath. Errors don't reach the caller as such:
 * they fold into false, 0, -1 or an empty string.
 */
#include "mpris/BusClient.h"

#include <chrono>
#include <thread>

namespace {
// Owns what sd-bus allocates for an error's name and message when a call fails. Each call gets a
// fresh one, since sd-bus wants an unset error to write into.
struct Error {
    sd_bus_error e = SD_BUS_ERROR_NULL;
    ~Error() { sd_bus_error_free(&e); }
};
}  // namespace

BusClient::BusClient(const std::string& address) {
    sd_bus* bus = nullptr;
    // The chain stops at the first step that fails. Address and client mode must be set before the
    // start; client mode makes sd-bus greet the daemon and get a unique name.
    if (sd_bus_new(&bus) >= 0 && sd_bus_set_address(bus, address.c_str()) >= 0 &&
        sd_bus_set_bus_client(bus, 1) >= 0 && sd_bus_start(bus) >= 0) {
        // In microseconds, so 5 seconds. It bounds the calls below, none of which passes a timeout
        // of its own.
        sd_bus_set_method_call_timeout(bus, 5000000);
        m_bus = bus;
    } else {
        // Also right when sd_bus_new itself failed, as unref takes null.
        sd_bus_unref(bus);
    }
}

BusClient::~BusClient() {
    // Flushes first, so a signal still queued by EmitVolumeChanged goes out before the connection
    // closes.
    sd_bus_flush_close_unref(m_bus);
}

bool BusClient::HasOwner(const std::string& name) {
    Error error;
    sd_bus_message* reply = nullptr;
    const int r = sd_bus_call_method(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "NameHasOwner", &error.e, &reply, "s",
                                     name.c_str());
    // sd-bus writes a "b" as an int, so a C++ bool here would be too small. It stays 0 when the
    // call fails.
    int has = 0;
    if (r >= 0) {
        sd_bus_message_read(reply, "b", &has);
    }
    sd_bus_message_unref(reply);
    return has != 0;
}

bool BusClient::WaitForOwner(const std::string& name, bool owned, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The clock is read only after a look that did not match, so even a timeout of 0 asks once.
    while (HasOwner(name) != owned) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

pid_t BusClient::Pid(const std::string& name) {
    Error error;
    sd_bus_message* reply = nullptr;
    // Stays 0, no real process id, when nobody owns the name.
    std::uint32_t pid = 0;
    if (sd_bus_call_method(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "GetConnectionUnixProcessID", &error.e, &reply,
                           "s", name.c_str()) >= 0) {
        sd_bus_message_read(reply, "u", &pid);
    }
    sd_bus_message_unref(reply);
    return static_cast<pid_t>(pid);
}

bool BusClient::GetRootBool(const std::string& name, const char* property) {
    Error error;
    int value = 0;
    sd_bus_get_property_trivial(m_bus, name.c_str(), kPath, "org.mpris.MediaPlayer2", property,
                                &error.e, 'b', &value);
    return value != 0;
}

double BusClient::GetDouble(const std::string& name, const char* property) {
    Error error;
    // The value left when the property can't be read; GetInt64 does the same.
    double value = -1.0;
    sd_bus_get_property_trivial(m_bus, name.c_str(), kPath, kPlayer, property, &error.e, 'd',
                                &value);
    return value;
}

std::int64_t BusClient::GetInt64(const std::string& name, const char* property) {
    Error error;
    std::int64_t value = -1;
    sd_bus_get_property_trivial(m_bus, name.c_str(), kPath, kPlayer, property, &error.e, 'x',
                                &value);
    return value;
}

std::string BusClient::GetString(const std::string& name, const char* property) {
    Error error;
    char* value = nullptr;
    std::string text;
    if (sd_bus_get_property_string(m_bus, name.c_str(), kPath, kPlayer, property, &error.e,
                                   &value) >= 0 &&
        value != nullptr) {
        text = value;
    }
    // sd-bus hands over an allocated copy, which is the caller's to free; null is fine.
    free(value);
    return text;
}

std::string BusClient::Title(const std::string& name) {
    Error error;
    sd_bus_message* reply = nullptr;
    std::string title;
    int r = sd_bus_get_property(m_bus, name.c_str(), kPath, kPlayer, "Metadata", &error.e, &reply,
                                "a{sv}");
    if (r >= 0) {
        r = sd_bus_message_enter_container(reply, 'a', "{sv}");
    }
    // Each pass enters one key and value pair. Entering gives 0 at the end of the array and a
    // negative number on an error, and both end the loop.
    while (r >= 0 && sd_bus_message_enter_container(reply, 'e', "sv") > 0) {
        const char* key = nullptr;
        sd_bus_message_read(reply, "s", &key);
        const char* text = nullptr;
        // The value must be read or skipped whichever key it is, or the entry can't be left. A
        // title that isn't a string fails the read and is skipped too.
        if (std::string(key) == "xesam:title" && sd_bus_message_read(reply, "v", "s", &text) > 0) {
            // Copied, because text points into the reply released below.
            title = text;
        } else {
            sd_bus_message_skip(reply, "v");
        }
        sd_bus_message_exit_container(reply);
    }
    sd_bus_message_unref(reply);
    return title;
}

bool BusClient::SetDouble(const std::string& name, const char* property, double value) {
    Error error;
    return sd_bus_set_property(m_bus, name.c_str(), kPath, kPlayer, property, &error.e, "d",
                               value) >= 0;
}

bool BusClient::Call(const std::string& name, const char* interface, const char* member) {
    Error error;
    // The null drops the reply's content, but the call still waits for it, so true means the
    // player answered without an error.
    return sd_bus_call_method(m_bus, name.c_str(), kPath, interface, member, &error.e, nullptr,
                              "") >= 0;
}

bool BusClient::OpenUri(const std::string& name, const std::string& uri) {
    Error error;
    return sd_bus_call_method(m_bus, name.c_str(), kPath, kPlayer, "OpenUri", &error.e, nullptr,
                              "s", uri.c_str()) >= 0;
}

bool BusClient::EmitVolumeChanged(double value) {
    sd_bus_message* signal = nullptr;
    int r = sd_bus_message_new_signal(m_bus, &signal, kPath, "org.freedesktop.DBus.Properties",
                                      "PropertiesChanged");
    if (r >= 0) {
        // The arguments follow the signature: the interface, 1 changed entry (key, variant type,
        // value), then 0 invalidated names.
        r = sd_bus_message_append(signal, "sa{sv}as", kPlayer, 1, "Volume", "d", value, 0);
    }
    if (r >= 0) {
        r = sd_bus_send(m_bus, signal, nullptr);
    }
    sd_bus_message_unref(signal);
    return r >= 0;
}
