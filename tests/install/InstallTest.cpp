// `cmake --install` into a temporary prefix, once for the whole program:
// exactly the files a user's system needs, each one where the desktop looks
// for it, the desktop entry and the metadata valid for their validators,
// the theme's icons made from the program's own icon, compressed man pages
// that describe every option the programs take, and the copyright and
// changelog of the release.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/ChildProcess.h"
#include "e2e/FindProgram.h"
#include "resources/Icon.h"
#include "resources/ResourceIds.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The time limit in milliseconds for each child process, one minute.
constexpr int kWaitMs = 60000;
// The base name shared by the desktop entry, the metadata file and the icons, and the id expected
// inside them.
const std::string kId = DESKWAND_APP_ID;
const int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// expectation on its text.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> EntryKeys(const fs::path& file) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(ReadText(file));
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first '=', so a value may hold more of them. Lines without one, such as
        // group headers and blank lines, are skipped, and a repeated key keeps its last value.
        if (const auto equals = line.find('='); equals != std::string::npos) {
            keys[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return keys;
}

// The text between the first <tag> and its </tag>; empty when there is none.
std::string Element(const std::string& xml, const std::string& tag) {
    // Group 1 takes optional attributes, group 2 the text. The name must be followed by white
    // space or '>', so "p" does not match <project_license>. The text may not hold '<', so an
    // element with children is passed over for a later one that has plain text.
    const std::regex element("<" + tag + R"((\s[^>]*)?>([^<]*)</)" + tag + ">");
    std::smatch match;
    return std::regex_search(xml, match, element) ? match[2].str() : std::string();
}

// Installs once before the first test and shares the result through static members, since each
// test gets its own fixture object. The tests only read the installed tree, so they can run in any
// order.
class InstallTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_prefix = std::make_unique<fixtures::TempFolder>();
        std::tie(s_installCode, s_installOutput) = ChildProcess::Run(
            DESKWAND_CMAKE, {"--install", DESKWAND_BUILD_DIR, "--prefix", Prefix().string()}, {},
            kWaitMs);
    }
    static void TearDownTestSuite() { s_prefix.reset(); }

    // A fatal failure in SetUp keeps the test body from running, so after a failed install each
    // test reports the install's output instead of a string of missing files.
    void SetUp() override { ASSERT_EQ(s_installCode, 0) << s_installOutput; }

    // Valid only between SetUpTestSuite and TearDownTestSuite, as it dereferences s_prefix; the
    // path helpers below depend on it too.
    static const fs::path& Prefix() { return s_prefix->Path(); }
    static fs::path DesktopEntry() { return Prefix() / "share/applications" / (kId + ".desktop"); }
    static fs::path Metadata() { return Prefix() / "share/metainfo" / (kId + ".metainfo.xml"); }
    // Size 48, for example, gives share/icons/hicolor/48x48/apps/ and the id with ".png".
    static fs::path Icon(int size) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        return Prefix() / "share/icons/hicolor" / folder / "apps" / (kId + ".png");
    }
    static fs::path ManPage(const std::string& program) {
        return Prefix() / "share/man/man1" / (program + ".1.gz");
    }
    static fs::path Doc(const std::string& name) { return Prefix() / "share/doc/deskwand" / name; }

    // A compressed file's text; empty when it cannot be read.
    static std::string Gunzipped(const fs::path& file) {
        // With -dc gzip writes the text to standard output and leaves the installed file as it is.
        const auto [code, text] =
            ChildProcess::Run(FindProgram("gzip"), {"-dc", file.string()}, {}, kWaitMs);
        return code == 0 ? text : std::string();
    }

    // A validator run on a file: its exit code, and what it said.
    static std::pair<int, std::string> Validate(const std::string& tool,
                                                std::vector<std::string> args) {
        const std::string path = FindProgram(tool);
        // A missing validator counts as a failure, not a skip: -1 fails the callers' check for 0,
        // and the message says what to install.
        if (path.empty()) {
            return {-1, tool + " is missing: scripts/install-deps.sh installs it"};
        }
        return ChildProcess::Run(path, args, {}, kWaitMs);
    }

private:
    static inline std::unique_ptr<fixtures::TempFolder> s_prefix;
    // Starts at a failing value, so SetUp passes only after an install that returned 0.
    static inline int s_installCode = -1;
    static inline std::string s_installOutput;
};

