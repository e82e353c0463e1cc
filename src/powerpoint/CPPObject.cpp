#include "powerpoint/CPPObject.h"

#include "automation/AutomationError.h"

using automation::CallKind;
using automation::Variant;

Variant CPPObject::Invoke(int dispid, CallKind kind, std::initializer_list<Variant> args) const {
    // A null reference reaching here is a wrapper used after a failed or
    // empty result; it fails like a call to an object that is gone.
    if (m_pDispatch == nullptr) {
        throw automation::AutomationError("Object variable not set");
    }
    return m_pDispatch->Invoke(dispid, kind, std::span<const Variant>(args.begin(), args.size()));
}

std::int32_t CPPObject::GetInt(int dispid) const {
    return Invoke(dispid, CallKind::PropertyGet).AsInt();
}

std::string CPPObject::GetText(int dispid) const {
    return Invoke(dispid, CallKind::PropertyGet).AsText();
}

automation::DispatchRef CPPObject::GetRef(int dispid) const {
    return Invoke(dispid, CallKind::PropertyGet).AsDispatch();
}

void CPPObject::Put(int dispid, const Variant& value) const {
    Invoke(dispid, CallKind::PropertyPut, {value});
}

Variant CPPObject::Call(int dispid, std::initializer_list<Variant> args) const {
    return Invoke(dispid, CallKind::Method, args);
}
