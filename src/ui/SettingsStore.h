#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The per-user store of named values in sections: 32-bit unsigned integers,
// strings and binary values. Writers never delete; a failed write is not
// reported to the caller, but to the user (see Open).
class SettingsStore {
public:
    // The one section that the system uses.
    static constexpr const char* kOptions = "Options";
    // Tells the user of a failure of the store, in the store's own words.
    using FailureReport = std::function<void(const std::string& text)>;

    virtual ~SettingsStore() = default;

    // At start-up, before any value is read: the store looks at what it
    // holds and reports, once each in a run, stored settings that were
    // damaged (and where they were kept) and settings that cannot be saved,
    // now or at a later write. report must outlive the store's writes.
    virtual void Open(FailureReport /*report*/) {}

    virtual std::uint32_t GetProfileInt(const std::string& section, const std::string& name,
                                        std::uint32_t defaultValue) = 0;
    virtual std::string GetProfileString(const std::string& section, const std::string& name,
                                         const std::string& defaultValue) = 0;
    // Nothing when the value is absent.
    virtual std::optional<std::vector<std::uint8_t>> GetProfileBinary(const std::string& section,
                                                                      const std::string& name) = 0;

    virtual void WriteProfileInt(const std::string& section, const std::string& name,
                                 std::uint32_t value) = 0;
    virtual void WriteProfileString(const std::string& section, const std::string& name,
                                    const std::string& value) = 0;
    virtual void WriteProfileBinary(const std::string& section, const std::string& name,
                                    const std::vector<std::uint8_t>& value) = 0;
};
