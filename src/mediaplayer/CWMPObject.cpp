/*
 * Turns typed reads, writes and method calls into a single Invoke on the held object. The readers,
 * Put and Call differ only in the call kind and in how they convert the result.
 */
#include "mediaplayer/CWMPObject.h"

using automation::CallKind;
using automation::Variant;

Variant CWMPObject::Invoke(int dispid, CallKind kind, std::initializer_list<Variant> args) const {
    if (m_pDispatch == nullptr) {
        return Variant();
    }
    // The span only borrows the caller's argument list, which lives until this call returns.
    return m_pDispatch->Invoke(dispid, kind, std::span<const Variant>(args.begin(), args.size()));
}

// Each reader gives the empty result for no object before looking at a type,
// since an empty value is no integer, text or boolean.

std::int32_t CWMPObject::GetInt(int dispid) const {
    return IsNull() ? 0 : Invoke(dispid, CallKind::PropertyGet).AsInt();
}

double CWMPObject::GetReal(int dispid) const {
    return IsNull() ? 0.0 : Invoke(dispid, CallKind::PropertyGet).AsReal();
}

std::string CWMPObject::GetText(int dispid) const {
    return IsNull() ? std::string() : Invoke(dispid, CallKind::PropertyGet).AsText();
}

automation::DispatchRef CWMPObject::GetRef(int dispid) const {
    // Needs no null test, unlike the readers above: an empty value converts to no object.
    return Invoke(dispid, CallKind::PropertyGet).AsDispatch();
}

bool CWMPObject::GetBool(int dispid, const Variant& arg) const {
    // The null test comes first and stops the evaluation, so AsBool never meets the empty value.
    return !IsNull() && Invoke(dispid, CallKind::PropertyGet, {arg}).AsBool();
}

void CWMPObject::Put(int dispid, const Variant& value) const {
    Invoke(dispid, CallKind::PropertyPut, {value});
}

Variant CWMPObject::Call(int dispid, std::initializer_list<Variant> args) const {
    return Invoke(dispid, CallKind::Method, args);
}
