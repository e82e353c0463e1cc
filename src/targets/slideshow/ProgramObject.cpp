/*
 * Takes each automation call through one fixed sequence: log it, check for quit, then let the
 * derived class answer.
 */
#include "targets/slideshow/ProgramObject.h"

#include "automation/AutomationError.h"

namespace slideshow {

automation::Variant ProgramObject::Invoke(int dispid, automation::CallKind kind,
                                          std::span<const automation::Variant> args) {
    // Logged before the quit check, so that calls arriving after Quit are recorded too.
    m_instance->Log().Record(m_type, dispid, kind);
    if (m_instance->HasQuit()) {
        throw automation::AutomationError(
            "The object invoked has disconnected from its clients: the slide show program has "
            "quit.");
    }
    MemberCall call(ObjectTypeName(m_type), dispid, kind, args);
    return Answer(call);
}

}  // namespace slideshow
