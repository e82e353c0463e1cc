#pragma once

#include <cstdint>
#include <string>

class SettingsStore;

// The HotSync manager's API library, loaded for one operation and unloaded
// when this goes. Its location comes from the HotSync manager's own key in
// the per-user store.
class HotSyncLibrary {
public:
    using CheckApiStatus = std::int32_t (*)();
    using GetCommStatus = std::int32_t (*)(std::int32_t type, std::uint32_t* status);
    using SetCommStatus = std::int32_t (*)(std::int32_t type, std::uint32_t status);

    static constexpr const char* kKey = "Software\\U.S. Robotics\\Pilot Desktop\\Core";
    static constexpr const char* kPathValue = "Path";
    static constexpr const char* kFileName = "libHSAPI.so";
    // The value is read into a buffer of this many bytes, its zero included.
    static constexpr std::size_t kPathBufferSize = 512;

    // The "Path" value, "/" and the library's file name; the bare file name
    // when the value is absent or does not fit the buffer.
    static std::string LibraryPath(SettingsStore& userStore);

    // Loads the library and keeps it only if its API can be used now.
    explicit HotSyncLibrary(SettingsStore& userStore);
    ~HotSyncLibrary();
    HotSyncLibrary(const HotSyncLibrary&) = delete;
    HotSyncLibrary& operator=(const HotSyncLibrary&) = delete;

    bool Usable() const { return m_handle != nullptr; }
    // Null when the library lacks them (or is not usable).
    GetCommStatus HsGetCommStatus() const { return m_getCommStatus; }
    SetCommStatus HsSetCommStatus() const { return m_setCommStatus; }

private:
    void* m_handle = nullptr;
    GetCommStatus m_getCommStatus = nullptr;
    SetCommStatus m_setCommStatus = nullptr;
};
