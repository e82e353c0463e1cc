/*
 * Checks the sink that turns the jukebox's event calls into window messages for the page. The
 * fixture opens the page and then makes a second sink on the same window handle, so the tests can
 * call Invoke directly while the page's own sink stays advised. Results are read from the
 * recording main window's loop, whose queue also holds what opening the page posted; a test that
 * counts messages has to empty it with DeliverPosted first.
 */
#include <gtest/gtest.h>

#include "automation/AutomationError.h"
#include "itunes/CITunesEvents.h"
#include "itunes/ITunesIds.h"
#include "itunes/ITunesPageFixture.h"
#include "pages/RemoteMessages.h"

using automation::CallKind;
using automation::Variant;

class EventSinkTest : public ITunesPageFixture {
protected:
    EventSinkTest() {
        Open();
        sink = std::make_unique<CITunesEvents>(page->GetHandle());
    }
    std::unique_ptr<CITunesEvents> sink;
};

TEST_F(EventSinkTest, EachMemberPostsOneRequestAndNothingElse) {
    const struct {
        const char* name;
        int dispid;
        std::size_t args;
        std::uint32_t message;
    } cases[] = {
        {"the database changed", itunes::kOnDatabaseChangedEvent, 2, WM_PLAYLISTSCHANGED},
        {"the jukebox quits", itunes::kOnQuittingEvent, 0, WM_JUKEBOXQUITTING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the queue of what opening the page or the previous case left, so that the count
        // of 1 below belongs to this call alone.
        owner.loop.DeliverPosted();
        // Default values are enough, as the case depends on how many arguments arrive and not on
        // what they hold.
        const std::vector<Variant> args(c.args);
        sink->Invoke(c.dispid, CallKind::Method, args);
        ASSERT_EQ(owner.loop.PostedCount(), 1u);
        EXPECT_EQ(owner.loop.Posted().front().second.message, c.message);
        EXPECT_EQ(owner.loop.Posted().front().second.wParam, 0u);
        EXPECT_EQ(owner.loop.Posted().front().second.lParam, 0);
    }
}

TEST_F(EventSinkTest, OtherMembersKindsAndArgumentCountsAreRefused) {
    // Each row departs from an accepted call in its member, kind or argument count. The database
    // event takes two arguments, so 0 and 3 lie on either side of it; the quitting event takes
    // none, so 2 is refused.
    struct Case {
        const char* name;
        int dispid;
        CallKind kind;
        std::size_t args;
    };
    const Case cases[] = {
        {"member 0", 0, CallKind::Method, 2},
        {"member 2", 2, CallKind::Method, 2},
        {"a property get", 1, CallKind::PropertyGet, 2},
        {"no argument", 1, CallKind::Method, 0},
        {"three arguments", 1, CallKind::Method, 3},
        {"quitting with arguments", 8, CallKind::Method, 2},
        {"quitting as a property get", 8, CallKind::PropertyGet, 0},
    };
    // Once is enough here, because a refused call posts nothing and the queue stays at 0 from case
    // to case.
    owner.loop.DeliverPosted();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Variant> args(c.args);
        EXPECT_THROW(sink->Invoke(c.dispid, c.kind, args), automation::AutomationError);
        EXPECT_EQ(owner.loop.PostedCount(), 0u);
    }
}

TEST_F(EventSinkTest, AnswersItsThreeInterfacesOnly) {
    EXPECT_TRUE(sink->QueryInterface(itunes::kDispatchInterfaceId));
    EXPECT_TRUE(sink->QueryInterface(itunes::kEventsInterfaceId));
    EXPECT_TRUE(sink->QueryInterface(itunes::kSinkInterfaceId));
    EXPECT_FALSE(sink->QueryInterface(itunes::kApplicationInterfaceId));
    EXPECT_FALSE(sink->QueryInterface("{B196B284-BAB4-101A-B69C-00AA00341D07}"));
}

TEST_F(EventSinkTest, APageThatIsGoneHearsNothing) {
    owner.loop.DeliverPosted();
    // The sink was given only the window's handle and outlives the page. The call after this must
    // neither throw, which would fail the test, nor leave a message in the queue.
    page.reset();
    const Variant args[2];
    sink->Invoke(itunes::kOnDatabaseChangedEvent, CallKind::Method, args);
    EXPECT_EQ(owner.loop.PostedCount(), 0u);
}

TEST_F(EventSinkTest, TheAdvisedSinkLivesWhileAdvised) {
    const auto jukebox = program.Running();
    // The one sink counted is the page's own, advised while it opened; the fixture's sink is never
    // advised and does not count.
    ASSERT_EQ(jukebox->Events().SinkCount(), 1u);
    // The page lets go of the jukebox only in its close; until then the
    // jukebox's connection point keeps the sink alive, whatever the page does.
    jukebox->Rescan();
    owner.loop.DeliverPosted();
    EXPECT_EQ(jukebox->Events().SinkCount(), 1u);
    page->CloseTarget();
    EXPECT_EQ(jukebox->Events().SinkCount(), 0u);
}
