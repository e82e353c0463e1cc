#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "automation/Dispatch.h"
#include "automation/Variant.h"

// The common part of the player wrappers: one owned reference to a model
// object and typed calls on it, each exactly one Invoke. A wrapper holding
// no object makes no call and yields the empty result (none, an empty text,
// 0, false).
class CWMPObject {
public:
    CWMPObject() = default;
    explicit CWMPObject(automation::DispatchRef dispatch) : m_pDispatch(std::move(dispatch)) {}

    void Attach(automation::DispatchRef dispatch) { m_pDispatch = std::move(dispatch); }
    void Release() { m_pDispatch.reset(); }
    bool IsNull() const { return m_pDispatch == nullptr; }
    const automation::DispatchRef& GetDispatch() const { return m_pDispatch; }

protected:
    automation::Variant Invoke(int dispid, automation::CallKind kind,
                               std::initializer_list<automation::Variant> args = {}) const;

    std::int32_t GetInt(int dispid) const;
    double GetReal(int dispid) const;
    std::string GetText(int dispid) const;
    automation::DispatchRef GetRef(int dispid) const;
    // A property get with one argument, read as a boolean.
    bool GetBool(int dispid, const automation::Variant& arg) const;
    void Put(int dispid, const automation::Variant& value) const;
    automation::Variant Call(int dispid,
                             std::initializer_list<automation::Variant> args = {}) const;

private:
    automation::DispatchRef m_pDispatch;
};
