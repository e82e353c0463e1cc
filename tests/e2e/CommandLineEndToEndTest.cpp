// The built programs' command lines: the help and the version without any
// display, one line and exit status 2 for a bad option or value, and a start
// that listens on the port given and opens the presentation given, as the
// handheld sees it over TCP, and the desktop entry's command with a file and
// without. The program runs on the offscreen platform.
#include <gtest/gtest.h>

#include <QSettings>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/ChildProcess.h"
#include "e2e/Listening.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "support/LoopbackPort.h"
#include "support/PresentationFixture.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 30000;

// The version the About box shows, which --version must agree with.
std::string AboutBoxVersion() {
    // Takes what follows the prefix, so "Deskwand Version 1.2" would give "1.2". The result is
    // empty when no control matches, which the caller must check for.
    const std::string prefix = "Deskwand Version ";
    for (const auto& control : resources::FindDialogTemplate(resources::IDD_ABOUTBOX)->controls) {
        // A control may have no text, and building a string from a null pointer is undefined.
        const std::string text = control.text != nullptr ? control.text : "";
        if (text.starts_with(prefix)) {
            return text.substr(prefix.size());
        }
    }
    return {};
}

// A file that cannot be opened gives no lines, just like an empty one.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class CommandLineTest : public testing::Test {
protected:
    // Runs the program to its end with no display at all, so that anything
    // that starts the window system fails. Its exit code; what it wrote is
    // in out and errors.
    int RunWithoutDisplay(const std::string& program, const std::vector<std::string>& args) {
        // Forcing the xcb platform with empty display names makes any attempt to open a window
        // fail. HOME and the configuration folder point into the temporary folder, so a settings
        // file written by the program would show up there.
        ChildProcess child(program, args,
                           {{"DISPLAY", ""},
                            {"WAYLAND_DISPLAY", ""},
                            {"QT_QPA_PLATFORM", "xcb"},
                            {"HOME", home.Path().string()},
                            {"XDG_CONFIG_HOME", Config().string()}},
                           -1, ErrorFile().string());
        // Finish comes first: only after the exit are the output and the error file complete. No
        // line is read before, so Rest holds the whole output. The error file is truncated at each
        // start, so several runs in one test do not mix their messages.
        const int code = child.Finish(kWaitMs);
        out = child.Rest();
        errors = Lines(ErrorFile());
        return code;
    }

    fs::path Config() const { return home.Path() / ".config"; }
    fs::path ErrorFile() const { return home.Path() / "errors.txt"; }
    fs::path SettingsFile() const { return Config() / "Deskwand" / "Deskwand.conf"; }

    fixtures::TempFolder home;
    std::string out;
    std::vector<std::string> errors;
};

