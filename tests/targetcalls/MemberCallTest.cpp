/*
 * Checks how a MemberCall matches one automation call, reads its arguments and words the errors it
 * throws. A call is built from the object's name, a member id, the kind of call and the arguments.
 * Is() then compares it with one member and supplies that member's name, which the error texts
 * need, so it comes before IntArg(), BoolArg(), ObjectArg() and Fail(). FailureOf() turns a thrown
 * error into its description, and the tests compare that with the whole expected text.
 */
#include "targets/calls/MemberCall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "automation/AutomationError.h"

namespace {

using automation::AutomationError;
using automation::CallKind;
using automation::Variant;
using targets::MemberCall;

// The description of the error `action` throws, or nothing.
std::optional<std::string> FailureOf(const std::function<void()>& action) {
    // An exception of another type is not caught here; it leaves the helper and fails the running
    // test.
    try {
        action();
    } catch (const AutomationError& error) {
        return std::string(error.Description());
    }
    return std::nullopt;
}

// An argument as the member reads it: what a page may pass for an integer.
TEST(MemberCallTest, AnIntegerArgumentTakesWhatConvertsWithoutLoss) {
    struct Case {
        const char* name;
        Variant arg;
        std::optional<std::int32_t> value;  // nothing: a type mismatch
    };
    // A double holds every 32-bit integer exactly, so the rows can stand right at the limits:
    // 2147483647.0 is taken and 2147483648.0, one more, is refused. The smallest value is written
    // as a subtraction because the digits 2147483648 do not fit a 32-bit int before the minus sign
    // is applied.
    const std::vector<Case> cases = {
        {"integer", Variant(std::int32_t{-7}), -7},
        {"true, as automation writes it", Variant(true), -1},
        {"false", Variant(false), 0},
        {"whole real", Variant(50.0), 50},
        {"largest real", Variant(2147483647.0), 2147483647},
        {"smallest real", Variant(-2147483648.0), -2147483647 - 1},
        {"real past the largest", Variant(2147483648.0), std::nullopt},
        {"real past the smallest", Variant(-2147483649.0), std::nullopt},
        {"not a number", Variant(std::nan("")), std::nullopt},
        {"infinity", Variant(HUGE_VAL), std::nullopt},
        {"text", Variant("3"), std::nullopt},
        {"empty", Variant(), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::vector<Variant> args = {c.arg};
        MemberCall call("Settings", 107, CallKind::PropertyPut, args);
        // The last argument is the number of arguments the member takes. A property put passes the
        // new value as an argument, hence 1.
        ASSERT_TRUE(call.Is(107, CallKind::PropertyPut, "volume", 1)) << c.name;
        std::int32_t value = 0;
        // Arguments are counted from 0 in code and from 1 in the error text: a failing IntArg(0)
        // speaks of argument 1.
        const auto failure = FailureOf([&] { value = call.IntArg(0); });
        if (c.value) {
            EXPECT_EQ(failure, std::nullopt) << c.name;
            EXPECT_EQ(value, *c.value) << c.name;
        } else {
            EXPECT_EQ(failure, "Type mismatch: argument 1 of Settings.volume must be an integer.")
                << c.name;
        }
    }
}

TEST(MemberCallTest, ErrorsNameTheObjectTheMemberAndTheCall) {
    // One text argument serves several rows: it is one too many for a property get, and of the
    // wrong type for a boolean or an object.
    const std::vector<Variant> one = {Variant("Next")};
    struct Case {
        const char* name;
        std::function<void()> action;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"too many arguments",
         [&] {
             // Id and kind match here, so the count decides: one argument where 0 are allowed
             // makes Is() throw instead of returning false.
             MemberCall("Controls", 62, CallKind::PropertyGet, one)
                 .Is(62, CallKind::PropertyGet, "isAvailable", 0);
         },
         "Invalid number of parameters: Controls.isAvailable takes 0, not 1."},
        {"a text read as a boolean",
         [&] {
             MemberCall call("Settings", 101, CallKind::PropertyPut, one);
             call.Is(101, CallKind::PropertyPut, "autoStart", 1);
             call.BoolArg(0);
         },
         "Type mismatch: argument 1 of Settings.autoStart must be a boolean."},
        {"a text read as an object",
         [&] {
             MemberCall call("Player", 13, CallKind::PropertyPut, one);
             call.Is(13, CallKind::PropertyPut, "currentPlaylist", 1);
             call.ObjectArg(0);
         },
         "Type mismatch: argument 1 of Player.currentPlaylist must be an object."},
        {"a failure of the member",
         [&] {
             MemberCall call("Shapes", 2, CallKind::PropertyGet, {});
             call.Is(2, CallKind::PropertyGet, "Title");
             call.Fail("there is no title.");
         },
         "Shapes.Title: there is no title."},
        {"no such member",
         [&] { MemberCall("SlideShowView", 9999, CallKind::PropertyPut, one).NotFound(); },
         "Member not found: SlideShowView has no member 9999 called as a property put."},
        {"a member called as another kind",
         [&] {
             MemberCall call("Player", 10, CallKind::Method, {});
             // The id matches but the kind does not, and Is() answers false without throwing, so a
             // caller can go on to compare other members. NotFound() then reports the id, as no
             // member's name was matched.
             if (!call.Is(10, CallKind::PropertyGet, "playState")) {
                 call.NotFound();
             }
         },
         "Member not found: Player has no member 10 called as a method."},
    };
    for (const Case& c : cases) {
        // An action that throws nothing yields an empty optional, which equals no text, so a
        // missing error fails the row too.
        EXPECT_EQ(FailureOf(c.action), c.expected) << c.name;
    }
}

TEST(MemberCallTest, AnEmptyObjectArgumentIsNoObject) {
    const std::vector<Variant> args = {Variant()};
    MemberCall call("Player", 13, CallKind::PropertyPut, args);
    ASSERT_TRUE(call.Is(13, CallKind::PropertyPut, "currentPlaylist", 1));
    // An empty value is a type mismatch for IntArg() but a valid null for ObjectArg(); a text is
    // refused by both.
    EXPECT_EQ(call.ObjectArg(0), nullptr);
}

}  // namespace
