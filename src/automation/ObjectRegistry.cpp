/*
 * Keeps a list of named factories and creates objects from it by ProgID or class id. The list is
 * searched in the order of registration, so the first of two entries with the same name wins.
 */
#include "automation/ObjectRegistry.h"

#include <algorithm>
#include <cctype>

namespace automation {

namespace {
// ProgIDs and class ids compare without regard to case, as the registry does.
bool SameName(const std::string& a, const std::string& b) {
    // The four-iterator form also compares lengths, so a prefix does not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}
}  // namespace

void ObjectRegistry::Register(const std::string& progId, const std::string& classId,
                              Factory factory) {
    m_entries.push_back(Entry{progId, classId, std::move(factory)});
}

const ObjectRegistry::Entry* ObjectRegistry::Find(const std::string& name) const {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        // An entry may lack one of its names; skipping empty ones keeps an empty search name from
        // matching it.
        return (!e.progId.empty() && SameName(e.progId, name)) ||
               (!e.classId.empty() && SameName(e.classId, name));
    });
    return it != m_entries.end() ? &*it : nullptr;
}

bool ObjectRegistry::Contains(const std::string& name) const {
    return Find(name) != nullptr;
}

DispatchRef ObjectRegistry::Create(const std::string& name) const {
    const Entry* entry = Find(name);
    // Calling an empty std::function would throw std::bad_function_call, which the handler below
    // does not catch.
    if (entry == nullptr || !entry->factory) {
        return nullptr;
    }
    try {
        return entry->factory();
    } catch (const AutomationError&) {
        return nullptr;
    }
}

}  // namespace automation
