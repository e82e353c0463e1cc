#pragma once

#include <memory>

#include "automation/Dispatch.h"
#include "targets/calls/MemberCall.h"
#include "targets/player/ObjectType.h"
#include "targets/player/PlayerInstance.h"

namespace player {

// What every object of the player does with a call before it answers: log
// it (where a test may have a failure waiting). Each object is counted
// while it lives, so a test sees any reference left behind.
class PlayerObject : public automation::Dispatch {
public:
    ~PlayerObject() override { m_instance->Log().Died(m_type); }
    PlayerObject(const PlayerObject&) = delete;
    PlayerObject& operator=(const PlayerObject&) = delete;

    automation::Variant Invoke(int dispid, automation::CallKind kind,
                               std::span<const automation::Variant> args) final;

protected:
    using MemberCall = targets::MemberCall;

    PlayerObject(ObjectType type, std::shared_ptr<PlayerInstance> instance)
        : m_type(type), m_instance(std::move(instance)) {
        m_instance->Log().Born(m_type);
    }

    // Answers the call or throws AutomationError (call.NotFound() for an
    // unknown DISPID or kind).
    virtual automation::Variant Answer(MemberCall& call) = 0;

    const std::shared_ptr<PlayerInstance>& Instance() const { return m_instance; }

private:
    ObjectType m_type;
    std::shared_ptr<PlayerInstance> m_instance;
};

}  // namespace player
