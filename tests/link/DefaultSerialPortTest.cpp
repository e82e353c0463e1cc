// The serial port a first run offers is a device this machine has: a USB
// adapter, then a USB cradle, then Bluetooth, each the lowest number, then
// the built-in port.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "link/DefaultSerialPort.h"
#include "support/TempFolder.h"

namespace {

struct DeviceCase {
    const char* name;
    std::vector<std::string> devices;
    const char* chosen;
};

TEST(DefaultSerialPort, TheFirstDeviceThatExists) {
    const DeviceCase cases[] = {
        {"nothing", {}, "ttyS0"},
        {"built-in only", {"ttyS0", "ttyS1", "tty0"}, "ttyS0"},
        {"bluetooth", {"ttyS0", "rfcomm3", "rfcomm1"}, "rfcomm1"},
        {"cradle before bluetooth", {"rfcomm0", "ttyACM1", "ttyS0"}, "ttyACM1"},
        {"adapter first", {"ttyACM0", "ttyUSB10", "ttyUSB2", "rfcomm0"}, "ttyUSB2"},
        {"names that only look alike", {"ttyUSB", "ttyUSBx", "xttyUSB0", "ttyACM0"}, "ttyACM0"},
    };
    for (const DeviceCase& c : cases) {
        fixtures::TempFolder dev;
        for (const std::string& device : c.devices) {
            std::ofstream(dev.File(device)).put('\n');
        }
        EXPECT_EQ(DefaultSerialPort(dev.Path().string()), dev.File(c.chosen).string()) << c.name;
    }
}

}  // namespace
