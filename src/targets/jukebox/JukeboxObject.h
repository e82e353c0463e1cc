#pragma once

#include <memory>
#include <string_view>

#include "automation/CallStatus.h"
#include "targets/jukebox/Jukebox.h"
#include "targets/jukebox/JukeboxProbe.h"

namespace jukebox {

// What every object the jukebox hands out shares: the running jukebox, the
// side door, and its place in the count of live objects.
class JukeboxObject {
public:
    JukeboxObject(std::shared_ptr<Jukebox> jukebox, std::shared_ptr<JukeboxProbe> probe);
    ~JukeboxObject();
    JukeboxObject(const JukeboxObject&) = delete;
    JukeboxObject& operator=(const JukeboxObject&) = delete;

protected:
    // Counts the call, throws an injected failure, and tells whether the
    // call may go on: a failed status once the jukebox has quit, or when
    // the test asked for one.
    automation::CallStatus Enter(std::string_view member) const;

    const std::shared_ptr<Jukebox>& Box() const { return m_jukebox; }
    const std::shared_ptr<JukeboxProbe>& Probe() const { return m_probe; }

private:
    std::shared_ptr<Jukebox> m_jukebox;
    std::shared_ptr<JukeboxProbe> m_probe;
};

}  // namespace jukebox
