/*
 * Runs the handheld tool as a separate process and plays the PC at the far end of its link, so
 * that what is checked is real bytes, output lines, error text and exit codes. PcEnd has to exist
 * first, because its arguments name the port or device the tool is started with; then the
 * ToolProcess starts, and Attach gives the descriptor the test reads and writes. The tests take
 * turns with the tool: they read what it sent, answer with frames, and read again. Silence is
 * checked by reading for a short while and expecting nothing.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "handheld/ToolProcess.h"
#include "handheld/WorkedExample.h"
#include "support/LoopbackPort.h"

namespace {

using handheld_test::ToolProcess;
using Bytes = std::vector<std::uint8_t>;

// A bound for things that should come, so generous on purpose: the reads return as soon as their
// bytes are there, and only a failing run waits this long.
constexpr int kWaitMs = 5000;

// With the usual terminal settings the line discipline would echo, hold input until a line ends,
// turn CR into LF and act on 0x11 and 0x13, so binary frames would not pass unchanged.
void MakeRaw(int fd) {
    termios tio{};
    ASSERT_EQ(tcgetattr(fd, &tio), 0);
    cfmakeraw(&tio);
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &tio), 0);
}

// Up to `count` bytes, as many as come within the time or until the other
// end closes.
Bytes ReadBytes(int fd, std::size_t count, int timeoutMs) {
    Bytes bytes;
    // One deadline for the whole call: bytes that trickle in singly cannot extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (bytes.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd p{fd, POLLIN, 0};
        // The time left is tested before poll sees it, because poll takes a negative timeout as no
        // limit at all.
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) {
            break;
        }
        std::uint8_t buffer[256];
        // Never reads past `count`, so what follows stays in the descriptor for the next call. A
        // test can thus read the one request byte first and the six script bytes later.
        const ssize_t n = read(fd, buffer, std::min(sizeof buffer, count - bytes.size()));
        // End of stream gives 0, and a pseudo-terminal whose other side has closed may give an
        // error instead; both end the read with the bytes gathered so far.
        if (n <= 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

// Odd pieces, with a pause after each so that they arrive apart.
void WriteInPieces(int fd, const Bytes& bytes) {
    // The running sums are 1, 3, 8, 11, 18 and 22. A first frame of 10 bytes is therefore cut
    // after "Z", after "ZEB" and inside its payload, and its last piece already carries the first
    // byte of the next frame.
    static constexpr std::size_t kSizes[] = {1, 2, 5, 3, 7, 4};
    std::size_t at = 0;
    for (std::size_t i = 0; at < bytes.size(); ++i) {
        // The last piece is shortened to what is left, so `at` ends exactly at the size and the
        // loop stops.
        const std::size_t n = std::min(kSizes[i % std::size(kSizes)], bytes.size() - at);
        ASSERT_EQ(write(fd, bytes.data() + at, n), static_cast<ssize_t>(n));
        at += n;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

enum class LinkKind { Tcp, Serial, Pty };

// The PC's end of the link, the way Deskwand holds it: a listening socket
// and the connection accepted on it; the master of a pseudo-terminal pair
// whose slave the tool opens; or the slave of the pair the tool makes.
class PcEnd {
public:
    // Everything the tool needs to find the link is ready when this returns. Failures throw
    // because gtest's ASSERT macros return from the function, which a constructor does not allow.
    explicit PcEnd(LinkKind kind) : m_kind(kind) {
        if (kind == LinkKind::Tcp) {
            m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            // The port stays 0, so bind picks a free one, and getsockname then writes the chosen
            // port back into this structure for the argument below. The socket already listens by
            // then, so the tool may connect before Attach accepts.
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t size = sizeof address;
            if (bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
                listen(m_listenFd, 1) != 0 ||
                getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
                throw std::runtime_error("cannot listen on the loopback address");
            }
            m_args = {"--connect", "127.0.0.1:" + std::to_string(ntohs(address.sin_port))};
        } else if (kind == LinkKind::Serial) {
            // O_NOCTTY keeps the pair from becoming the controlling terminal of the test process.
            m_fd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
            // The slave can be opened only after grantpt and unlockpt, so both come before its
            // name is handed out.
            if (m_fd < 0 || grantpt(m_fd) != 0 || unlockpt(m_fd) != 0) {
                throw std::runtime_error("cannot make a pseudo-terminal pair");
            }
            // ptsname returns a static buffer that a later call may overwrite; the argument list
            // keeps its own copy as a string.
            m_args = {"--serial", ptsname(m_fd)};
        } else {
            // The tool makes the pair itself, so there is no descriptor yet. The option bounds how
            // long it waits for Attach to open the slave.
            m_args = {"--pty", "--open-wait-ms", std::to_string(kWaitMs)};
        }
    }
    ~PcEnd() {
        Close();
        if (m_listenFd >= 0) {
            close(m_listenFd);
        }
    }
    // A copy would close the same descriptors a second time.
    PcEnd(const PcEnd&) = delete;
    PcEnd& operator=(const PcEnd&) = delete;

    const std::vector<std::string>& ToolArgs() const { return m_args; }

    // The descriptor the PC talks through, once the tool is there.
    int Attach(ToolProcess& tool) {
        // Gives -1 when the tool did not connect or name its terminal in time, which is why
        // callers check the result before using it. For a serial link the master is open since the
        // constructor and is returned at once.
        if (m_kind == LinkKind::Tcp) {
            pollfd p{m_listenFd, POLLIN, 0};
            if (poll(&p, 1, kWaitMs) == 1) {
                m_fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
                // Without TCP_NODELAY the kernel could join small writes, and the pieces of
                // WriteInPieces would not arrive apart.
                const int one = 1;
                setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            }
        } else if (m_kind == LinkKind::Pty) {
            // The path comes as an output line of its own. The tests expect the same Lines() for
            // all three kinds of link, so it is taken here, before they compare.
            const std::string line = tool.ReadLine(kWaitMs);
            const std::string prefix = "{\"pty\":\"";
            // For {"pty":"/dev/pts/5"} the prefix is 8 characters and the ending 2, so of 20
            // characters the 10 in the middle are the path.
            if (line.starts_with(prefix) && line.ends_with("\"}")) {
                const std::string path =
                    line.substr(prefix.size(), line.size() - prefix.size() - 2);
                m_fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
                MakeRaw(m_fd);
            }
        }
        return m_fd;
    }

    // Ends the link from the PC's side, which the tool notices. The descriptor is set to -1 so
    // that the destructor can call this again after a test already has.
    void Close() {
        if (m_fd >= 0) {
            close(m_fd);
            m_fd = -1;
        }
    }

private:
    LinkKind m_kind;
    int m_listenFd = -1;
    int m_fd = -1;
    std::vector<std::string> m_args;
};

// Takes the first list by value, so the arguments kept in PcEnd stay as they are.
std::vector<std::string> With(std::vector<std::string> args, std::vector<std::string> more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

class HandheldToolOverLink : public ::testing::TestWithParam<LinkKind> {};

// The tool asks for the full state, decodes the iTunes full state however
// it is cut, passes every byte value unchanged both ways, reports noise and
// goes on, and ends as soon as the PC closes the link.
TEST_P(HandheldToolOverLink, ReceivesTheFullStateAndSendsTheScript) {
    PcEnd pc(GetParam());
    // The doubled backslashes leave the escapes for the tool's own parser. The last wait of 30 s
    // is longer than the 10 s given to Finish below, so a timely exit can only come from the PC
    // closing the link.
    ToolProcess tool(With(pc.ToolArgs(), {"--script", "\\x00", "--then-wait-ms", "400", "--script",
                                          "N\\x0A\\x0D\\x11\\x13\\xFF", "--wait-ms", "30000"}));
    const int fd = pc.Attach(tool);
    ASSERT_GE(fd, 0) << tool.Errors();

    // Only after the tool's first byte is its end raw, so only then write.
    EXPECT_EQ(ReadBytes(fd, 1, kWaitMs), Bytes{0x00});
    Bytes frames = handheld_test::Joined(handheld_test::kITunesFullState);
    // A status text frame with a length of 6: line feed, carriage return, the two flow control
    // characters and 0xFF, then the terminating zero. A terminal left out of raw mode would change
    // or swallow some of them.
    const Bytes tricky = {'Z', 'E', 'B', 0x01, 0x00, 0x06, 0x0A, 0x0D, 0x11, 0x13, 0xFF, 0x00};
    frames.insert(frames.end(), tricky.begin(), tricky.end());
    // Two bytes of noise before a good frame: they must give a single error line, and the frame
    // after them must still be decoded.
    frames.insert(frames.end(), {'?', '?'});
    frames.insert(frames.end(), handheld_test::kReadyFrame.begin(),
                  handheld_test::kReadyFrame.end());
    WriteInPieces(fd, frames);

    EXPECT_EQ(ReadBytes(fd, 6, kWaitMs), (Bytes{'N', 0x0A, 0x0D, 0x11, 0x13, 0xFF}));
    EXPECT_EQ(ReadBytes(fd, 1, 300), Bytes{}) << "the tool sends nothing of its own";
    pc.Close();

    EXPECT_EQ(tool.Finish(10000), 0) << tool.Errors();
    EXPECT_NE(tool.Errors().find("closed the link"), std::string::npos) << tool.Errors();
    const std::vector<std::string> expected = {
        R"({"type":3,"length":4,"hex":"000007FF"})",
        R"({"type":4,"length":12,"hex":"2B2D464C532B2D5353464C00"})",
        R"({"type":0,"length":4,"hex":"00000000"})",
        R"({"type":1,"length":14,"text":"No connection"})",
        R"({"type":2,"length":1,"text":""})",
        R"({"type":1,"length":6,"text":"\n\r\u0011\u0013)"
        "\u00FF"
        R"("})",
        R"({"error":"wrong magic: byte 0x3F where \"ZEB\" was expected, skipping to the next \"ZEB\""})",
        R"({"type":1,"length":6,"text":"Ready"})",
    };
    EXPECT_EQ(tool.Lines(), expected);
}

// Without a \x00 in the script the tool does not ask for the full state.
TEST_P(HandheldToolOverLink, SendsOnlyWhatTheScriptSays) {
    PcEnd pc(GetParam());
    ToolProcess tool(With(pc.ToolArgs(), {"--script", "S", "--wait-ms", "200"}));
    const int fd = pc.Attach(tool);
    ASSERT_GE(fd, 0) << tool.Errors();
    // Read until the tool has gone: a hang-up may discard what is unread.
    EXPECT_EQ(ReadBytes(fd, 100, kWaitMs), Bytes{'S'});
    EXPECT_EQ(tool.Finish(10000), 0) << tool.Errors();
    EXPECT_TRUE(tool.Lines().empty());
}

// The returned names become part of the test names, where gtest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Links, HandheldToolOverLink,
                         ::testing::Values(LinkKind::Tcp, LinkKind::Serial, LinkKind::Pty),
                         [](const auto& info) {
                             switch (info.param) {
                                 case LinkKind::Tcp:
                                     return "Tcp";
                                 case LinkKind::Serial:
                                     return "SerialDevice";
                                 default:
                                     return "OwnPseudoTerminal";
                             }
                         });

// A status word that shows Pause.
const Bytes kPausingWord = {'Z', 'E', 'B', 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x08};

// Each step goes out once the handheld shows what the one before waited
// for, and not before.
TEST(HandheldToolWaits, TheNextStepGoesOutOnceTheHandheldShowsWhatItWaitsFor) {
    PcEnd pc(LinkKind::Tcp);
    // "--wait-for-ms" stands before the waits because it bounds those that follow it. "8/8" is a
    // value and a mask: the wait ends when bit 3 of the status word is set.
    ToolProcess tool(With(pc.ToolArgs(), {"--wait-for-ms", std::to_string(kWaitMs), "--script",
                                          "\\x00", "--then-wait-for", "Ready", "--script", "S",
                                          "--then-wait-for-word", "8/8", "--script", "W"}));
    const int fd = pc.Attach(tool);
    ASSERT_GE(fd, 0) << tool.Errors();
    EXPECT_EQ(ReadBytes(fd, 1, kWaitMs), Bytes{0x00});
    const Bytes state = handheld_test::Joined(handheld_test::kITunesFullState);
    ASSERT_EQ(write(fd, state.data(), state.size()), static_cast<ssize_t>(state.size()));
    EXPECT_EQ(ReadBytes(fd, 1, 300), Bytes{}) << "sent while \"No connection\" shows";
    const Bytes& ready = handheld_test::kReadyFrame;
    ASSERT_EQ(write(fd, ready.data(), ready.size()), static_cast<ssize_t>(ready.size()));
    EXPECT_EQ(ReadBytes(fd, 1, kWaitMs), Bytes{'S'});
    EXPECT_EQ(ReadBytes(fd, 1, 300), Bytes{}) << "sent before the word showed Pause";
    ASSERT_EQ(write(fd, kPausingWord.data(), kPausingWord.size()),
              static_cast<ssize_t>(kPausingWord.size()));
    EXPECT_EQ(ReadBytes(fd, 1, kWaitMs), Bytes{'W'});
    EXPECT_EQ(tool.Finish(10000), 0) << tool.Errors();
}

// A wait that runs out, or that the PC's close ends, ends the run with
// code 3 and says what it waited for and what showed.
TEST(HandheldToolWaits, OneInVainEndsTheRunWithCodeThree) {
    // With `close` the tool could wait 30 s, far beyond the 5 s given to Finish, so its exit must
    // come from the closed link; without it, the 200 ms run out.
    for (const bool close : {false, true}) {
        PcEnd pc(LinkKind::Tcp);
        ToolProcess tool(
            With(pc.ToolArgs(), {"--wait-for-ms", close ? "30000" : "200", "--script", "\\x00",
                                 "--then-wait-for", "Playing", "--script", "S"}));
        const int fd = pc.Attach(tool);
        ASSERT_GE(fd, 0) << tool.Errors();
        EXPECT_EQ(ReadBytes(fd, 1, kWaitMs), Bytes{0x00});
        const Bytes& ready = handheld_test::kReadyFrame;
        ASSERT_EQ(write(fd, ready.data(), ready.size()), static_cast<ssize_t>(ready.size()));
        if (close) {
            pc.Close();
        } else {
            // Asks for more than can come, so the read lasts until the tool's exit closes the
            // connection.
            EXPECT_EQ(ReadBytes(fd, 100, kWaitMs), Bytes{}) << "the step after it never goes out";
        }
        EXPECT_EQ(tool.Finish(kWaitMs), 3) << tool.Errors();
        EXPECT_NE(tool.Errors().find("status text \"Playing\" did not come"), std::string::npos)
            << tool.Errors();
        EXPECT_NE(tool.Errors().find("shown: \"Ready\""), std::string::npos) << tool.Errors();
        // Compares two truths: the message must be there when the PC closed, and must be absent
        // when only the time ran out.
        EXPECT_EQ(tool.Errors().find("closed the link") != std::string::npos, close)
            << tool.Errors();
    }
}

// One way for the interactive tool to end, with the words its error output must then contain.
struct EndingCase {
    const char* name;
    int signal;  // 0: the quit key
    const char* reason;
};

class HandheldToolInteractive : public ::testing::TestWithParam<EndingCase> {};

// The tool at a terminal: keys go out as the key map says, and the terminal
// gets its setting back however the tool ends.
TEST_P(HandheldToolInteractive, KeysSendTheCodesOfTheKeyMap) {
    // The test keeps the master and plays the user and the screen; the tool gets the slave's path
    // as its terminal.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    termios before{};
    ASSERT_EQ(tcgetattr(terminal, &before), 0);
    // Makes sure echo is on beforehand; otherwise the comparison at the end would hold even if the
    // tool restored nothing.
    ASSERT_NE(before.c_lflag & ECHO, 0u);

    PcEnd pc(LinkKind::Tcp);
    ToolProcess tool(pc.ToolArgs(), ptsname(terminal));
    const int fd = pc.Attach(tool);
    ASSERT_GE(fd, 0) << tool.Errors();
    std::string screen;
    // The screen must be read all along, or the tool blocks drawing it.
    auto exchange = [&](std::size_t count, std::string_view shown) {
        Bytes bytes;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        // Goes on until both the bytes and the text are there. An empty text is found at once, so
        // exchange(1, "") waits for a byte alone, and exchange(0, text) for the screen alone.
        while ((bytes.size() < count || screen.find(shown) == std::string::npos) &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd p[2] = {{fd, POLLIN, 0}, {terminal, POLLIN, 0}};
            poll(p, 2, 20);
            char buffer[4096];
            // A hang-up also sets revents; the failed read then counts as zero characters.
            if (p[1].revents != 0) {
                const ssize_t n = read(terminal, buffer, sizeof buffer);
                screen.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
            }
            if (p[0].revents != 0) {
                // Not capped at `count`, so a surplus byte that arrives along shows up in the
                // caller's comparison.
                const ssize_t n = read(fd, buffer, sizeof buffer);
                if (n <= 0) {
                    break;
                }
                bytes.insert(bytes.end(), buffer, buffer + n);
            }
        }
        return bytes;
    };

    EXPECT_EQ(exchange(1, ""), Bytes{0x00}) << "the full-state request on linking";
    const Bytes frames = handheld_test::Joined(handheld_test::kITunesFullState);
    ASSERT_EQ(write(fd, frames.data(), frames.size()), static_cast<ssize_t>(frames.size()));
    EXPECT_EQ(exchange(0, "Status:  No connection"), Bytes{});
    ASSERT_NE(screen.find("Status:  No connection"), std::string::npos) << screen;
    EXPECT_NE(screen.find("(Playlist)"), std::string::npos) << screen;

    // The map's entry for F4 is 0 and sends nothing, while the key "0" does send the byte 0x00.
    // "x" sends the leave notice without ending the tool, as the endings below still need it
    // running.
    const std::string keys = "\x1b[A\x1b[D\r\x1b[6~ \x1bOQ\x1bOS0tux";
    ASSERT_EQ(write(terminal, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    // Up, Left, Enter, PgDn, Space, F2 by the iTunes map; F4 has no code.
    EXPECT_EQ(exchange(10, ""), (Bytes{'+', 'F', 'S', '-', 'S', 'F', 0x00, 'T', 'U', 'X'}));

    if (GetParam().signal == 0) {
        ASSERT_EQ(write(terminal, "q", 1), 1);
    } else {
        tool.Signal(GetParam().signal);
    }
    // A count that is never reached makes this read to the end of the link, so a second "X" would
    // be seen.
    EXPECT_EQ(exchange(100, ""), Bytes{'X'}) << "the leave notice, then the end of the link";
    EXPECT_EQ(tool.Finish(10000), 0) << tool.Errors();
    EXPECT_NE(tool.Errors().find(GetParam().reason), std::string::npos) << tool.Errors();

    // Read only after the tool has exited, when it can no longer change the terminal.
    termios after{};
    ASSERT_EQ(tcgetattr(terminal, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    close(terminal);
}

INSTANTIATE_TEST_SUITE_P(Endings, HandheldToolInteractive,
                         ::testing::Values(EndingCase{"QuitKey", 0, "left the PC"},
                                           EndingCase{"Terminated", SIGTERM, "signal"},
                                           EndingCase{"HungUp", SIGHUP, "signal"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HandheldToolFailures, EndWithACodeAndAMessage) {
    // A port found free a moment ago, so that connecting to it is refused.
    const std::string refused = "127.0.0.1:" + std::to_string(fixtures::FreePort());
    // Code 1 stands for a link that could not be made, code 2 for bad usage. "--wait-ms" makes a
    // run scripted; the last case leaves it out and is therefore interactive, with no terminal
    // given.
    const struct {
        const char* name;
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {"nobody listening", {"--connect", refused, "--wait-ms", "10"}, 1, "cannot connect"},
        {"not HOST:PORT", {"--connect", "6363", "--wait-ms", "10"}, 1, "is not HOST:PORT"},
        {"no such device", {"--serial", "/nonexistent/ttyX", "--wait-ms", "10"}, 1, "cannot open"},
        {"not a terminal", {"--serial", "/dev/null", "--wait-ms", "10"}, 1, "not a terminal"},
        {"pseudo-terminal nobody opens",
         {"--pty", "--open-wait-ms", "100", "--wait-ms", "10"},
         1,
         "did not open"},
        {"no link given", {"--script", "N"}, 2, "--connect"},
        {"interactive without a terminal", {"--connect", refused}, 2, "needs a terminal"},
    };
    for (const auto& c : cases) {
        ToolProcess tool(c.args);
        EXPECT_EQ(tool.Finish(10000), c.code) << c.name << ": " << tool.Errors();
        EXPECT_NE(tool.Errors().find(c.message), std::string::npos)
            << c.name << ": " << tool.Errors();
        if (c.code == 2) {
            EXPECT_EQ(std::count(tool.Errors().begin(), tool.Errors().end(), '\n'), 1)
                << c.name << ": bad usage is told in one line: " << tool.Errors();
        }
    }
}

TEST(HandheldToolHelp, ShowsTheUsage) {
    ToolProcess tool({"--help"});
    EXPECT_EQ(tool.Finish(10000), 0);
    ASSERT_FALSE(tool.Lines().empty());
    EXPECT_TRUE(tool.Lines().front().starts_with("Usage: deskwand-handheld"))
        << tool.Lines().front();
}

}  // namespace
