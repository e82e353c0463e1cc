/*
 * Logs each call before handing it to the subclass's Answer, so a call that fails there is still
 * recorded.
 */
#include "targets/player/PlayerObject.h"

namespace player {

automation::Variant PlayerObject::Invoke(int dispid, automation::CallKind kind,
                                         std::span<const automation::Variant> args) {
    m_instance->Log().Record(m_type, dispid, kind);
    MemberCall call(ObjectTypeName(m_type), dispid, kind, args);
    return Answer(call);
}

}  // namespace player
