/*
 * Matches one incoming call against the members an object knows and checks its arguments, throwing
 * AutomationError for what does not fit. Is has to return true before an argument is read, because
 * it checks the count and the argument methods index without a check of their own.
 */
#include "targets/slideshow/MemberCall.h"

#include "automation/AutomationError.h"

namespace slideshow {

using automation::AutomationError;
using automation::CallKind;

bool MemberCall::Is(int dispid, CallKind kind, const char* member, std::size_t argCount) {
    if (dispid != m_dispid || kind != m_kind) {
        return false;
    }
    // The name is set before the count is checked, so that Where can put it in the error.
    m_member = member;
    // Once DISPID and kind fit, a wrong count throws instead of letting the caller try the next
    // member.
    if (m_args.size() != argCount) {
        throw AutomationError("Invalid number of parameters: " + Where() + " takes " +
                              std::to_string(argCount) + ", not " + std::to_string(m_args.size()) +
                              ".");
    }
    return true;
}

std::int32_t MemberCall::IntArg(std::size_t index) const {
    const automation::Variant& arg = m_args[index];
    // A boolean passes as an integer too. Errors count arguments from one, so index 0 is reported
    // as argument 1.
    if (!arg.IsInt() && !arg.IsBool()) {
        throw AutomationError("Type mismatch: argument " + std::to_string(index + 1) + " of " +
                              Where() + " must be an integer.");
    }
    return arg.AsInt();
}

const std::string& MemberCall::TextArg(std::size_t index) const {
    const automation::Variant& arg = m_args[index];
    if (!arg.IsText()) {
        throw AutomationError("Type mismatch: argument " + std::to_string(index + 1) + " of " +
                              Where() + " must be a text.");
    }
    return arg.AsText();
}

void MemberCall::Fail(const std::string& reason) const {
    throw AutomationError(Where() + ": " + reason);
}

void MemberCall::NotFound() const {
    const char* kind = m_kind == CallKind::Method        ? "a method"
                       : m_kind == CallKind::PropertyGet ? "a property get"
                                                         : "a property put";
    // No member has matched at this point, so the error gives the number and kind, not a name.
    throw AutomationError("Member not found: " + std::string(ObjectTypeName(m_object)) +
                          " has no member " + std::to_string(m_dispid) + " called as " + kind +
                          ".");
}

std::string MemberCall::Where() const {
    // The question mark stands in until Is has matched a member.
    return std::string(ObjectTypeName(m_object)) + "." + (m_member != nullptr ? m_member : "?");
}

}  // namespace slideshow
