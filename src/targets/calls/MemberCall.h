#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "automation/Dispatch.h"
#include "automation/Variant.h"

namespace targets {

// One call as an object receives it, matched against its members. Errors
// read the way an automation server words them, with the object and the
// member named.
class MemberCall {
public:
    // `object` names the object's type in errors; it must outlive the call.
    MemberCall(const char* object, int dispid, automation::CallKind kind,
               std::span<const automation::Variant> args)
        : m_object(object), m_dispid(dispid), m_kind(kind), m_args(args) {}

    // True when this is member `dispid` called as `kind`; it then must have
    // `argCount` arguments (a put counts its value) or it fails.
    bool Is(int dispid, automation::CallKind kind, const char* member, std::size_t argCount = 0);

    // An integer, a boolean, or a real within the integer's range.
    std::int32_t IntArg(std::size_t index) const;
    bool BoolArg(std::size_t index) const;  // a boolean or an integer
    const std::string& TextArg(std::size_t index) const;
    automation::DispatchRef ObjectArg(std::size_t index) const;  // may be null

    // "Shapes.Title: reason" as an AutomationError.
    [[noreturn]] void Fail(const std::string& reason) const;
    // No member of this object has this DISPID and kind.
    [[noreturn]] void NotFound() const;

private:
    [[noreturn]] void Mismatch(std::size_t index, const char* type) const;
    std::string Where() const;

    const char* m_object;
    int m_dispid;
    automation::CallKind m_kind;
    std::span<const automation::Variant> m_args;
    const char* m_member = nullptr;
};

}  // namespace targets
