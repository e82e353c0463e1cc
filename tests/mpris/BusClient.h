#pragma once

#include <sys/types.h>
#include <systemd/sd-bus.h>

#include <cstdint>
#include <string>

// The test's own view of the bus, blocking and apart from the loop under
// test: reads and sets the players' properties, calls their methods.
class BusClient {
public:
    static constexpr const char* kPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";

    explicit BusClient(const std::string& address);
    ~BusClient();
    BusClient(const BusClient&) = delete;
    BusClient& operator=(const BusClient&) = delete;

    bool IsOpen() const { return m_bus != nullptr; }
    bool HasOwner(const std::string& name);
    // Waits until the name has an owner, or has none, or the time is up.
    bool WaitForOwner(const std::string& name, bool owned, int timeoutMs);
    pid_t Pid(const std::string& name);

    // A property of the root interface.
    bool GetRootBool(const std::string& name, const char* property);
    double GetDouble(const std::string& name, const char* property);
    std::int64_t GetInt64(const std::string& name, const char* property);
    std::string GetString(const std::string& name, const char* property);
    // xesam:title of the player's Metadata, or empty.
    std::string Title(const std::string& name);
    bool SetDouble(const std::string& name, const char* property, double value);
    bool Call(const std::string& name, const char* interface, const char* member);
    bool OpenUri(const std::string& name, const std::string& uri);
    // Sends a PropertiesChanged of the player interface from this
    // connection: Volume with the value.
    bool EmitVolumeChanged(double value);

private:
    sd_bus* m_bus = nullptr;
};