TEST_F(InstallTest, PutsEachFileInItsPlaceAndNothingElse) {
    // Paths are kept relative to the prefix, so the temporary folder's name plays no part in the
    // comparison.
    std::set<fs::path> expected = {
        "bin/deskwand",
        "bin/deskwand-handheld",
        fs::relative(DesktopEntry(), Prefix()),
        fs::relative(Metadata(), Prefix()),
        fs::relative(ManPage("deskwand"), Prefix()),
        fs::relative(ManPage("deskwand-handheld"), Prefix()),
        fs::relative(Doc("copyright"), Prefix()),
        fs::relative(Doc("changelog.gz"), Prefix()),
    };
    for (const int size : kIconSizes) {
        expected.insert(fs::relative(Icon(size), Prefix()));
    }
    // The stand-in HotSync library and the test programs stay in the build.
    std::set<fs::path> installed;
    // Only entries that are not directories are collected. Comparing whole sets then catches a
    // file too many as well as one missing.
    for (const auto& entry : fs::recursive_directory_iterator(Prefix())) {
        if (!entry.is_directory()) {
            installed.insert(fs::relative(entry.path(), Prefix()));
        }
    }
    EXPECT_EQ(installed, expected);

    // The installed programs run from where they are.
    for (const std::string program : {"deskwand", "deskwand-handheld"}) {
        const auto [code, out] =
            ChildProcess::Run((Prefix() / "bin" / program).string(), {"--version"}, {}, kWaitMs);
        EXPECT_EQ(code, 0) << program;
        // The space after the name matters: without it, output from deskwand-handheld would also
        // pass for deskwand.
        EXPECT_TRUE(out.starts_with(program + " ")) << program << ": " << out;
    }
}

TEST_F(InstallTest, TheDesktopEntryIsValidAndLeadsToTheProgramAndItsIcon) {
    const auto [code, said] = Validate("desktop-file-validate", {DesktopEntry().string()});
    EXPECT_EQ(code, 0) << said;
    // Output that mentions an error fails the test even when the validator exits with 0.
    EXPECT_EQ(said.find("error"), std::string::npos) << said;

    // Not const, because operator[] is used for the lookups: an absent key reads as an empty
    // string and fails its comparison.
    std::map<std::string, std::string> keys = EntryKeys(DesktopEntry());
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], "Deskwand");
    // A file manager's "Open With" hands the file to --open; the menu gives
    // none, which starts the program as it is.
    EXPECT_EQ(keys["Exec"], "deskwand --open %f");
    // Exec names the program without a folder, so this checks that a program of that name is
    // installed.
    EXPECT_TRUE(fs::exists(Prefix() / "bin/deskwand"));
    EXPECT_EQ(keys["MimeType"],
              "application/vnd.openxmlformats-officedocument.presentationml.presentation;"
              "application/vnd.oasis.opendocument.presentation;application/pdf;");
    EXPECT_EQ(keys["Icon"], kId) << "the icon name is the theme's file name";
    EXPECT_EQ(keys["StartupWMClass"], "Deskwand") << "the class the window carries";
    for (const char* list : {"Categories", "Keywords"}) {
        // These lists end in a semicolon; the size check rejects a value that is nothing but that
        // semicolon.
        EXPECT_TRUE(keys[list].size() > 1 && keys[list].ends_with(";")) << list << keys[list];
    }
    EXPECT_EQ(keys["Terminal"], "false");
}

