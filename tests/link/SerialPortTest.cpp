#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "link/SerialPort.h"
#include "support/TempFolder.h"
#include "ui/RecordingHost.h"

namespace {

// A pseudo-terminal pair: the test plays the handheld on the master side;
// the slave is the serial device.
class PtyPair {
public:
    PtyPair() {
        // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        // The slave can be opened only after both calls have succeeded. If a step fails the path
        // stays empty, and SetUp stops the test there.
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0) {
            m_slavePath = ::ptsname(m_master);
        }
    }
    ~PtyPair() { CloseMaster(); }

    int Master() const { return m_master; }
    const std::string& SlavePath() const { return m_slavePath; }
    // Tests call this to hang up the line; the -1 makes the destructor's second call do nothing.
    void CloseMaster() {
        if (m_master >= 0) {
            ::close(m_master);
            m_master = -1;
        }
    }

    // Reads from the master until count bytes came or a wait of timeoutMs passed.
    std::vector<std::uint8_t> ReadMaster(std::size_t count, int timeoutMs = 1000) const {
        std::vector<std::uint8_t> got;
        // A read takes whatever is there, up to 256 bytes, so the result can be longer than count.
        // Surplus bytes then show up as a difference in the caller's comparison.
        while (got.size() < count) {
            pollfd ready{m_master, POLLIN, 0};
            if (::poll(&ready, 1, timeoutMs) <= 0) {
                break;
            }
            std::uint8_t buffer[256];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

private:
    int m_master = -1;
    std::string m_slavePath;
};

// Reads the port until count bytes came or a wait of timeoutMs passed.
std::vector<std::uint8_t> ReadPort(int fd, std::size_t count, int timeoutMs = 1000) {
    std::vector<std::uint8_t> got;
    while (got.size() < count) {
        // The port hands out one byte per call, so the wait below is reached only once the line is
        // empty. A result that is ok with a count of 0 means just that.
        const SerialResult r = ReadSerialByte(fd);
        if (!r.ok) {
            ADD_FAILURE() << "read failed: " << r.error;
            break;
        }
        if (r.count == 1) {
            got.push_back(r.byte);
            continue;
        }
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, timeoutMs) <= 0) {
            break;
        }
    }
    return got;
}

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(pty.SlavePath().empty()); }
    void TearDown() override {
        for (int fd : opened) {
            CloseSerialPort(fd);
        }
    }
    int Open(const std::string& portText) {
        const int fd = OpenSerialPort(portText, host, nullptr);
        // Only ports that did open are remembered, so TearDown never closes an invalid descriptor.
        if (fd != kInvalidSerial) {
            opened.push_back(fd);
        }
        return fd;
    }

    PtyPair pty;
    ui::RecordingHost host;
    std::vector<int> opened;
};

TEST(SerialDevicePath, PortTextsMapToDevicePaths) {
    // A text that starts with a slash is taken as a path; other texts get "/dev/" in front, even
    // with a slash inside as in "pts/3".
    const std::pair<const char*, const char*> cases[] = {
        {"COM5", "/dev/COM5"},   {"COM12", "/dev/COM12"},      {"ttyUSB0", "/dev/ttyUSB0"},
        {"pts/3", "/dev/pts/3"}, {"/dev/ttyS1", "/dev/ttyS1"}, {"/tmp/port", "/tmp/port"},
    };
    for (const auto& [text, path] : cases) {
        EXPECT_EQ(SerialDevicePath(text), path) << text;
    }
}

TEST_F(SerialPortTest, OpenFailuresShow9004WithTheErrorCode) {
    ASSERT_NE(Open(pty.SlavePath()), kInvalidSerial);
    struct Case {
        const char* name;
        std::string portText;
        int error;
        // The second line: the device, and why in words.
        std::string reason;
    };
    const Case cases[] = {
        {"missing device", "COM12-that-does-not-exist", ENOENT,
         "/dev/COM12-that-does-not-exist: No such file or directory"},
        {"device already held", pty.SlavePath(), EBUSY,
         pty.SlavePath() + ": Device or resource busy"},
    };
    for (const Case& c : cases) {
        host.messageBoxes.clear();
        EXPECT_EQ(Open(c.portText), kInvalidSerial) << c.name;
        EXPECT_EQ(host.messageBoxes,
                  std::vector<std::string>{"Error opening serial port: " + std::to_string(c.error) +
                                           "\n" + c.reason})
            << c.name;
    }
}

