// The program's command line: each option and its value as a start would
// use them, every bad option or value refused with a message that names it,
// and the link choice stored the way the connection panel stores it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/StartupOptions.h"
#include "support/TempFolder.h"
#include "ui/MemorySettingsStore.h"

namespace {

namespace fs = std::filesystem;

using Link = StartupOptions::Link;

// The name doubles as the test's name suffix, so it must be unique within the table and made of
// letters, digits and underscores. PrintTo makes googletest print that name as the parameter, not
// the raw bytes of the struct.
struct GoodCase {
    const char* name;
    std::vector<std::string> args;
    Link link;
    std::string port;
    bool help;
    bool version;
    friend void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }
};

class GoodLineTest : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodLineTest, IsReadAsAsked) {
    const GoodCase& c = GetParam();
    const StartupOptions options = StartupOptions::Parse(c.args);
    EXPECT_EQ(options.link, c.link);
    EXPECT_EQ(options.port, c.port);
    // ConnectAtStart has no column of its own: a start connects exactly when a link was chosen, so
    // the expected value is derived from link. Bare --open therefore expects false, and the same
    // --open after --net-port 6363 expects true.
    EXPECT_EQ(options.ConnectAtStart(), c.link != Link::None);
    EXPECT_EQ(options.bHelp, c.help);
    EXPECT_EQ(options.bVersion, c.version);
    // Holds for the whole table, bare --open included. A row that opens a file would need that
    // file on disk and fails here; StartupOpenTest covers it with a temporary folder.
    EXPECT_TRUE(options.presentation.empty());
}

