/*
 * Checks where the HotSync library is looked for, and that its communication is switched off and
 * on again around a connection. A test that needs the library copies it into a fresh temporary
 * folder and writes that folder's path to a settings store, where the code under test finds it.
 * Test and library then share small files in that folder: the test sets statuses there and reads
 * back the communication status and the log of calls. A flag carries the outcome of SuspendHotSync
 * to the RestoreHotSync that follows it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "link/HotSync.h"
#include "link/HotSyncLibrary.h"
#include "ui/MemorySettingsStore.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "Software\\U.S. Robotics\\Pilot Desktop\\Core";

struct PathCase {
    const char* name;
    std::optional<std::string> value;
    std::string path;
};

// Must stay in the namespace of PathCase, where GoogleTest finds it by argument-dependent lookup;
// a failure then shows the case's name instead of raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class LibraryPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(LibraryPathTest, IsTheValueASlashAndTheFileName) {
    MemorySettingsStore store;
    // No value and an empty value are different cases: nullopt writes nothing and gives the bare
    // file name, while "" is written and gives "/libHSAPI.so".
    if (GetParam().value) {
        store.WriteProfileString(kKey, "Path", *GetParam().value);
    }
    EXPECT_EQ(HotSyncLibrary::LibraryPath(store), GetParam().path);
}

// The last two cases mark the length limit: a value of 511 characters is still used, one of 512 is
// dropped as if no value were there. The names become part of the test names, so they must be
// unique and hold no spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(
    HotSync, LibraryPathTest,
    ::testing::Values(PathCase{"NoValue", std::nullopt, "libHSAPI.so"},
                      PathCase{"Folder", "/opt/palm", "/opt/palm/libHSAPI.so"},
                      PathCase{"FolderEndingInASlash", "/opt/palm/", "/opt/palm//libHSAPI.so"},
                      PathCase{"EmptyValue", "", "/libHSAPI.so"},
                      PathCase{"LongestThatFits", std::string(511, 'p'),
                               std::string(511, 'p') + "/libHSAPI.so"},
                      PathCase{"TooLongForTheBuffer", std::string(512, 'p'), "libHSAPI.so"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder holding a copy of the stand-in library with its state files.
class HotSyncManagerFolder {
public:
    explicit HotSyncManagerFolder(const char* library = DESKWAND_HOTSYNC_LIBRARY) {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a modifiable string.
        std::string pattern = (fs::temp_directory_path() / "deskwand-hotsync-XXXXXX").string();
        m_folder = ::mkdtemp(pattern.data());
        // Whatever library is passed in, the copy takes the name that LibraryPath appends to the
        // folder.
        fs::copy_file(library, m_folder / "libHSAPI.so");
        std::ofstream(m_folder / "hotsync-calls.log").flush();
    }
    ~HotSyncManagerFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::string Folder() const { return m_folder.string(); }
    void Write(const char* file, const std::string& text) const {
        std::ofstream(m_folder / file) << text;
    }
    // The status as the stand-in manager keeps it; missing means on.
    std::string CommStatus() const { return Read("hotsync-comm-status", "1\n"); }
    // Empties the log after reading it, so each call returns just what was logged since the one
    // before.
    std::string TakeCalls() {
        std::string calls = Read("hotsync-calls.log", "");
        std::ofstream(m_folder / "hotsync-calls.log", std::ios::trunc).flush();
        return calls;
    }

private:
    std::string Read(const char* file, const std::string& missing) const {
        std::ifstream in(m_folder / file);
        if (!in) {
            return missing;
        }
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path m_folder;
};

class HotSyncTest : public ::testing::Test {
protected:
    void PointAt(const std::string& folder) { store.WriteProfileString(kKey, "Path", folder); }

    MemorySettingsStore store;
    // Passed by reference to both calls: suspending sets it once HotSync is switched off, and
    // restoring clears it only on success.
    bool suspended = false;
};

TEST_F(HotSyncTest, SerialCommunicationOnIsSwitchedOffAndOnAgain) {
    HotSyncManagerFolder manager;
    PointAt(manager.Folder());

    SuspendHotSync(store, suspended);
    EXPECT_TRUE(suspended);
    EXPECT_EQ(manager.CommStatus(), "0\n");
    EXPECT_EQ(manager.TakeCalls(), "HsCheckApiStatus\nHsGetCommStatus 0\nHsSetCommStatus 0 0\n");

    // The flag alone tells that HotSync was on: the log shows no HsGetCommStatus here, just the
    // check and the switch.
    RestoreHotSync(store, suspended);
    EXPECT_FALSE(suspended);
    EXPECT_EQ(manager.CommStatus(), "1\n");
    EXPECT_EQ(manager.TakeCalls(), "HsCheckApiStatus\nHsSetCommStatus 0 1\n");
}

TEST_F(HotSyncTest, FolderValueEndingInASlashStillFindsTheLibrary) {
    HotSyncManagerFolder manager;
    PointAt(manager.Folder() + "/");
    SuspendHotSync(store, suspended);
    EXPECT_TRUE(suspended);
}

TEST_F(HotSyncTest, SerialCommunicationOffIsLeftAlone) {
    HotSyncManagerFolder manager;
    manager.Write("hotsync-comm-status", "0\n");
    PointAt(manager.Folder());

    SuspendHotSync(store, suspended);
    EXPECT_FALSE(suspended);
    EXPECT_EQ(manager.TakeCalls(), "HsCheckApiStatus\nHsGetCommStatus 0\n");

    RestoreHotSync(store, suspended);
    EXPECT_EQ(manager.TakeCalls(), "") << "nothing to restore: the library is not even loaded";
    EXPECT_EQ(manager.CommStatus(), "0\n");
}

TEST_F(HotSyncTest, NothingHappensWithoutAUsableManager) {
    struct Case {
        const char* name;
        bool pointAtFolder;
        const char* apiStatus;
        const char* library;
    };
    const Case cases[] = {
        {"no key, no library in the usual places", false, nullptr, DESKWAND_HOTSYNC_LIBRARY},
        {"API not usable", true, "3", DESKWAND_HOTSYNC_LIBRARY},
        {"HsSetCommStatus missing", true, nullptr, DESKWAND_PARTIAL_HOTSYNC_LIBRARY},
    };
    for (const Case& c : cases) {
        HotSyncManagerFolder manager(c.library);
        // A store for each case, so that no path from an earlier case is found.
        MemorySettingsStore caseStore;
        if (c.pointAtFolder) {
            caseStore.WriteProfileString(kKey, "Path", manager.Folder());
        }
        // A null status writes no file, which leaves the library to its own answer.
        if (c.apiStatus != nullptr) {
            manager.Write("hotsync-api-status", c.apiStatus);
        }
        bool flag = false;
        SuspendHotSync(caseStore, flag);
        EXPECT_FALSE(flag) << c.name;
        EXPECT_EQ(manager.CommStatus(), "1\n") << c.name;
        // Set by hand, because the suspension above left it false and RestoreHotSync would have
        // nothing to do.
        flag = true;
        RestoreHotSync(caseStore, flag);
        EXPECT_TRUE(flag) << c.name << ": a restoration that did nothing leaves the flag set";
    }
}

TEST_F(HotSyncTest, AFailedRestorationLeavesTheFlagSet) {
    HotSyncManagerFolder manager;
    PointAt(manager.Folder());
    SuspendHotSync(store, suspended);
    ASSERT_TRUE(suspended);

    manager.Write("hotsync-api-status", "1");
    RestoreHotSync(store, suspended);
    EXPECT_TRUE(suspended);
    EXPECT_EQ(manager.CommStatus(), "0\n");

    // A later connection in the same run finds HotSync off, keeps the flag,
    // and its close restores HotSync.
    manager.Write("hotsync-api-status", "0");
    // HotSync is already off here, yet the flag must stay true; clearing it would lose the
    // restoration still owed.
    SuspendHotSync(store, suspended);
    EXPECT_TRUE(suspended);
    RestoreHotSync(store, suspended);
    EXPECT_FALSE(suspended);
    EXPECT_EQ(manager.CommStatus(), "1\n");
}

}  // namespace
