/*
 * Reads a value as the wanted type, converting between a few types and throwing AutomationError
 * for the rest.
 */
#include "automation/Variant.h"

namespace automation {

namespace {
[[noreturn]] void WrongType(const char* wanted) {
    throw AutomationError(std::string("Type mismatch: expected ") + wanted);
}
}  // namespace

std::int32_t Variant::AsInt() const {
    if (const auto* v = std::get_if<std::int32_t>(&m_value)) {
        return *v;
    }
    if (const auto* b = std::get_if<bool>(&m_value)) {
        // Automation's true is -1, all bits set, so a boolean never reads as 1.
        return *b ? -1 : 0;
    }
    WrongType("an integer");
}

double Variant::AsReal() const {
    if (const auto* v = std::get_if<double>(&m_value)) {
        return *v;
    }
    if (const auto* i = std::get_if<std::int32_t>(&m_value)) {
        // Each 32-bit integer fits a double exactly. The reverse is refused: AsInt throws for a
        // real.
        return *i;
    }
    WrongType("a real number");
}

bool Variant::AsBool() const {
    if (const auto* v = std::get_if<bool>(&m_value)) {
        return *v;
    }
    if (const auto* i = std::get_if<std::int32_t>(&m_value)) {
        return *i != 0;
    }
    WrongType("a boolean");
}

const std::string& Variant::AsText() const {
    if (const auto* v = std::get_if<std::string>(&m_value)) {
        return *v;
    }
    WrongType("a text");
}

DispatchRef Variant::AsDispatch() const {
    if (const auto* v = std::get_if<DispatchRef>(&m_value)) {
        return *v;
    }
    // An empty value counts as no object, so callers must check for null as well as catch the
    // error.
    if (IsEmpty()) {
        return nullptr;
    }
    WrongType("an object");
}

}  // namespace automation
