#include "link/SerialPort.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "link/ErrorText.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/Host.h"

namespace {

// Raw, as far as the bytes go: no echo, no canonical input, no signals, no
// translation either way, no software flow control. Speed, character size,
// parity and stop bits stay as the port is configured.
void MakeRaw(termios& line) {
    line.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                           ICRNL | IXON | IXOFF | IXANY);
    line.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    line.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CTS output flow control comes with RTS input flow control here; the
    // receiver must be on to read at all.
    line.c_cflag |= CRTSCTS | CREAD;
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
}

}  // namespace

std::string SerialDevicePath(const std::string& portText) {
    if (!portText.empty() && portText.front() == '/') {
        return portText;
    }
    return "/dev/" + portText;
}

int OpenSerialPort(const std::string& portText, ui::Host& host, ui::Window* owner) {
    std::string failure;
    const int fd = OpenSerialPort(portText, failure);
    if (fd == kInvalidSerial) {
        host.MessageBox(owner, failure);
    }
    return fd;
}

int OpenSerialPort(const std::string& portText, std::string& failure) {
    const std::string path = SerialDevicePath(portText);
    const auto refuse = [&](int error) {
        failure = FormatError(resources::IDS_ERR_OPENSERIAL, error, path);
        return kInvalidSerial;
    };
    // Only a terminal is a serial port: a file or another kind of device
    // would take the frames over its contents. Looked at before the open
    // (opening some devices does something), and again once it is open.
    struct stat node {};
    if (::stat(path.c_str(), &node) == 0 && !S_ISCHR(node.st_mode)) {
        return refuse(ENOTTY);
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return refuse(errno);
    }
    if (::isatty(fd) == 0) {
        ::close(fd);
        return refuse(ENOTTY);
    }
    // Not shared: TIOCEXCL keeps other openers out (except the superuser),
    // the advisory lock keeps out every other Deskwand, superuser or not.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return refuse(error);
    }
    ::ioctl(fd, TIOCEXCL);

    // The time-outs: a read returns at once with what has arrived.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        ::close(fd);
        failure = resources::LoadString(resources::IDS_ERR_CONFIGSERIAL);
        return kInvalidSerial;
    }

    termios line{};
    if (::tcgetattr(fd, &line) == 0) {
        MakeRaw(line);
        ::tcsetattr(fd, TCSANOW, &line);  // the result is not looked at
    }
    return fd;
}

SerialResult ReadSerialByte(int fd) {
    SerialResult result{};
    std::uint8_t byte = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &byte, 1);
        if (n == 1) {
            result.ok = true;
            result.count = 1;
            result.byte = byte;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            result.ok = true;
        } else {
            // A non-blocking terminal reads 0 only once it has hung up.
            result.error = n < 0 ? errno : EIO;
        }
        return result;
    }
}

SerialResult WriteSerial(int fd, const std::uint8_t* bytes, std::size_t count) {
    SerialResult result{};
    for (;;) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n >= 0) {
            result.ok = true;
            result.count = static_cast<std::size_t>(n);
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            result.ok = true;
        } else {
            result.error = errno;
        }
        return result;
    }
}

void CloseSerialPort(int fd) {
    if (fd >= 0) {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
    }
}
