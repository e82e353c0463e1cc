#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ui {
class Host;
class Window;
}  // namespace ui

// The serial procedures the main window carries out on its port handle
// (a file descriptor; kInvalidSerial when closed).
constexpr int kInvalidSerial = -1;

// A write gives up after this many milliseconds a byte.
constexpr int kSerialWriteMsPerByte = 20;

struct SerialResult {
    bool ok = false;
    int error = 0;          // errno when !ok
    std::size_t count = 0;  // bytes read (0 or 1)
    std::uint8_t byte = 0;  // the byte read, when count is 1
};

// "/dev/" followed by the port text; a text that starts with "/" is a path
// already.
std::string SerialDevicePath(const std::string& portText);

// Opens the port for this program alone and configures it: non-blocking,
// the line discipline raw so that every byte passes unchanged, CTS/RTS flow
// control on, speed and framing left as they are. On failure shows message
// 9004 (with errno) or 9006 through host and returns kInvalidSerial.
int OpenSerialPort(const std::string& portText, ui::Host& host, ui::Window* owner);

// One byte at most, never waiting.
SerialResult ReadSerialByte(int fd);

// All the bytes, giving up after 20 ms a byte; a write that runs out of time
// counts as done, however much of it went out.
SerialResult WriteSerial(int fd, const std::uint8_t* bytes, std::size_t count);

void CloseSerialPort(int fd);
