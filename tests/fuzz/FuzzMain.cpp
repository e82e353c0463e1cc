// deskwand_fuzz: random handheld streams through the main window and its
// pages, random frame streams through the handheld's decoder, and random
// requests and WebSocket sessions through the web link. Case i
// runs from seed + i, so a failing case repeats alone with
// --seed <its seed> --count 1; --feed decoder, window or web runs only that
// feed.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DecoderFuzz.h"
#include "WebFuzz.h"
#include "WindowFuzz.h"
#include "support/TempFolder.h"

namespace {

struct Options {
    std::uint32_t seed = 1;
    std::uint64_t count = 100;
    std::string feed;  // empty: every feed
};

class FuzzRun : public ::testing::Test {
public:
    explicit FuzzRun(Options options) : m_options(options) {}

    void TestBody() override {
        const auto start = std::chrono::steady_clock::now();
        std::uint64_t done = 0;
        for (; done < m_options.count; ++done) {
            const auto seed = static_cast<std::uint32_t>(m_options.seed + done);
            SCOPED_TRACE("repeat with --seed " + std::to_string(seed) + " --count 1");
            if (Runs("decoder")) {
                FuzzFrameDecoder(seed);
            }
            if (Runs("window")) {
                FuzzMainWindow(seed);
            }
            if (Runs("web")) {
                FuzzWebLink(seed);
            }
            if (HasFailure()) {
                break;
            }
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%llu cases from seed %u in %.1f s\n", static_cast<unsigned long long>(done),
                    m_options.seed, took.count());
    }

private:
    bool Runs(const std::string& feed) const {
        return m_options.feed.empty() || m_options.feed == feed;
    }

    Options m_options;
};

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--feed") {
            options.feed = argv[i + 1];
            if (options.feed != "decoder" && options.feed != "window" && options.feed != "web") {
                return false;
            }
            continue;
        }
        char* end = nullptr;
        const unsigned long long value = std::strtoull(argv[i + 1], &end, 10);
        if (*end != '\0') {
            return false;
        }
        if (name == "--seed") {
            options.seed = static_cast<std::uint32_t>(value);
        } else if (name == "--count") {
            options.count = value;
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: %s [--seed N] [--count N] [--feed decoder|window|web] [gtest options]\n",
            argv[0]);
        return 2;
    }
    // A handheld that is gone is the link's business, not the end of the run.
    ::signal(SIGPIPE, SIG_IGN);
    // The applications behind the pages find nothing of this machine's user:
    // a home of their own, no desktop bus, no sound card.
    const fixtures::TempFolder home;
    ::setenv("HOME", home.Path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.Path() / ".config").c_str(), 1);
    ::setenv("DESKWAND_SILENT_AUDIO", "1", 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::testing::RegisterTest("Fuzz", "RandomStreams", nullptr, nullptr, __FILE__, __LINE__,
                            [options]() -> ::testing::Test* { return new FuzzRun(options); });
    return RUN_ALL_TESTS();
}