TEST_F(InstallTest, TheMetadataIsValidAndDescribesTheProgram) {
    // The --no-net option keeps the validator off the network, so the result does not depend on a
    // connection.
    const auto [code, said] =
        Validate("appstreamcli", {"validate", "--no-net", Metadata().string()});
    EXPECT_EQ(code, 0) << said;

    const std::string xml = ReadText(Metadata());
    EXPECT_EQ(Element(xml, "id"), kId);
    EXPECT_EQ(Element(xml, "launchable"), DesktopEntry().filename().string())
        << "the entry the metadata names is the one installed";
    EXPECT_GT(Element(xml, "caption").size(), 10u) << "a screenshot caption";
    EXPECT_NE(Element(xml, "p").find("remote control"), std::string::npos)
        << "a description of what the program does";
    // Any '@' at all fails here, so the metadata cannot hold an e-mail address either.
    EXPECT_EQ(xml.find('@'), std::string::npos) << "a value left unset";
    EXPECT_EQ(Element(xml, "project_license"), "MIT");
    const std::regex release(R"re(<release version="([^"]+)" date="\d{4}-\d{2}-\d{2}"/>)re");
    std::smatch match;
    // The search stops at the first release element of this exact form, so the built version has
    // to be listed first. The assertion is fatal because match[1] is read next.
    ASSERT_TRUE(std::regex_search(xml, match, release)) << xml;
    EXPECT_EQ(match[1].str(), DESKWAND_VERSION) << "the release is the built version";
}

TEST_F(InstallTest, TheReleaseHasItsCopyrightAndChangelog) {
    const std::string copyright = ReadText(Doc("copyright"));
    EXPECT_TRUE(copyright.starts_with("Format: https://www.debian.org/doc/packaging-manuals/"))
        << copyright.substr(0, 200);
    EXPECT_NE(copyright.find("License: Expat"), std::string::npos);
    // Looks for a whole placeholder, capitals or underscores between two '@', so that a single '@'
    // in the text is allowed.
    EXPECT_FALSE(std::regex_search(copyright, std::regex("@[A-Z_]+@"))) << "a value left unset";
    const std::string changelog = Gunzipped(Doc("changelog.gz"));
    // Tests the very start of the text, so the built version must be the topmost entry.
    EXPECT_TRUE(changelog.starts_with("deskwand (" + std::string(DESKWAND_VERSION) + ") "))
        << changelog;
    EXPECT_FALSE(std::regex_search(changelog, std::regex("@[A-Z_]+@"))) << "a value left unset";
}

TEST_F(InstallTest, TheThemesIconsAreTheProgramsOwnIconAtEachSize) {
    // Both images are converted to ARGB32, so that alpha and colours are compared in the same
    // form.
    const QImage own = QImage(resources::IconXpm(resources::IDR_MAINFRAME).data())
                           .convertToFormat(QImage::Format_ARGB32);
    // The choice of scaling below counts in multiples of 32 and holds only while the program's
    // icon is this wide.
    ASSERT_EQ(own.width(), 32);
    for (const int size : kIconSizes) {
        const QImage icon = QImage(QString::fromStdString(Icon(size).string()))
                                .convertToFormat(QImage::Format_ARGB32);
        // An icon that fails to load is a null image with no size, so it stops the test here
        // before any pixel is read.
        ASSERT_EQ(icon.size(), QSize(size, size)) << size;
        // Whole multiples are the drawing's own pixels, grown; the other
        // sizes stay close to it, transparency and all.
        const bool multiple = size % 32 == 0;
        // Sizes 32, 64, 128 and 256 use fast scaling, which repeats pixels: at 64 each one becomes
        // a 2 by 2 block. Sizes 16 and 48 are no multiples of 32 and need smooth scaling, which
        // blends neighbours.
        const QImage reference =
            own.scaled(size, size, Qt::IgnoreAspectRatio,
                       multiple ? Qt::FastTransformation : Qt::SmoothTransformation);
        long difference = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb a = icon.pixel(x, y);
                const QRgb b = reference.pixel(x, y);
                // Alpha always counts, colour only where both pixels show something, since the
                // colour of a fully transparent pixel is never seen. An opaque pixel against a
                // transparent one adds 255, whatever its colour.
                difference += std::abs(qAlpha(a) - qAlpha(b)) +
                              (qAlpha(a) > 0 && qAlpha(b) > 0
                                   ? std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                                         std::abs(qBlue(a) - qBlue(b))
                                   : 0);
            }
        }
        const double perPixel = static_cast<double>(difference) / (size * size);
        if (multiple) {
            EXPECT_EQ(difference, 0) << size;
        } else {
            // The limit is an average over alpha, red, green and blue added together: at size 16,
            // with 256 pixels, the total must stay below 6144.
            EXPECT_LT(perPixel, 24.0) << size;
        }
        // Pixel rows count from the top, so this is the bottom left corner; a fully transparent
        // pixel there shows that the icon was not drawn on a filled background.
        EXPECT_EQ(qAlpha(icon.pixel(0, size - 1)), 0) << size << ": the background shows through";
    }
}

TEST_F(InstallTest, EachManPageDescribesEveryOptionOfItsProgram) {
    for (const std::string program : {"deskwand", "deskwand-handheld"}) {
        const std::string page = Gunzipped(ManPage(program));
        EXPECT_TRUE(page.starts_with(".TH ")) << program;
        EXPECT_EQ(page.find('@'), std::string::npos) << program << ": a value left unset";
        // The options come from the installed program's own help, so a new option listed there
        // fails this test until the man page has it.
        const auto [code, help] =
            ChildProcess::Run((Prefix() / "bin" / program).string(), {"--help"}, {}, kWaitMs);
        ASSERT_EQ(code, 0) << program;
        const std::regex option(R"(--[a-z][a-z-]*)");
        std::set<std::string> options;
        // The set keeps one copy of an option that the help mentions several times.
        for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) {
            options.insert(it->str());
        }
        // Guards the loop below, which would pass without checking anything if no option were
        // found in the help.
        EXPECT_GE(options.size(), 3u) << program << ": " << help;
        for (const std::string& name : options) {
            // Roff writes each hyphen of an option as \-.
            const std::string written = std::regex_replace(name, std::regex("-"), "\\-");
            // The option --open, for example, is searched for as \-\-open.
            EXPECT_NE(page.find(written), std::string::npos) << program << ": " << name;
        }
    }
}

}  // namespace