// Ports 1 and 65535 are the two accepted ends of the range; their refused neighbours 0 and 65536
// are in the BadCase table. Both spellings of a value, "--net-port 6363" and "--net-port=1", must
// give the same kind of result.
INSTANTIATE_TEST_SUITE_P(
    Lines, GoodLineTest,
    testing::Values(
        GoodCase{"Nothing", {}, Link::None, "", false, false},
        GoodCase{"NetPort", {"--net-port", "6363"}, Link::Net, "6363", false, false},
        GoodCase{"NetPortJoined", {"--net-port=1"}, Link::Net, "1", false, false},
        GoodCase{"NetPortHighest", {"--net-port", "65535"}, Link::Net, "65535", false, false},
        // Stored as the number it is, not as typed.
        GoodCase{"NetPortLeadingZeros", {"--net-port", "06363"}, Link::Net, "6363", false, false},
        GoodCase{"SerialName", {"--serial", "ttyUSB0"}, Link::Serial, "ttyUSB0", false, false},
        GoodCase{"SerialPath", {"--serial=/dev/pts/7"}, Link::Serial, "/dev/pts/7", false, false},
        // A launcher's "--open %f" with no file chosen.
        GoodCase{"OpenWithNoFile", {"--open"}, Link::None, "", false, false},
        GoodCase{"OpenWithNoFileAfterALink",
                 {"--net-port", "6363", "--open"},
                 Link::Net,
                 "6363",
                 false,
                 false},
        GoodCase{"Help", {"--help"}, Link::None, "", true, false},
        GoodCase{"ShortHelp", {"-h"}, Link::None, "", true, false},
        GoodCase{"Version", {"--version"}, Link::None, "", false, true},
        GoodCase{"ShortVersion", {"-v"}, Link::None, "", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected text is a part of the message, not all of it, so the wording can change as long as
// the offending option or value is still named. Where it carries its own quote marks, as in
// "\"0\"", the value has to appear quoted and complete; a 0 inside some other number would not
// match.
struct BadCase {
    const char* name;
    std::vector<std::string> args;
    // What the message must name.
    std::string names;
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class BadLineTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadLineTest, IsRefusedWithOneLineNamingIt) {
    const BadCase& c = GetParam();
    try {
        StartupOptions::Parse(c.args);
        // Reached only when Parse returns normally; FAIL records the failure and leaves the test.
        // An exception of another type passes the handler below and is reported by googletest as a
        // failure too, so the type is part of what is checked.
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(c.names), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

// In ControlCharacters the newline and the escape byte each come back as one question mark while
// the printable "[2J" stays, which gives --a?b?[2J. With BothLinks the message must name the
// second link option, the one that conflicts. OpenMissingFile is looked up relative to the working
// directory, so no file of that name may exist where the tests run; OpenFolder uses a path that
// exists but is a folder.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadLineTest,
    testing::Values(BadCase{"UnknownOption", {"--colour"}, "--colour"},
                    BadCase{"QtOption", {"-platform", "xcb"}, "-platform"},
                    BadCase{"StrayWord", {"talk.pptx"}, "talk.pptx"},
                    // What the user typed comes back on the one line.
                    BadCase{"ControlCharacters", {"--a\nb\x1b[2J"}, "\"--a?b?[2J\""},
                    BadCase{"ControlCharactersInAValue", {"--open", "x\ny"}, "\"x?y\""},
                    BadCase{"NetPortWithoutValue", {"--net-port"}, "--net-port"},
                    BadCase{"NetPortZero", {"--net-port", "0"}, "\"0\""},
                    BadCase{"NetPortTooHigh", {"--net-port", "65536"}, "\"65536\""},
                    BadCase{"NetPortHuge", {"--net-port", "99999999999999999999"}, "--net-port"},
                    BadCase{"NetPortNegative", {"--net-port", "-1"}, "\"-1\""},
                    BadCase{"NetPortSigned", {"--net-port", "+80"}, "\"+80\""},
                    BadCase{"NetPortTrailing", {"--net-port", "80x"}, "\"80x\""},
                    BadCase{"NetPortEmpty", {"--net-port="}, "--net-port"},
                    BadCase{"SerialEmpty", {"--serial", ""}, "--serial"},
                    BadCase{"SerialWithoutValue", {"--serial"}, "--serial"},
                    BadCase{"BothLinks", {"--net-port", "80", "--serial", "ttyS0"}, "--serial"},
                    BadCase{"TwoNetPorts", {"--net-port", "80", "--net-port", "81"}, "--net-port"},
                    BadCase{"OpenEmpty", {"--open="}, "--open"},
                    BadCase{"OpenTakingTheNextOption", {"--open", "--net-port"}, "--net-port"},
                    BadCase{"OpenMissingFile", {"--open", "no-such-talk.pptx"}, "no-such-talk"},
                    BadCase{"OpenFolder", {"--open", "/"}, "\"/\""},
                    BadCase{"HelpWithValue", {"--help=yes"}, "--help"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartupOpenTest, NamesThePresentationByItsWholePath) {
    fixtures::TempFolder folder;
    fs::create_directories(folder.File("talks"));
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before Parse looks for it.
    std::ofstream(folder.File("talks") / "q3.pptx") << "deck";
    const fs::path before = fs::current_path();
    // The working directory belongs to the whole process. It is put back before the checks below
    // and before the temporary folder goes, so that later tests do not run inside a removed
    // folder.
    fs::current_path(folder.Path());
    StartupOptions options;
    // EXPECT_NO_THROW catches what Parse throws, so the directory is restored even on failure; a
    // bare call would skip that step. The argument is relative and has a detour:
    // talks/../talks/q3.pptx must become the folder's full path followed by talks/q3.pptx.
    EXPECT_NO_THROW(options = StartupOptions::Parse({"--open", "talks/../talks/q3.pptx"}));
    fs::current_path(before);
    EXPECT_EQ(options.presentation, (folder.File("talks") / "q3.pptx").string());
    EXPECT_FALSE(options.ConnectAtStart());
    // The stored path is absolute, so it still leads to the file after the directory was put back.
    // The refusal thus comes from giving --open twice, even with the same file, and not from a
    // missing one.
    EXPECT_THROW(
        StartupOptions::Parse({"--open", options.presentation, "--open", options.presentation}),
        std::invalid_argument);
}

struct StoreCase {
    const char* name;
    std::vector<std::string> args;
    // The values afterwards, over a store that held IPSerial 1, IPPort
    // "7000" and ComPort "ttyS1".
    std::uint32_t ipSerial;
    std::string ipPort;
    std::string comPort;
    friend void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }
};

class StoreTest : public testing::TestWithParam<StoreCase> {};

TEST_P(StoreTest, KeepsTheChoiceAsThePanelWould) {
    const StoreCase& c = GetParam();
    MemorySettingsStore store;
    store.WriteProfileInt("Options", "IPSerial", 1);
    store.WriteProfileString("Options", "IPPort", "7000");
    store.WriteProfileString("Options", "ComPort", "ttyS1");

    // Store runs over values that are already there, so a key it should leave alone shows up as
    // its old value and not as a missing one.
    StartupOptions::Parse(c.args).Store(store);

    // The default 99 is no expected value, so a lost key cannot pass for a stored 0 or 1. The
    // empty defaults below do the same for the two strings.
    EXPECT_EQ(store.GetProfileInt("Options", "IPSerial", 99), c.ipSerial);
    EXPECT_EQ(store.GetProfileString("Options", "IPPort", ""), c.ipPort);
    EXPECT_EQ(store.GetProfileString("Options", "ComPort", ""), c.comPort);
}

// Only the chosen link's own value changes: --serial ttyUSB0 turns IPSerial from 1 to 0 and
// replaces ComPort but keeps port 7000, while --net-port 6400 keeps ttyS1. Without a link all
// three stay as they were.
INSTANTIATE_TEST_SUITE_P(
    Choices, StoreTest,
    testing::Values(StoreCase{"NoLink", {}, 1, "7000", "ttyS1"},
                    StoreCase{"NetPort", {"--net-port", "6400"}, 1, "6400", "ttyS1"},
                    StoreCase{"Serial", {"--serial", "ttyUSB0"}, 0, "7000", "ttyUSB0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
