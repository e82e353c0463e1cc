// Every test program runs in a home of its own: a fresh folder for HOME, the
// XDG configuration, data and runtime folders, and no session bus (a test
// that needs one starts its own). So nothing a test writes, reads or
// publishes reaches the user's settings, music or desktop, or another test
// running beside it. The cache stays where it was: GStreamer's plugin
// registry would otherwise be built again by every test program.
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class PrivateHome {
public:
    PrivateHome() {
        const char* home = std::getenv("HOME");
        const char* cache = std::getenv("XDG_CACHE_HOME");
        const std::string keptCache = cache != nullptr  ? cache
                                      : home != nullptr ? std::string(home) + "/.cache"
                                                        : "";
        std::string pattern =
            (std::filesystem::temp_directory_path() / "deskwand-home-XXXXXX").string();
        // Made with mode 0700, as a runtime folder must be.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "no private home for the tests: mkdtemp: %s\n",
                         std::strerror(errno));
            std::exit(1);
        }
        m_path = pattern;
        ::setenv("HOME", m_path.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_path / ".config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_path / ".local" / "share").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", m_path.c_str(), 1);
        if (!keptCache.empty()) {
            ::setenv("XDG_CACHE_HOME", keptCache.c_str(), 1);
        }
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    ~PrivateHome() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    std::filesystem::path m_path;
};

// Made before main(), so before anything reads the environment.
const PrivateHome kPrivateHome;

}  // namespace
