#pragma once

#include <memory>

#include "automation/Dispatch.h"
#include "targets/calls/MemberCall.h"
#include "targets/slideshow/ObjectType.h"
#include "targets/slideshow/SlideShowInstance.h"

namespace slideshow {

// What every object of the program does with a call before it answers:
// log it (where a test may have a failure waiting), and fail once the
// program has quit.
class ProgramObject : public automation::Dispatch {
public:
    automation::Variant Invoke(int dispid, automation::CallKind kind,
                               std::span<const automation::Variant> args) final;

protected:
    using MemberCall = targets::MemberCall;

    ProgramObject(ObjectType type, std::shared_ptr<SlideShowInstance> instance)
        : m_type(type), m_instance(std::move(instance)) {}

    // Answers the call or throws AutomationError (call.NotFound() for an
    // unknown DISPID or kind).
    virtual automation::Variant Answer(MemberCall& call) = 0;

    const std::shared_ptr<SlideShowInstance>& Instance() const { return m_instance; }

private:
    ObjectType m_type;
    std::shared_ptr<SlideShowInstance> m_instance;
};

}  // namespace slideshow