TEST_F(CommandLineTest, HelpAndVersionNeedNoDisplay) {
    const std::string version = AboutBoxVersion();
    ASSERT_FALSE(version.empty());
    // The first text in shows must open the output; the others may stand anywhere in it.
    const struct {
        const char* name;
        std::string program;
        std::vector<std::string> args;
        std::vector<std::string> shows;
    } cases[] = {
        {"help",
         DESKWAND_PROGRAM_PATH,
         {"--help"},
         {"Usage: deskwand ", "--net-port PORT", "--serial DEVICE", "--open FILE", "--version"}},
        {"version", DESKWAND_PROGRAM_PATH, {"--version"}, {"deskwand " + version + "\n"}},
        {"handheld's version",
         DESKWAND_HANDHELD_PATH,
         {"--version"},
         {"deskwand-handheld " + version + "\n"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunWithoutDisplay(c.program, c.args), 0) << c.name;
        for (const std::string& text : c.shows) {
            EXPECT_NE(out.find(text), std::string::npos) << c.name << ": " << out;
        }
        EXPECT_TRUE(out.starts_with(c.shows.front())) << c.name << ": " << out;
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // vector.
        EXPECT_TRUE(errors.empty()) << c.name << ": " << errors.front();
    }
    EXPECT_FALSE(fs::exists(SettingsFile())) << "no settings touched";
}

TEST_F(CommandLineTest, ABadOptionOrValueIsOneLineAndExitStatusTwo) {
    // The last member is what the message must mention, so that the user learns which option or
    // value was refused. 70000 is out of range because a port has 16 bits and ends at 65535.
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* names;
    } cases[] = {
        {"unknown option", {"--fullscreen"}, "\"--fullscreen\""},
        {"port out of range", {"--net-port", "70000"}, "--net-port"},
        {"missing value", {"--serial"}, "--serial"},
        {"no such presentation", {"--open", "missing.pptx"}, "missing.pptx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunWithoutDisplay(DESKWAND_PROGRAM_PATH, c.args), 2) << c.name;
        // An assertion rather than an expectation, because the following checks index errors[0].
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_TRUE(errors[0].starts_with("deskwand: ")) << c.name << ": " << errors[0];
        EXPECT_NE(errors[0].find(c.names), std::string::npos) << c.name << ": " << errors[0];
        EXPECT_TRUE(out.empty()) << c.name << ": " << out;
    }
    EXPECT_FALSE(fs::exists(SettingsFile())) << "no settings touched";
}

TEST_F(CommandLineTest, NetPortAndOpenBringTheHandheldAReadyPresentation) {
    const auto deck = home.File("talk.pptx");
    fixtures::WritePptx(deck, fixtures::NumberedSlides(4));
    fs::create_directories(SettingsFile().parent_path());
    // The serial link was the last choice; the PowerPoint page is active.
    std::ofstream(SettingsFile()) << "[Options]\nIPSerial=0\nIPPort=6363\nActiveApp0=1\n";
    const std::uint16_t port = fixtures::FreePort();

    ChildProcess program(DESKWAND_PROGRAM_PATH,
                         {"--net-port", std::to_string(port), "--open", deck.string()},
                         {{"QT_QPA_PLATFORM", "offscreen"},
                          {"HOME", home.Path().string()},
                          {"XDG_CONFIG_HOME", Config().string()}},
                         -1, ErrorFile().string());
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(Listening(port, kWaitMs)) << "no Connect at start";
    ChildProcess handheld(DESKWAND_HANDHELD_PATH, {"--connect", "127.0.0.1:" + std::to_string(port),
                                                   "--script", "\\x00", "--wait-ms", "60000"});
    const std::vector<std::string> expected = {
        R"({"type":3,"length":4,"hex":"000019FF"})",
        R"({"type":4,"length":12,"hex":"0000504E53504E5353504E00"})",
        R"({"type":0,"length":4,"hex":"00000003"})",
        R"({"type":1,"length":6,"text":"Ready"})",
        R"({"type":2,"length":1,"text":""})",
    };
    std::vector<std::string> lines;
    while (lines.size() < expected.size()) {
        std::string line = handheld.ReadLine(kWaitMs);
        if (line.empty()) {
            break;
        }
        lines.push_back(line);
    }
    EXPECT_EQ(lines, expected);

    // The choice is stored as the panel stores it, while the program runs.
    QSettings settings(QString::fromStdString(SettingsFile().string()), QSettings::IniFormat);
    EXPECT_EQ(settings.value("Options/IPSerial").toString(), "1");
    EXPECT_EQ(settings.value("Options/IPPort").toString(), QString::number(port));
    program.Terminate();
    program.Finish(kWaitMs);
}

// The desktop entry's command as a file manager's "Open With" runs it (the
// file in place of %f) and as the menu runs it (no file: a bare --open). A
// --net-port put before it shows that the program started and connected.
TEST_F(CommandLineTest, TheDesktopEntrysCommandStartsWithAFileAndWithout) {
    std::ifstream entry(fs::path(DESKWAND_BUILD_SHARE) / "applications" /
                        (std::string(DESKWAND_APP_ID) + ".desktop"));
    std::vector<std::string> command;
    for (std::string line; std::getline(entry, line);) {
        if (line.starts_with("Exec=")) {
            std::istringstream words(line.substr(5));
            for (std::string word; words >> word;) {
                command.push_back(word);
            }
        }
    }
    ASSERT_EQ(command, (std::vector<std::string>{"deskwand", "--open", "%f"}));
    const auto deck = home.File("talk.pptx");
    fixtures::WritePptx(deck, fixtures::NumberedSlides(4));
    fs::create_directories(SettingsFile().parent_path());
    std::ofstream(SettingsFile()) << "[Options]\nActiveApp0=1\n";

    for (const std::string& file : {deck.string(), std::string()}) {
        const std::uint16_t port = fixtures::FreePort();
        std::vector<std::string> args = {"--net-port", std::to_string(port)};
        for (std::size_t i = 1; i < command.size(); ++i) {
            if (command[i] != "%f") {
                args.push_back(command[i]);
            } else if (!file.empty()) {
                args.push_back(file);
            }
        }
        ChildProcess program(DESKWAND_PROGRAM_PATH, args,
                             {{"QT_QPA_PLATFORM", "offscreen"},
                              {"HOME", home.Path().string()},
                              {"XDG_CONFIG_HOME", Config().string()}},
                             -1, ErrorFile().string());
        ASSERT_TRUE(program.Started());
        EXPECT_TRUE(Listening(port, kWaitMs))
            << (file.empty() ? "no file" : file) << ": no Connect at start; "
            << (Lines(ErrorFile()).empty() ? "" : Lines(ErrorFile()).front());
        program.Terminate();
        program.Finish(kWaitMs);
    }
}

}  // namespace
