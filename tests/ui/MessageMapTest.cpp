// Static message maps: a command reaches its handler only with its control
// id and notification code; other messages reach theirs with parameters.
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <string>

#include "ui/MessageMap.h"

namespace {

using ui::LPARAM;
using ui::LRESULT;
using ui::MakeWParam;
using ui::WPARAM;

// The map below has a row for this number; the UnknownMessage case uses WM_USER + 7, which no row
// names.
constexpr std::uint32_t WM_PRIVATE = ui::WM_USER + 2;

// Stands in for a window: each handler leaves its own name in called, which starts empty, so a
// message that no row takes leaves the "" its case expects.
class Target {
public:
    bool Dispatch(const ui::Message& m, LRESULT& result) {
        return ui::DispatchMessageMap<Target>(kMap, *this, m, result);
    }

    std::string called;

private:
    void OnConnect() { called = "OnConnect"; }
    void OnKindChange() { called = "OnKindChange"; }
    void OnPortEdit() { called = "OnPortEdit"; }
    void OnTabChange() { called = "OnTabChange"; }
    // Folds both parameters into one number so that a lost or swapped one shows: 3 and 4 give 34,
    // swapped they would give 43.
    LRESULT OnPrivate(WPARAM w, LPARAM l) {
        called = "OnPrivate";
        return static_cast<LRESULT>(w) * 10 + l;
    }

    using Entry = ui::MessageEntry<Target>;
    // The first row names no notification code, and the click case reaches it with BN_CLICKED. The
    // test cases repeat these ids and codes, so a change here needs the same change there.
    static constexpr std::array<Entry, 5> kMap = {
        Entry::OnCommand(1004, &Target::OnConnect),
        Entry::OnCommand(1017, &Target::OnKindChange, ui::CBN_SELCHANGE),
        Entry::OnCommand(1003, &Target::OnPortEdit, ui::EN_CHANGE),
        Entry::OnNotify(1012, ui::TCN_SELCHANGE, &Target::OnTabChange),
        Entry::OnMessage(WM_PRIVATE, &Target::OnPrivate),
    };
};

struct Case {
    const char* name;
    ui::Message message;
    const char* handler;  // "" when nothing handles it
    LRESULT result;
};

// Test names show the case's name, not its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class MessageMapTest : public testing::TestWithParam<Case> {};

// The result starts at -1, which no case expects, so a row that runs its handler but leaves the
// result unset fails. The result is compared only for handled messages.
TEST_P(MessageMapTest, DispatchesToTheMatchingRowOnly) {
    Target target;
    LRESULT result = -1;
    const bool handled = target.Dispatch(GetParam().message, result);
    EXPECT_EQ(target.called, GetParam().handler);
    EXPECT_EQ(handled, std::string(GetParam().handler) != "");
    if (handled) {
        EXPECT_EQ(result, GetParam().result);
    }
}

// Each near miss changes one part of a row, such as id 1005 for 1004, or sends a command's id as
// WM_NOTIFY. Case names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, MessageMapTest,
    testing::Values(
        Case{"ClickOfItsButton",
             {ui::WM_COMMAND, MakeWParam(1004, ui::BN_CLICKED), 0},
             "OnConnect",
             0},
        Case{"ClickOfAnotherButton", {ui::WM_COMMAND, MakeWParam(1005, ui::BN_CLICKED), 0}, "", 0},
        Case{"ListSelectionChange",
             {ui::WM_COMMAND, MakeWParam(1017, ui::CBN_SELCHANGE), 0},
             "OnKindChange",
             0},
        Case{"ListWithAnotherCode", {ui::WM_COMMAND, MakeWParam(1017, ui::BN_CLICKED), 0}, "", 0},
        Case{"EditChange", {ui::WM_COMMAND, MakeWParam(1003, ui::EN_CHANGE), 0}, "OnPortEdit", 0},
        Case{"TabNotification", {ui::WM_NOTIFY, 1012, ui::TCN_SELCHANGE}, "OnTabChange", 0},
        Case{"TabNotificationOfAnotherControl", {ui::WM_NOTIFY, 1013, ui::TCN_SELCHANGE}, "", 0},
        Case{"TabNotificationWithAnotherCode", {ui::WM_NOTIFY, 1012, 0}, "", 0},
        Case{"NotifyIsNoCommand", {ui::WM_NOTIFY, 1004, ui::BN_CLICKED}, "", 0},
        Case{"PrivateMessageWithParameters", {WM_PRIVATE, 3, 4}, "OnPrivate", 34},
        Case{"UnknownMessage", {ui::WM_USER + 7, 0, 0}, "", 0}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
