#pragma once

#include <span>

#include "automation/Variant.h"

namespace automation {

enum class CallKind { Method, PropertyGet, PropertyPut };

// "method", "get" or "put", for call logs and error texts.
constexpr const char* CallKindName(CallKind kind) {
    switch (kind) {
        case CallKind::Method:
            return "method";
        case CallKind::PropertyGet:
            return "get";
        case CallKind::PropertyPut:
            return "put";
    }
    return "?";
}

// A late-bound application object: members are called by DISPID, never by
// name. A failed call throws AutomationError with the application's text.
class Dispatch {
public:
    virtual ~Dispatch() = default;
    // For PropertyPut the value to set is the last argument.
    virtual Variant Invoke(int dispid, CallKind kind, std::span<const Variant> args) = 0;
};

}  // namespace automation
