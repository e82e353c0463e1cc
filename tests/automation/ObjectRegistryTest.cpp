/*
 * Checks how a registry turns a ProgID or class id into an object, and that failures come back as
 * null. The tests share one set of registrations, whose creators succeed, throw or return null;
 * the number an object answers with tells which creator made it.
 */
#include "automation/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using automation::AutomationError;
using automation::DispatchRef;
using automation::ObjectRegistry;
using automation::Variant;

class Answer : public automation::Dispatch {
public:
    explicit Answer(int value) : m_value(value) {}
    Variant Invoke(int, automation::CallKind, std::span<const Variant>) override {
        return Variant(m_value);
    }

private:
    std::int32_t m_value;
};

ObjectRegistry MakeRegistry() {
    ObjectRegistry registry;
    registry.Register("Demo.Application", "{11111111-2222-3333-4444-555555555555}",
                      [] { return std::make_shared<Answer>(1); });
    // The return type is spelled out because a lambda that only throws would otherwise be deduced
    // to return void.
    registry.Register("Refusing.Throws", "",
                      []() -> DispatchRef { throw AutomationError("Server execution failed"); });
    registry.Register("Refusing.Null", "", [] { return DispatchRef(); });
    // Registered without a ProgID, and two others have no class id, yet looking up an empty name
    // must still find nothing.
    registry.Register("", "{AAAAAAAA-0000-0000-0000-000000000000}",
                      [] { return std::make_shared<Answer>(2); });
    return registry;
}

TEST(ObjectRegistryTest, CreatesByProgIdOrClassIdOrFails) {
    const ObjectRegistry registry = MakeRegistry();
    struct Case {
        const char* name;
        bool created;
        int answer;
    };
    const std::vector<Case> cases = {
        {"Demo.Application", true, 1},
        {"demo.APPLICATION", true, 1},
        {"{11111111-2222-3333-4444-555555555555}", true, 1},
        {"{aaaaaaaa-0000-0000-0000-000000000000}", true, 2},
        {"Missing.Application", false, 0},
        {"", false, 0},
        {"Demo", false, 0},
        {"Refusing.Throws", false, 0},
        {"Refusing.Null", false, 0},
    };
    for (const Case& c : cases) {
        // A creator that throws must yield null here too; an escaping exception would fail the
        // test.
        DispatchRef object = registry.Create(c.name);
        ASSERT_EQ(object != nullptr, c.created) << c.name;
        if (object) {
            EXPECT_EQ(object->Invoke(0, automation::CallKind::PropertyGet, {}).AsInt(), c.answer)
                << c.name;
        }
    }
    // Contains reports the registration alone, even where the creator gives no object.
    EXPECT_TRUE(registry.Contains("Refusing.Null"));
    EXPECT_FALSE(registry.Contains("Missing.Application"));
}

TEST(ObjectRegistryTest, EachCreationIsANewObject) {
    const ObjectRegistry registry = MakeRegistry();
    // Both temporaries live until the comparison is done, so equal addresses could not come from
    // reused memory.
    EXPECT_NE(registry.Create("Demo.Application"), registry.Create("Demo.Application"));
}

}  // namespace
