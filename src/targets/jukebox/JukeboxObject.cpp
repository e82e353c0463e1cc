/*
 * Every call on a handed-out object passes through here: it counts itself among the live objects
 * from constructor to destructor, and Enter decides whether a member may run.
 */
#include "targets/jukebox/JukeboxObject.h"

namespace jukebox {

JukeboxObject::JukeboxObject(std::shared_ptr<Jukebox> jukebox, std::shared_ptr<JukeboxProbe> probe)
    : m_jukebox(std::move(jukebox)), m_probe(std::move(probe)) {
    m_probe->Born();
}

JukeboxObject::~JukeboxObject() {
    m_probe->Died();
}

automation::CallStatus JukeboxObject::Enter(std::string_view member) const {
    // Goes first, so a call made after Quit is still counted and can still throw.
    m_probe->Enter(member);
    if (m_jukebox->HasQuit()) {
        return automation::CallStatus::Failed("The jukebox is not running.");
    }
    return m_probe->Status(member);
}

}  // namespace jukebox