TEST_F(SerialPortTest, APortIsFreeAgainOnceClosed) {
    // Opened without the fixture's Open, because the test closes it itself. A remembered
    // descriptor would be closed twice, and its number may by then belong to the second open.
    const int first = OpenSerialPort(pty.SlavePath(), host, nullptr);
    ASSERT_NE(first, kInvalidSerial);
    CloseSerialPort(first);
    EXPECT_NE(Open(pty.SlavePath()), kInvalidSerial);
    EXPECT_TRUE(host.messageBoxes.empty());
}

TEST_F(SerialPortTest, OnlyATerminalIsOpenedAndNothingElseIsWrittenTo) {
    fixtures::TempFolder folder;
    const std::string text = "ZEB\nnot a port\n";
    const std::filesystem::path file = folder.File("port.txt");
    std::ofstream(file) << text;
    const std::filesystem::path fifo = folder.File("port.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<const char*, std::string> cases[] = {
        {"regular file", file.string()},
        {"device that is not a terminal", "/dev/null"},
        {"fifo", fifo.string()},
        {"folder", folder.Path().string()},
    };
    for (const auto& [name, path] : cases) {
        host.messageBoxes.clear();
        EXPECT_EQ(Open(path), kInvalidSerial) << name;
        EXPECT_EQ(host.messageBoxes,
                  std::vector<std::string>{"Error opening serial port: " + std::to_string(ENOTTY) +
                                           "\n" + path + ": Inappropriate ioctl for device"})
            << name;
    }
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

// A line setting made before the port is opened, which the open has to leave as it is.
struct Framing {
    const char* name;
    speed_t speed;
    tcflag_t cflag;  // size, parity, stop bits
};

void PrintTo(const Framing& f, std::ostream* os) {
    *os << f.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one SerialPortTest has.
class SerialFramingTest : public SerialPortTest, public ::testing::WithParamInterface<Framing> {};

TEST_P(SerialFramingTest, OpenKeepsSpeedAndFramingAndSwitchesOnFlowControl) {
    const tcflag_t framing = CSIZE | PARENB | PARODD | CSTOPB;
    // An ordinary open of the device, used to set the line first. It is closed only after Open has
    // returned, so the device has a user throughout and its settings are not left to a last close.
    const int before = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(before, 0);
    termios line{};
    ASSERT_EQ(::tcgetattr(before, &line), 0);
    // CRTSCTS is cleared as well, so that finding it set at the end proves that Open switched it
    // on.
    line.c_cflag = (line.c_cflag & ~(framing | CRTSCTS)) | GetParam().cflag;
    cfsetispeed(&line, GetParam().speed);
    cfsetospeed(&line, GetParam().speed);
    ASSERT_EQ(::tcsetattr(before, TCSANOW, &line), 0);
    // A pseudo-terminal keeps 8 bits without parity whatever it is told;
    // what it holds is what the open must leave.
    ASSERT_EQ(::tcgetattr(before, &line), 0);
    const tcflag_t held = line.c_cflag & framing;

    const int fd = Open(pty.SlavePath());
    ::close(before);
    ASSERT_NE(fd, kInvalidSerial);
    termios after{};
    ASSERT_EQ(::tcgetattr(fd, &after), 0);
    EXPECT_EQ(cfgetospeed(&after), GetParam().speed);
    EXPECT_EQ(cfgetispeed(&after), GetParam().speed);
    EXPECT_EQ(after.c_cflag & framing, held);
    EXPECT_NE(after.c_cflag & CRTSCTS, 0u);
    // No gathering into lines, no echo and no signals from control characters: the bytes go
    // through as they come.
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(after.c_oflag & OPOST, 0u);
    // Each of these flags would change or swallow input: ICRNL turns 0x0D into 0x0A, ISTRIP cuts
    // the top bit, and IXON takes 0x11 and 0x13 for itself.
    EXPECT_EQ(after.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF), 0u);
    EXPECT_NE(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
}

INSTANTIATE_TEST_SUITE_P(Serial, SerialFramingTest,
                         ::testing::Values(Framing{"B9600_7O2", B9600,
                                                   CS7 | PARENB | PARODD | CSTOPB},
                                           Framing{"B19200_8E1", B19200, CS8 | PARENB},
                                           Framing{"B115200_8N1", B115200, CS8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialPortTest, EveryByteValuePassesUnchangedBothWays) {
    const int fd = Open(pty.SlavePath());
    ASSERT_NE(fd, kInvalidSerial);
    // A frame with line ends, XON/XOFF, the interrupt, erase and end-of-file
    // characters, 0xFF and 0x00, then every other byte value.
    std::vector<std::uint8_t> frame = {'Z',  'E',  'B',  1,    0,    9,    0x0A, 0x0D,
                                       0x11, 0x13, 0xFF, 0x00, 0x03, 0x7F, 0x04};
    // With the 15 bytes above this makes 271, more than one read of ReadMaster can hold, so
    // joining the pieces is covered too.
    for (int b = 0; b < 256; ++b) {
        frame.push_back(static_cast<std::uint8_t>(b));
    }

    ASSERT_TRUE(WriteSerial(fd, frame.data(), frame.size()).ok);
    EXPECT_EQ(pty.ReadMaster(frame.size()), frame) << "PC to handheld";

    ASSERT_EQ(::write(pty.Master(), frame.data(), frame.size()),
              static_cast<ssize_t>(frame.size()));
    EXPECT_EQ(ReadPort(fd, frame.size()), frame) << "handheld to PC";
    // With echo on, the bytes just written to the master would come back to it.
    EXPECT_TRUE(pty.ReadMaster(1, 50).empty()) << "nothing echoed back";
}

TEST_F(SerialPortTest, AReadWithNothingWaitingReturnsNoByte) {
    const int fd = Open(pty.SlavePath());
    ASSERT_NE(fd, kInvalidSerial);
    // An idle line is a success with a count of 0, so a caller can tell it from a broken one.
    const SerialResult r = ReadSerialByte(fd);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.count, 0u);
}

TEST_F(SerialPortTest, AReadFailsOnceTheOtherSideHasGone) {
    const int fd = Open(pty.SlavePath());
    ASSERT_NE(fd, kInvalidSerial);
    pty.CloseMaster();
    const SerialResult r = ReadSerialByte(fd);
    // A handheld that has gone must not look like an idle line, or a caller would keep waiting for
    // bytes that cannot come.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, EIO);
}

TEST_F(SerialPortTest, AWriteThatCannotGoOutTakesNothingAndDoesNotWait) {
    const int fd = Open(pty.SlavePath());
    ASSERT_NE(fd, kInvalidSerial);
    // Fill the line while the handheld reads nothing, until it refuses a byte.
    const std::vector<std::uint8_t> block(4096, 'f');
    for (std::size_t size = block.size(); size > 0; size /= 2) {
        while (::write(fd, block.data(), size) > 0) {
        }
        ASSERT_EQ(errno, EAGAIN);
    }
    // The kernel moves written bytes on to the other side a little later,
    // which may free some room again: that room is taken until a write
    // finds none. That write takes nothing, and fails not.
    const std::uint8_t more[10] = {};
    SerialResult r = WriteSerial(fd, more, sizeof more);
    std::size_t taken = 0;
    for (int i = 0; i < 100000 && r.ok && r.count > 0; ++i) {
        taken += r.count;
        r = WriteSerial(fd, more, sizeof more);
    }
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.count, 0u) << "the line never filled: " << taken << " bytes more went out";
}

TEST_F(SerialPortTest, AWriteFailureCarriesTheErrorCode) {
    const int fd = Open(pty.SlavePath());
    ASSERT_NE(fd, kInvalidSerial);
    pty.CloseMaster();
    const std::uint8_t byte = 'S';
    const SerialResult r = WriteSerial(fd, &byte, 1);
    // Unlike the full line above, a line that was hung up is an error, and its code is kept for
    // the caller.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, EIO);
}

}  // namespace
