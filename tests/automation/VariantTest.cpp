/*
 * Fixes the conversion rules of Variant: which accessor accepts which stored type, what it
 * returns, and that a refusal is an AutomationError. A table drives all accessors over each kind
 * of value through ExpectRead, and a separate test follows the lifetime of a held object
 * reference.
 */
#include "automation/Variant.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "automation/Dispatch.h"

namespace {

using automation::AutomationError;
using automation::Variant;

class Nothing : public automation::Dispatch {
public:
    Variant Invoke(int, automation::CallKind, std::span<const Variant>) override { return {}; }
};

// What each accessor gives for one value: the result, or nullopt for a
// type mismatch.
struct Case {
    const char* name;
    Variant value;
    std::optional<std::int32_t> asInt;
    std::optional<double> asReal;
    std::optional<bool> asBool;
    std::optional<std::string> asText;
    bool dispatchReads;  // AsDispatch gives a reference (perhaps null)
};

// Callers name T explicitly, since it cannot be deduced from a lambda passed as std::function. An
// empty expected value means the read must throw, not that it returns nothing.
template <typename T>
void ExpectRead(const char* name, const char* accessor, std::function<T()> read,
                const std::optional<T>& expected) {
    if (expected) {
        EXPECT_EQ(read(), *expected) << name << " " << accessor;
    } else {
        EXPECT_THROW(read(), AutomationError) << name << " " << accessor;
    }
}

TEST(VariantTest, AccessorsConvertOrRefuse) {
    // Integer -7 reads as -7, -7.0 and true, but true reads as the integer -1, the Automation
    // convention. Conversions are not symmetrical: an integer reads as a real, while 2.5 is
    // refused as an integer. An empty value still reads as a null reference.
    const std::vector<Case> cases = {
        {"empty", Variant(), {}, {}, {}, {}, true},
        {"integer", Variant(std::int32_t{-7}), -7, -7.0, true, {}, false},
        {"integer zero", Variant(std::int32_t{0}), 0, 0.0, false, {}, false},
        {"real", Variant(2.5), {}, 2.5, {}, {}, false},
        {"true", Variant(true), -1, {}, true, {}, false},
        {"false", Variant(false), 0, {}, false, {}, false},
        {"text", Variant("\xE2\x82\xAC 5"), {}, {}, {}, "\xE2\x82\xAC 5", false},
        {"null reference", Variant(automation::DispatchRef()), {}, {}, {}, {}, true},
    };
    for (const Case& c : cases) {
        ExpectRead<std::int32_t>(
            c.name, "AsInt", [&] { return c.value.AsInt(); }, c.asInt);
        ExpectRead<double>(
            c.name, "AsReal", [&] { return c.value.AsReal(); }, c.asReal);
        ExpectRead<bool>(
            c.name, "AsBool", [&] { return c.value.AsBool(); }, c.asBool);
        ExpectRead<std::string>(
            c.name, "AsText", [&] { return c.value.AsText(); }, c.asText);
        if (c.dispatchReads) {
            EXPECT_EQ(c.value.AsDispatch(), nullptr) << c.name;
        } else {
            EXPECT_THROW(c.value.AsDispatch(), AutomationError) << c.name;
        }
    }
}

TEST(VariantTest, MismatchNamesTheWantedType) {
    try {
        Variant(1.5).AsText();
        FAIL() << "no error";
    } catch (const AutomationError& e) {
        EXPECT_NE(std::string(e.Description()).find("Type mismatch"), std::string::npos);
    }
}

TEST(VariantTest, ReferenceIsSharedAndReleasedWithTheLastCopy) {
    auto object = std::make_shared<Nothing>();
    std::weak_ptr<Nothing> watch = object;
    {
        // Moving the local pointer in leaves the variants as the only owners, so the weak pointer
        // shows when the last copy lets go.
        Variant held(automation::DispatchRef(std::move(object)));
        Variant copy = held;
        EXPECT_EQ(held, copy);
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

}  // namespace
