/*
 * Holds settings in memory for as long as the object lives, and counts how often it is opened,
 * read and written. The typed reads and writes meet in one map of variants, which Values() shows
 * directly without adding to the read count.
 */
#pragma once

#include <map>
#include <utility>
#include <variant>

#include "ui/SettingsStore.h"

// The settings store of the logic tests. A value read as another type than
// it was written reads as absent.
class MemorySettingsStore : public SettingsStore {
public:
    using Value = std::variant<std::uint32_t, std::string, std::vector<std::uint8_t>>;

    // The report is dropped, since nothing here calls it.
    void Open(FailureReport) override { ++m_opens; }
    std::uint32_t GetProfileInt(const std::string& section, const std::string& name,
                                std::uint32_t defaultValue) override;
    std::string GetProfileString(const std::string& section, const std::string& name,
                                 const std::string& defaultValue) override;
    std::optional<std::vector<std::uint8_t>> GetProfileBinary(const std::string& section,
                                                              const std::string& name) override;
    void WriteProfileInt(const std::string& section, const std::string& name,
                         std::uint32_t value) override;
    void WriteProfileString(const std::string& section, const std::string& name,
                            const std::string& value) override;
    void WriteProfileBinary(const std::string& section, const std::string& name,
                            const std::vector<std::uint8_t>& value) override;

    // Side door for tests.
    const std::map<std::pair<std::string, std::string>, Value>& Values() const { return m_values; }
    // Writing the same value twice counts 2.
    int WriteCount() const { return m_writes; }
    int ReadCount() const { return m_reads; }
    int OpenCount() const { return m_opens; }

private:
    template <class T>
    const T* Find(const std::string& section, const std::string& name) const;

    // One entry for each section and name, whatever the type: a string written over an integer
    // replaces it, and the integer then reads as absent.
    std::map<std::pair<std::string, std::string>, Value> m_values;
    int m_writes = 0;
    int m_opens = 0;
    // Mutable because Find is const but still counts its call.
    mutable int m_reads = 0;
};
