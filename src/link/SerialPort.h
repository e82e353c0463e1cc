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

// A write that the port has not taken after this many milliseconds a byte
// has failed.
constexpr int kSerialWriteMsPerByte = 20;
// Output that waits for the port; a write beyond it fails the same way.
constexpr std::size_t kSerialMaxWaitingBytes = 64 * 1024;
// Bytes read and handed on per tick or readiness, so that a flood lets the
// event loop run between slices.
constexpr int kSerialReadSlice = 32;
// Bytes kept for the page while it is held (a box is open inside its
// handler); the port is read on past it, and the rest is not kept.
constexpr std::size_t kSerialHeldBytes = 4096;

struct SerialResult {
    bool ok = false;
    int error = 0;          // errno when !ok
    std::size_t count = 0;  // bytes read (0 or 1), or written
    std::uint8_t byte = 0;  // the byte read, when count is 1
};

// "/dev/" followed by the port text; a text that starts with "/" is a path
// already.
std::string SerialDevicePath(const std::string& portText);

// Opens the port for this program alone and configures it: non-blocking,
// the line discipline raw so that every byte passes unchanged, CTS/RTS flow
// control on, speed and framing left as they are. Only a terminal device
// is opened; anything else is refused with ENOTTY before anything is
// written to it. On failure returns kInvalidSerial with the message in
// failure: 9004 with errno and a line on the device, or 9006.
int OpenSerialPort(const std::string& portText, std::string& failure);
// The same, the failure shown through host.
int OpenSerialPort(const std::string& portText, ui::Host& host, ui::Window* owner);

// One byte at most, never waiting.
SerialResult ReadSerialByte(int fd);

// One write call that never waits: count tells how many bytes the port
// took (0 when it takes none now).
SerialResult WriteSerial(int fd, const std::uint8_t* bytes, std::size_t count);

void CloseSerialPort(int fd);
