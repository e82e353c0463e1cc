#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "automation/Dispatch.h"
#include "automation/Variant.h"

// The common part of the PowerPoint wrappers: one owned dispatch reference
// and typed calls on it. Each wrapper operation is exactly one Invoke.
class CPPObject {
public:
    CPPObject() = default;
    explicit CPPObject(automation::DispatchRef dispatch) : m_pDispatch(std::move(dispatch)) {}

    // Releases the reference held so far and keeps the new one.
    void Attach(automation::DispatchRef dispatch) { m_pDispatch = std::move(dispatch); }
    void Release() { m_pDispatch.reset(); }
    bool IsNull() const { return m_pDispatch == nullptr; }
    explicit operator bool() const { return !IsNull(); }

protected:
    automation::Variant Invoke(int dispid, automation::CallKind kind,
                               std::initializer_list<automation::Variant> args = {}) const;

    std::int32_t GetInt(int dispid) const;
    std::string GetText(int dispid) const;
    automation::DispatchRef GetRef(int dispid) const;
    void Put(int dispid, const automation::Variant& value) const;
    automation::Variant Call(int dispid,
                             std::initializer_list<automation::Variant> args = {}) const;

private:
    automation::DispatchRef m_pDispatch;
};
