/*
 * Exercises event delivery through a connection point, including sinks that connect and disconnect
 * during an event, and the check of a call status. Recording sinks append a line per event to one
 * shared list, so a single comparison covers who heard what and in which order.
 */
#include "automation/ConnectionPoint.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "automation/CallStatus.h"

namespace {

using automation::AutomationError;
using automation::CallKind;
using automation::ConnectionPoint;
using automation::Variant;

// A sink that writes down each event it hears and may act while handling it.
class RecordingSink : public automation::Dispatch {
public:
    RecordingSink(std::string name, std::vector<std::string>& heard)
        : m_name(std::move(name)), m_heard(heard) {}
    Variant Invoke(int dispid, CallKind kind, std::span<const Variant> args) override {
        std::string line = m_name + ":" + std::to_string(dispid);
        // An event fired with another call kind changes the recorded text and so fails the list
        // comparisons.
        line += kind == CallKind::Method ? "" : "(not a method)";
        for (const Variant& arg : args) {
            line += " " + std::to_string(arg.AsInt());
        }
        m_heard.push_back(line);
        // The event is recorded before the hook runs, so the list keeps delivery order even when
        // the hook alters the connections.
        if (during) {
            during();
        }
        return {};
    }
    std::function<void()> during;

private:
    std::string m_name;
    // Held by reference: the list must outlive the sinks, so the tests declare it before creating
    // them.
    std::vector<std::string>& m_heard;
};

TEST(ConnectionPointTest, FiresToEachSinkUntilUnadvised) {
    ConnectionPoint point;
    std::vector<std::string> heard;
    const auto a = point.Advise(std::make_shared<RecordingSink>("a", heard));
    const auto b = point.Advise(std::make_shared<RecordingSink>("b", heard));
    EXPECT_NE(a, b);

    const Variant args[] = {Variant(7), Variant(8)};
    point.Fire(3, args);
    point.Unadvise(a);
    point.Fire(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:3 7 8", "b:3 7 8", "b:4"}));
    EXPECT_EQ(point.SinkCount(), 1u);

    // A cookie works once: the second Unadvise with it throws, as does advising a null sink.
    EXPECT_THROW(point.Unadvise(a), AutomationError);
    EXPECT_THROW(point.Advise(nullptr), AutomationError);
}

TEST(ConnectionPointTest, SinksMayChangeTheConnectionsWhileAnEventRuns) {
    ConnectionPoint point;
    std::vector<std::string> heard;
    auto first = std::make_shared<RecordingSink>("first", heard);
    auto second = std::make_shared<RecordingSink>("second", heard);
    const auto firstCookie = point.Advise(first);
    const auto secondCookie = point.Advise(second);
    // The first sink leaves, takes the second with it and brings a third.
    first->during = [&] {
        point.Unadvise(firstCookie);
        point.Unadvise(secondCookie);
        point.Advise(std::make_shared<RecordingSink>("third", heard));
    };
    first.reset();  // the point's reference keeps it alive through its call
    second.reset();
    // During event 1 the second sink is removed before its turn and the third arrives too late, so
    // only "first:1" is recorded; event 2 then reaches the third alone.
    point.Fire(1);
    point.Fire(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first:1", "third:2"}));
}

TEST(ConnectionPointTest, StatusOfAnInterfaceSlotCall) {
    EXPECT_NO_THROW(automation::CallStatus::Ok().Check());
    try {
        automation::CallStatus::Failed("The track was deleted.").Check();
        FAIL() << "no error";
    } catch (const AutomationError& e) {
        EXPECT_STREQ(e.Description(), "The track was deleted.");
    }
}

}  // namespace
