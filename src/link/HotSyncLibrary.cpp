#include "link/HotSyncLibrary.h"

#include <dlfcn.h>

#include <cstring>

#include "ui/SettingsStore.h"

namespace {

// dlsym gives an object pointer; a function pointer of the export's type is
// what the library defines at that address.
template <class F>
F Lookup(void* handle, const char* name) {
    void* symbol = ::dlsym(handle, name);
    F function = nullptr;
    static_assert(sizeof function == sizeof symbol);
    std::memcpy(&function, &symbol, sizeof function);
    return function;
}

}  // namespace

std::string HotSyncLibrary::LibraryPath(SettingsStore& userStore) {
    std::string path;
    // Two different defaults tell an absent value from an empty one.
    std::string value = userStore.GetProfileString(kKey, kPathValue, "");
    const bool present = !value.empty() || userStore.GetProfileString(kKey, kPathValue, "-") != "-";
    if (present && value.size() < kPathBufferSize) {
        // The separator is appended even when the value ends with one.
        path = value + "/";
    }
    return path + kFileName;
}

HotSyncLibrary::HotSyncLibrary(SettingsStore& userStore) {
    m_handle = ::dlopen(LibraryPath(userStore).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        return;
    }
    const auto check = Lookup<CheckApiStatus>(m_handle, "HsCheckApiStatus");
    if (check == nullptr || check() != 0) {
        ::dlclose(m_handle);
        m_handle = nullptr;
        return;
    }
    m_setCommStatus = Lookup<SetCommStatus>(m_handle, "HsSetCommStatus");
    m_getCommStatus = Lookup<GetCommStatus>(m_handle, "HsGetCommStatus");
}

HotSyncLibrary::~HotSyncLibrary() {
    if (m_handle != nullptr) {
        ::dlclose(m_handle);
    }
}
