/*
 * Keeps each setting in a map under its section and name together. The getters share one typed
 * lookup and fall back to the default or to nothing, while the writers replace whatever the key
 * held, its type included. Both sides count calls rather than effects: a read that finds nothing
 * and a write of an unchanged value still add one.
 */
#include "ui/MemorySettingsStore.h"

// The pointer leads into the map, so the getters copy the value out before a later write can
// replace it. With 5 stored as an integer, asking for a string gives null and GetProfileString
// returns its default.
template <class T>
const T* MemorySettingsStore::Find(const std::string& section, const std::string& name) const {
    ++m_reads;
    auto it = m_values.find({section, name});
    return it != m_values.end() ? std::get_if<T>(&it->second) : nullptr;
}

std::uint32_t MemorySettingsStore::GetProfileInt(const std::string& section,
                                                 const std::string& name,
                                                 std::uint32_t defaultValue) {
    const auto* v = Find<std::uint32_t>(section, name);
    return v != nullptr ? *v : defaultValue;
}

std::string MemorySettingsStore::GetProfileString(const std::string& section,
                                                  const std::string& name,
                                                  const std::string& defaultValue) {
    const auto* v = Find<std::string>(section, name);
    return v != nullptr ? *v : defaultValue;
}

std::optional<std::vector<std::uint8_t>> MemorySettingsStore::GetProfileBinary(
    const std::string& section, const std::string& name) {
    const auto* v = Find<std::vector<std::uint8_t>>(section, name);
    if (v == nullptr) {
        return std::nullopt;
    }
    return *v;
}

void MemorySettingsStore::WriteProfileInt(const std::string& section, const std::string& name,
                                          std::uint32_t value) {
    m_values[{section, name}] = value;
    ++m_writes;
}

void MemorySettingsStore::WriteProfileString(const std::string& section, const std::string& name,
                                             const std::string& value) {
    m_values[{section, name}] = value;
    ++m_writes;
}

void MemorySettingsStore::WriteProfileBinary(const std::string& section, const std::string& name,
                                             const std::vector<std::uint8_t>& value) {
    m_values[{section, name}] = value;
    ++m_writes;
}
