/*
 * Checks which paths RegularFile::Refusal() takes: an empty result means the path is taken,
 * otherwise the text gives the reason. The table makes one kind of entry after another in a
 * temporary folder and asks about its path, while the devices are asked about where the system
 * keeps them. Reasons are compared by a part of their text, so the rest of the wording may change.
 */
#include "targets/files/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/PresentationFixture.h"
#include "support/TempFolder.h"

namespace {

using targetfiles::RegularFile;

TEST(RegularFileTest, OnlyARegularFileOrALinkToOneIsTaken) {
    fixtures::TempFolder folder;
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a check that
    // simply opened the path would hang.
    const auto fifo = [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0600); };
    const auto file = [](const std::filesystem::path& p) { fixtures::WriteBytes(p, "data"); };
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* refusal;  // null: taken
    };
    const std::vector<Case> cases = {
        {"regular file", file, nullptr},
        {"empty file", [](const auto& p) { fixtures::WriteBytes(p, ""); }, nullptr},
        {"link to a file",
         [&](const auto& p) {
             file(p.string() + ".target");
             std::filesystem::create_symlink(p.string() + ".target", p);
         },
         nullptr},
        {"missing", [](const auto&) {}, "does not exist"},
        {"inside a missing folder", [](auto&) {}, "does not exist"},
        {"folder", [](const auto& p) { std::filesystem::create_directory(p); }, "folder"},
        {"named pipe", fifo, "named pipe"},
        {"link to a named pipe",
         [&](const auto& p) {
             fifo(p.string() + ".target");
             std::filesystem::create_symlink(p.string() + ".target", p);
         },
         "named pipe"},
        {"dangling link",
         [](const auto& p) { std::filesystem::create_symlink(p.string() + ".gone", p); },
         "does not exist"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The running number gives each row a path of its own, so the entries of one row, such as
        // case3 and case3.target, never meet another's.
        std::filesystem::path path = folder.File("case" + std::to_string(++n));
        if (std::string(c.name) == "inside a missing folder") {
            // The folder itself is never made, so the parent of the path is missing as well as the
            // file.
            path = path / "deck.pptx";
        }
        c.make(path);
        const std::optional<std::string> refusal = RegularFile::Refusal(path.string());
        if (c.refusal == nullptr) {
            EXPECT_FALSE(refusal) << c.name << ": " << refusal.value_or("");
        } else {
            // Stops the test before the empty optional would be dereferenced below.
            ASSERT_TRUE(refusal) << c.name;
            EXPECT_NE(refusal->find(c.refusal), std::string::npos) << c.name << ": " << *refusal;
        }
    }
}

TEST(RegularFileTest, DevicesAreRefused) {
    // /dev/tty is there even for a process without a terminal, although opening it then fails.
    for (const char* device : {"/dev/null", "/dev/zero", "/dev/tty"}) {
        const std::optional<std::string> refusal = RegularFile::Refusal(device);
        ASSERT_TRUE(refusal) << device;
        EXPECT_NE(refusal->find("device"), std::string::npos) << device << ": " << *refusal;
    }
}

}  // namespace
