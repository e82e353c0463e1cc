#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "automation/AutomationError.h"

namespace automation {

class Dispatch;
// An owning reference to an application object; released with the last copy.
using DispatchRef = std::shared_ptr<Dispatch>;

// An automation value: empty, 32-bit integer, 64-bit real, boolean, text
// (UTF-8) or a dispatch reference (which may be null).
class Variant {
public:
    Variant() = default;
    Variant(std::int32_t value) : m_value(value) {}
    Variant(double value) : m_value(value) {}
    Variant(bool value) : m_value(value) {}
    Variant(std::string value) : m_value(std::move(value)) {}
    Variant(const char* value) : m_value(std::string(value)) {}
    Variant(DispatchRef value) : m_value(std::move(value)) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(m_value); }
    bool IsInt() const { return std::holds_alternative<std::int32_t>(m_value); }
    bool IsReal() const { return std::holds_alternative<double>(m_value); }
    bool IsBool() const { return std::holds_alternative<bool>(m_value); }
    bool IsText() const { return std::holds_alternative<std::string>(m_value); }
    bool IsDispatch() const { return std::holds_alternative<DispatchRef>(m_value); }

    // Each throws AutomationError when the value is of another type (an
    // integer reads as a real, a boolean as an integer -1 or 0).
    std::int32_t AsInt() const;
    double AsReal() const;
    bool AsBool() const;
    const std::string& AsText() const;
    DispatchRef AsDispatch() const;

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    std::variant<std::monostate, std::int32_t, double, bool, std::string, DispatchRef> m_value;
};

}  // namespace automation
