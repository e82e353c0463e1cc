// The player wrappers: each operation is one call by its DISPID, kind and
// argument; a wrapper holding nothing, and a player without a control, make
// no call, give the empty result and never throw.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/ObjectRegistry.h"
#include "mediaplayer/CWMPPlayer4.h"
#include "ui/Dialog.h"
#include "ui/FrameWindow.h"
#include "ui/ManualEventLoop.h"
#include "ui/RecordingHost.h"

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

namespace {

// An object that answers every call with one value and records the calls.
class AnsweringObject : public automation::Dispatch {
public:
    // One call as it arrived, compared field by field with the table's row.
    struct Call {
        int dispid;
        CallKind kind;
        // Copied out of the span, which refers to the caller's storage and may not outlive the
        // call.
        std::vector<Variant> args;
    };
    explicit AnsweringObject(Variant answer) : m_answer(std::move(answer)) {}

    // Neither the DISPID nor the kind affects the answer. A wrapper that asks for the wrong member
    // therefore still gets its value, and the mistake shows in the recorded call only.
    Variant Invoke(int dispid, CallKind kind, std::span<const Variant> args) override {
        calls.push_back({dispid, kind, {args.begin(), args.end()}});
        return m_answer;
    }

    std::vector<Call> calls;

private:
    Variant m_answer;
};

// The result of an operation as text, so that one table holds them all.
std::string Shown(const Variant& value) {
    // Tested first, because the last line takes whatever is left for an integer.
    if (value.IsEmpty()) {
        return "none";
    }
    if (value.IsDispatch()) {
        // A null object reads "none" just like an empty value, so an empty wrapper and an
        // operation without a result share one expected text.
        return value.AsDispatch() ? "object" : "none";
    }
    if (value.IsText()) {
        // The quotes keep an empty text, shown as "", apart from no value at all.
        return "\"" + value.AsText() + "\"";
    }
    if (value.IsBool()) {
        return value.AsBool() ? "true" : "false";
    }
    if (value.IsReal()) {
        // std::to_string writes six decimals, so 4.0 becomes "4.000000". The rate's row builds its
        // expected zero the same way.
        return std::to_string(value.AsReal());
    }
    return std::to_string(value.AsInt());
}

// Takes the object out of a wrapper so that operations returning wrappers fit the table; a wrapper
// holding nothing gives a null object.
Variant Obj(const CWMPObject& wrapper) {
    return Variant(wrapper.GetDispatch());
}

// One row for one wrapper operation. The first test uses the DISPID, kind, arguments and answer;
// the second uses the empty text alone. Both go through the same run function, so a new operation
// needs just a new row to be covered by both.
struct Operation {
    const char* name;
    int dispid;
    CallKind kind;
    std::vector<Variant> args;
    // Must be of the type the wrapper expects, since the first test requires it to come back
    // unchanged.
    Variant answer;     // what the object answers
    // In the form Shown gives: "0" for a count, "false" for a question, two quotes for a text,
    // "none" for an object or no result.
    std::string empty;  // the result with no object
    // Runs the operation on a wrapper of that object; its result as a Variant.
    std::function<Variant(const DispatchRef&)> run;
};

// Used for the wrappers that can be constructed from an object; the player is filled through
// HeldPlayer instead.
template <class W>
W Wrap(const DispatchRef& object) {
    return W(object);
}

// Operations of the player itself run on a player holding the object.
class HeldPlayer : public CWMPPlayer4 {
public:
    // Attaches the object directly, without Create, so these rows need no window, registry or
    // control.
    explicit HeldPlayer(const DispatchRef& object) { Attach(object); }
};

// Serves as the answer of operations that return an object and as the playlist argument. It is
// never the object under test, so the calls it would record are not looked at.
const DispatchRef kSomeObject = std::make_shared<AnsweringObject>(Variant());

// Builds the table afresh for each test that asks for it.
std::vector<Operation> Operations() {
    using V = Variant;
    // A row reads from name to run. For "settings.volume put", SetVolume(103) must arrive as
    // DISPID 107, a put, with the single argument 103; the empty answer shows as "none", and so
    // does the result when no object is held.
    return {
        {"player.controls",
         4,
         CallKind::PropertyGet,
         {},
         V(kSomeObject),
         "none",
         [](const DispatchRef& o) { return Obj(HeldPlayer(o).GetControls()); }},
        {"player.settings",
         5,
         CallKind::PropertyGet,
         {},
         V(kSomeObject),
         "none",
         [](const DispatchRef& o) { return Obj(HeldPlayer(o).GetSettings()); }},
        {"player.currentMedia",
         6,
         CallKind::PropertyGet,
         {},
         V(kSomeObject),
         "none",
         [](const DispatchRef& o) { return Obj(HeldPlayer(o).GetCurrentMedia()); }},
        {"player.playlistCollection",
         9,
         CallKind::PropertyGet,
         {},
         V(kSomeObject),
         "none",
         [](const DispatchRef& o) { return Obj(HeldPlayer(o).GetPlaylistCollection()); }},
        {"player.playState",
         10,
         CallKind::PropertyGet,
         {},
         V(3),
         "0",
         [](const DispatchRef& o) { return V(HeldPlayer(o).GetPlayState()); }},
        {"player.currentPlaylist get",
         13,
         CallKind::PropertyGet,
         {},
         V(kSomeObject),
         "none",
         [](const DispatchRef& o) { return Obj(HeldPlayer(o).GetCurrentPlaylist()); }},
        {"player.currentPlaylist put",
         13,
         CallKind::PropertyPut,
         {V(kSomeObject)},
         V(),
         "none",
         [](const DispatchRef& o) {
             // The setter returns nothing, so an empty value stands in for its result. The put and
             // method rows without a result below do the same.
             HeldPlayer(o).SetCurrentPlaylist(CWMPPlaylist(kSomeObject));
             return V();
         }},
        {"player.cdromCollection",
         14,
         CallKind::PropertyGet,
         {},
         V(kSomeObject),
         "none",
         [](const DispatchRef& o) { return Obj(HeldPlayer(o).GetCdromCollection()); }},
        {"player.fullScreen",
         21,
         CallKind::PropertyPut,
         {V(true)},
         V(),
         "none",
         [](const DispatchRef& o) {
             // The flag must arrive as a Boolean, as the argument is compared with V(true).
             HeldPlayer(o).SetFullScreen(true);
             return V();
         }},
        {"controls.play",
         51,
         CallKind::Method,
         {},
         V(),
         "none",
         [](const DispatchRef& o) {
             // Play has no argument, so the recorded list must be empty; the same holds for the
             // other transport commands.
             Wrap<CWMPControls>(o).Play();
             return V();
         }},
        {"controls.stop",
         52,
         CallKind::Method,
         {},
         V(),
         "none",
         [](const DispatchRef& o) {
             Wrap<CWMPControls>(o).Stop();
             return V();
         }},
        {"controls.pause",
         53,
         CallKind::Method,
         {},
         V(),
         "none",
         [](const DispatchRef& o) {
             Wrap<CWMPControls>(o).Pause();
             return V();
         }},
        {"controls.fastForward",
         54,
         CallKind::Method,
         {},
         V(),
         "none",
         [](const DispatchRef& o) {
             Wrap<CWMPControls>(o).FastForward();
             return V();
         }},
        {"controls.fastReverse",
         55,
         CallKind::Method,
         {},
         V(),
         "none",
         [](const DispatchRef& o) {
             Wrap<CWMPControls>(o).FastReverse();
             return V();
         }},
        {"controls.next",
         58,
         CallKind::Method,
         {},
         V(),
         "none",
         [](const DispatchRef& o) {
             Wrap<CWMPControls>(o).Next();
             return V();
         }},
        {"controls.previous",
         59,
         CallKind::Method,
         {},
         V(),
         "none",
         [](const DispatchRef& o) {
             Wrap<CWMPControls>(o).Previous();
             return V();
         }},
        {"controls.isAvailable",
         62,
         CallKind::PropertyGet,
         {V("fastForward")},
         V(true),
         "false",
         [](const DispatchRef& o) { return V(Wrap<CWMPControls>(o).IsAvailable("fastForward")); }},
        {"settings.autoStart",
         101,
         CallKind::PropertyPut,
         {V(false)},
         V(),
         "none",
         [](const DispatchRef& o) {
             // Passes false, the value that switches automatic start off, and the recorded
             // argument must carry it rather than be left out.
             Wrap<CWMPSettings>(o).SetAutoStart(false);
             return V();
         }},
        {"settings.rate",
         106,
         CallKind::PropertyGet,
         {},
         V(4.0),
         std::to_string(0.0),
         [](const DispatchRef& o) { return V(Wrap<CWMPSettings>(o).GetRate()); }},
        {"settings.volume get",
         107,
         CallKind::PropertyGet,
         {},
         V(98),
         "0",
         [](const DispatchRef& o) { return V(Wrap<CWMPSettings>(o).GetVolume()); }},
        {"settings.volume put",
         107,
         CallKind::PropertyPut,
         {V(103)},
         V(),
         "none",
         [](const DispatchRef& o) {
             // Above 100 on purpose: the wrapper hands the number on as given and does not limit
             // it.
             Wrap<CWMPSettings>(o).SetVolume(103);
             return V();
         }},
        {"settings.isAvailable",
         113,
         CallKind::PropertyGet,
         {V("Volume")},
         V(true),
         "false",
         [](const DispatchRef& o) { return V(Wrap<CWMPSettings>(o).IsAvailable("Volume")); }},
        {"media.getItemInfo",
         761,
         CallKind::Method,
         {V("Author")},
         V("Ann"),
         "\"\"",
         [](const DispatchRef& o) { return V(Wrap<CWMPMedia>(o).GetItemInfo("Author")); }},
        {"media.name",
         764,
         CallKind::PropertyGet,
         {},
         V("Song"),
         "\"\"",
         [](const DispatchRef& o) { return V(Wrap<CWMPMedia>(o).GetName()); }},
        {"playlist.count",
         201,
         CallKind::PropertyGet,
         {},
         V(2),
         "0",
         [](const DispatchRef& o) { return V(Wrap<CWMPPlaylist>(o).GetCount()); }},
        {"playlist.name",
         202,
         CallKind::PropertyGet,
         {},
         V("Mix"),
         "\"\"",
         [](const DispatchRef& o) { return V(Wrap<CWMPPlaylist>(o).GetName()); }},
        {"playlistCollection.getAll",
         553,
         CallKind::Method,
         {},
         V(kSomeObject),
         "none",
         [](const DispatchRef& o) { return Obj(Wrap<CWMPPlaylistCollection>(o).GetAll()); }},
        {"playlistCollection.getByName",
         554,
         CallKind::Method,
         {V("Mix")},
         V(kSomeObject),
         "none",
         [](const DispatchRef& o) {
             // The name is passed on as text, and the collection returned the same stand-alone
             // object for it as for getAll.
             return Obj(Wrap<CWMPPlaylistCollection>(o).GetByName("Mix"));
         }},
        {"playlistArray.count",
         501,
         CallKind::PropertyGet,
         {},
         V(2),
         "0",
         [](const DispatchRef& o) { return V(Wrap<CWMPPlaylistArray>(o).GetCount()); }},
        {"playlistArray.item",
         502,
         CallKind::Method,
         {V(1)},
         V(kSomeObject),
         "none",
         [](const DispatchRef& o) { return Obj(Wrap<CWMPPlaylistArray>(o).Item(1)); }},
        {"cdromCollection.count",
         301,
         CallKind::PropertyGet,
         {},
         V(1),
         "0",
         [](const DispatchRef& o) { return V(Wrap<CWMPCdromCollection>(o).GetCount()); }},
        {"cdromCollection.item",
         302,
         CallKind::Method,
         {V(0)},
         V(kSomeObject),
         "none",
         [](const DispatchRef& o) { return Obj(Wrap<CWMPCdromCollection>(o).Item(0)); }},
        {"cdrom.playlist",
         252,
         CallKind::PropertyGet,
         {},
         V(kSomeObject),
         "none",
         [](const DispatchRef& o) { return Obj(Wrap<CWMPCdrom>(o).GetPlaylist()); }},
    };
}

// Drives each wrapper with an object that answers, and checks both directions: what the wrapper
// sent and what it made of the answer.
TEST(WrapperTest, EachOperationIsOneCallByItsMemberKindAndArgument) {
    for (const Operation& op : Operations()) {
        SCOPED_TRACE(op.name);
        // A fresh object for each row, so its record holds the calls of that row alone.
        auto object = std::make_shared<AnsweringObject>(op.answer);
        const Variant result = op.run(object);
        // Fatal, because the next lines read the first call and would run past an empty list. It
        // also rejects an operation that asks twice.
        ASSERT_EQ(object->calls.size(), 1u);
        EXPECT_EQ(object->calls[0].dispid, op.dispid);
        EXPECT_EQ(object->calls[0].kind, op.kind);
        EXPECT_EQ(object->calls[0].args, op.args);
        // Compared as text, so 3 must come back as "3". For objects both sides read "object",
        // which proves that one was returned but not which.
        EXPECT_EQ(Shown(result), Shown(op.answer));
    }
}

// The same rows without an object: there is nothing to call, so each result has to come from the
// wrapper's own default.
TEST(WrapperTest, AWrapperHoldingNothingGivesTheEmptyResultWithoutThrowing) {
    for (const Operation& op : Operations()) {
        SCOPED_TRACE(op.name);
        Variant result;
        // The null pointer becomes an empty DispatchRef. The result is declared outside the macro
        // so that it can still be read after it.
        ASSERT_NO_THROW(result = op.run(nullptr));
        // For example, the playlist's count gives "0", its name two quotes, and isAvailable
        // "false".
        EXPECT_EQ(Shown(result), op.empty);
    }
}

// Where the player's control could not be made: nothing registered, a
// factory that refuses or throws, an object that cannot be hosted.
struct MissingControl {
    const char* name;
    // Prepares the registry before the player asks it for the control; leaving it untouched is one
    // of the cases.
    std::function<void(automation::ObjectRegistry&)> install;
};

// The desktop holds the loop and the host it is given, so both are declared before it. The player
// is last and is therefore destroyed first, while the frame it was created in still exists.
class NoControlTest : public testing::TestWithParam<MissingControl> {
protected:
    ui::ManualEventLoop loop;
    ui::RecordingHost host;
    ui::Desktop desktop{loop, host};
    ui::FrameWindow frame;
    automation::ObjectRegistry registry;
    CWMPPlayer4 player;
};

// Failure has to be complete: no exception, no control, no child window left in the frame, and
// members that behave like those of an empty wrapper.
TEST_P(NoControlTest, CreationFailsAndEveryMemberIsEmpty) {
    GetParam().install(registry);
    // The frame comes first, since its client rectangle and the frame itself are passed to the
    // player.
    frame.Create(desktop, "frame", 0);
    // Starts as true, so that the check below passes only if Create really returned false.
    bool created = true;
    ASSERT_NO_THROW(created = player.Create(frame.GetClientRect(), frame, 1014, registry));
    EXPECT_FALSE(created);
    EXPECT_FALSE(player.HasControl());
    EXPECT_EQ(player.GetView(), nullptr);
    // A view made before the failure was noticed would still be listed here.
    EXPECT_TRUE(frame.Children().empty());
    // The sink is a valid object, so the refusal comes from the missing control and not from the
    // argument.
    EXPECT_FALSE(player.AdviseEvents(std::make_shared<AnsweringObject>(Variant())));
    // The whole block is one macro argument. Its commas all stand inside parentheses; a bare one,
    // as in a declaration of two variables, would split the argument and not compile.
    ASSERT_NO_THROW({
        EXPECT_TRUE(player.GetControls().IsNull());
        EXPECT_TRUE(player.GetSettings().IsNull());
        EXPECT_TRUE(player.GetCurrentMedia().IsNull());
        EXPECT_TRUE(player.GetPlaylistCollection().IsNull());
        EXPECT_EQ(player.GetPlayState(), 0);
        EXPECT_TRUE(player.GetCurrentPlaylist().IsNull());
        EXPECT_TRUE(player.GetCdromCollection().IsNull());
        player.SetCurrentPlaylist(CWMPPlaylist());
        player.SetFullScreen(true);
        player.MoveWindow({0, 0, 10, 10});
        // Chains through the empty objects stay empty.
        EXPECT_EQ(player.GetCurrentPlaylist().GetName(), "");
        EXPECT_EQ(player.GetPlaylistCollection().GetAll().Item(0).GetCount(), 0);
        EXPECT_FALSE(player.GetControls().IsAvailable("play"));
        EXPECT_EQ(player.GetSettings().GetRate(), 0.0);
    });
}

// The cases fail at successive points: no factory to find, a factory giving null, one that throws,
// and one giving an object that has no view to create.
INSTANTIATE_TEST_SUITE_P(
    Missing, NoControlTest,
    testing::Values(MissingControl{"NothingRegistered", [](automation::ObjectRegistry&) {}},
                    MissingControl{"FactoryRefuses",
                                   [](automation::ObjectRegistry& r) {
                                       // The class is registered, so the lookup succeeds and the
                                       // null result is what Create has to notice.
                                       r.Register("", CWMPPlayer4::kClassId,
                                                  [] { return DispatchRef(); });
                                   }},
                    MissingControl{"FactoryThrows",
                                   [](automation::ObjectRegistry& r) {
                                       r.Register("", CWMPPlayer4::kClassId, []() -> DispatchRef {
                                           // The exception leaves the factory, so Create has to
                                           // turn it into a false result for the test to pass.
                                           throw automation::AutomationError("not installed");
                                       });
                                   }},
                    MissingControl{"NotAHostedControl",
                                   [](automation::ObjectRegistry& r) {
                                       r.Register("", CWMPPlayer4::kClassId, [] {
                                           // AnsweringObject is a Dispatch but not a
                                           // HostedControl, so it could answer calls yet cannot
                                           // make a view. The player must not keep it, or the
                                           // members checked above would reach it.
                                           return std::make_shared<AnsweringObject>(Variant());
                                       });
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
