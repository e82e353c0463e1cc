#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "automation/Dispatch.h"
#include "targets/slideshow/ObjectType.h"

namespace slideshow {

// One call as an object receives it, matched against its members. Errors
// read the way an automation server words them, with the object and the
// member named.
class MemberCall {
public:
    MemberCall(ObjectType object, int dispid, automation::CallKind kind,
               std::span<const automation::Variant> args)
        : m_object(object), m_dispid(dispid), m_kind(kind), m_args(args) {}

    // True when this is member `dispid` called as `kind`; it then must have
    // `argCount` arguments (a put counts its value) or it fails.
    bool Is(int dispid, automation::CallKind kind, const char* member, std::size_t argCount = 0);

    std::int32_t IntArg(std::size_t index) const;  // an integer or a boolean
    const std::string& TextArg(std::size_t index) const;

    // "Shapes.Title: reason" as an AutomationError.
    [[noreturn]] void Fail(const std::string& reason) const;
    // No member of this object has this DISPID and kind.
    [[noreturn]] void NotFound() const;

private:
    std::string Where() const;

    ObjectType m_object;
    int m_dispid;
    automation::CallKind m_kind;
    std::span<const automation::Variant> m_args;
    const char* m_member = nullptr;
};

}  // namespace slideshow
