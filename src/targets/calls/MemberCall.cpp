/*
 * Matches one incoming call against an object's members and converts its arguments. Is comes
 * first: it checks the argument count, which makes the indexes below that count valid for the
 * getters, and it stores the member's name for later error texts. The getters do not check the
 * index themselves. Whatever does not fit ends in an AutomationError.
 */
#include "targets/calls/MemberCall.h"

#include "automation/AutomationError.h"

namespace targets {

using automation::AutomationError;
using automation::CallKind;

bool MemberCall::Is(int dispid, CallKind kind, const char* member, std::size_t argCount) {
    if (dispid != m_dispid || kind != m_kind) {
        return false;
    }
    // Stored before the count is checked, because Where() needs the name for that error too.
    m_member = member;
    if (m_args.size() != argCount) {
        throw AutomationError("Invalid number of parameters: " + Where() + " takes " +
                              std::to_string(argCount) + ", not " + std::to_string(m_args.size()) +
                              ".");
    }
    return true;
}

std::int32_t MemberCall::IntArg(std::size_t index) const {
    const automation::Variant& arg = m_args[index];
    if (arg.IsInt() || arg.IsBool()) {
        return arg.AsInt();
    }
    if (arg.IsReal()) {
        const double value = arg.AsReal();
        // Converting a double outside the target range is undefined, so the range is tested first;
        // NaN fails both comparisons and ends as a mismatch. The cast drops the fraction: 2.9
        // gives 2 and -2.9 gives -2.
        if (value >= -2147483648.0 && value <= 2147483647.0) {
            return static_cast<std::int32_t>(value);
        }
    }
    Mismatch(index, "an integer");
}

bool MemberCall::BoolArg(std::size_t index) const {
    const automation::Variant& arg = m_args[index];
    if (arg.IsBool()) {
        return arg.AsBool();
    }
    if (arg.IsInt()) {
        return arg.AsInt() != 0;
    }
    Mismatch(index, "a boolean");
}

const std::string& MemberCall::TextArg(std::size_t index) const {
    const automation::Variant& arg = m_args[index];
    if (!arg.IsText()) {
        Mismatch(index, "a text");
    }
    return arg.AsText();
}

automation::DispatchRef MemberCall::ObjectArg(std::size_t index) const {
    const automation::Variant& arg = m_args[index];
    // An empty variant stands for "no object" and is not a type mismatch.
    if (arg.IsEmpty()) {
        return nullptr;
    }
    if (!arg.IsDispatch()) {
        Mismatch(index, "an object");
    }
    return arg.AsDispatch();
}

void MemberCall::Mismatch(std::size_t index, const char* type) const {
    // Indexes count from 0 but the message counts from 1.
    throw AutomationError("Type mismatch: argument " + std::to_string(index + 1) + " of " +
                          Where() + " must be " + type + ".");
}

void MemberCall::Fail(const std::string& reason) const {
    throw AutomationError(Where() + ": " + reason);
}

void MemberCall::NotFound() const {
    const char* kind = m_kind == CallKind::Method        ? "a method"
                       : m_kind == CallKind::PropertyGet ? "a property get"
                                                         : "a property put";
    throw AutomationError("Member not found: " + std::string(m_object) + " has no member " +
                          std::to_string(m_dispid) + " called as " + kind + ".");
}

std::string MemberCall::Where() const {
    // Until Is has matched a member there is no name, hence the "?".
    return std::string(m_object) + "." + (m_member != nullptr ? m_member : "?");
}

}  // namespace targets
