// The running window matches its desktop entry: its window class is the
// entry's StartupWMClass, and its icon is the theme's icon of the entry's
// Icon name when the theme has it, the built-in one otherwise. Under a
// virtual X display; skipped where there is no Xvfb, xdotool or xprop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <regex>
#include <set>
#include <string>

#include "e2e/ChildProcess.h"
#include "e2e/FindProgram.h"
#include "e2e/VirtualDisplay.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 30000;

// The value of a key of the desktop entry in the build tree.
std::string EntryValue(const std::string& key) {
    std::ifstream entry(fs::path(DESKWAND_BUILD_SHARE) / "applications" /
                        (std::string(DESKWAND_APP_ID) + ".desktop"));
    for (std::string line; std::getline(entry, line);) {
        if (line.starts_with(key + "=")) {
            return line.substr(key.size() + 1);
        }
    }
    return {};
}

struct IconCase {
    const char* name;
    // Whether the desktop's data folders hold the theme's icons.
    bool themed;
    friend void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }
};

class DesktopEntryTest : public testing::TestWithParam<IconCase> {};

TEST_P(DesktopEntryTest, TheWindowCarriesTheEntrysClassAndIcon) {
    const std::string xprop = FindProgram("xprop");
    if (!VirtualDisplay::Available() || xprop.empty()) {
        GTEST_SKIP() << "needs Xvfb, xdotool and xprop";
    }
    fixtures::TempFolder home;
    VirtualDisplay display((home.Path() / "xvfb-errors.txt").string());
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    ASSERT_EQ(EntryValue("Icon"), DESKWAND_APP_ID);

    // The theme's index lives with the system's data; the icons of the
    // build tree come first, as an installed prefix's would.
    const std::string dataFolders = GetParam().themed
                                        ? std::string(DESKWAND_BUILD_SHARE) + ":/usr/share"
                                        : (home.Path() / "no-data").string();
    ChildProcess program(DESKWAND_PROGRAM_PATH, {},
                         {{"DISPLAY", display.Name()},
                          {"QT_QPA_PLATFORM", "xcb"},
                          {"HOME", home.Path().string()},
                          {"XDG_CONFIG_HOME", (home.Path() / ".config").string()},
                          {"XDG_DATA_HOME", (home.Path() / ".local").string()},
                          {"XDG_DATA_DIRS", dataFolders}});
    const std::string window = display.VisibleWindow("^Deskwand$", kWaitMs);
    ASSERT_FALSE(window.empty()) << "the main window did not appear";

    const auto [classCode, windowClass] = ChildProcess::Run(
        xprop, {"-display", display.Name(), "-id", window, "WM_CLASS"}, {}, kWaitMs);
    EXPECT_EQ(classCode, 0);
    EXPECT_NE(windowClass.find(", \"" + EntryValue("StartupWMClass") + "\""), std::string::npos)
        << windowClass;

    const auto [iconCode, icon] = ChildProcess::Run(
        xprop, {"-display", display.Name(), "-id", window, "_NET_WM_ICON"}, {}, kWaitMs);
    EXPECT_EQ(iconCode, 0);
    std::set<int> sizes;
    const std::regex size(R"(Icon \((\d+) x \d+\))");
    for (std::sregex_iterator it(icon.begin(), icon.end(), size), end; it != end; ++it) {
        sizes.insert(std::stoi((*it)[1]));
    }
    // Only the theme has a 48-pixel drawing; the built-in icon is 32 pixels.
    if (GetParam().themed) {
        EXPECT_TRUE(sizes.contains(48) && sizes.contains(32)) << icon.substr(0, 200);
    } else {
        EXPECT_EQ(sizes, std::set<int>{32});
    }
    program.Terminate();
    program.Finish(kWaitMs);
}

INSTANTIATE_TEST_SUITE_P(Icons, DesktopEntryTest,
                         testing::Values(IconCase{"FromTheTheme", true},
                                         IconCase{"BuiltIn", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
