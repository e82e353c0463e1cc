#pragma once

#include <functional>
#include <string>
#include <vector>

#include "automation/Dispatch.h"

namespace automation {

// What can be created by ProgID or class id: filled at start-up with what
// the outside applications of this platform provide.
class ObjectRegistry {
public:
    // A factory may throw AutomationError or return null: it refuses.
    using Factory = std::function<DispatchRef()>;

    void Register(const std::string& progId, const std::string& classId, Factory factory);
    bool Contains(const std::string& progIdOrClassId) const;

    // The new object, or null when nothing is registered under the name or
    // the factory refuses (the application is missing).
    DispatchRef Create(const std::string& progIdOrClassId) const;

private:
    struct Entry {
        std::string progId;
        std::string classId;
        Factory factory;
    };
    const Entry* Find(const std::string& name) const;

    std::vector<Entry> m_entries;
};

}  // namespace automation
