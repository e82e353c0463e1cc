/*
 * Tests the key map dialog from its template up to the button that opens it. The template's layout
 * is checked first, then the entries and selections for each page's built-in map, then how
 * choices, OK and Cancel affect the page's map and the frames sent. A modal dialog holds up its
 * caller, so the tests queue an action beforehand; it runs inside the nested loop, works the
 * dialog and closes it. Results are collected there and mostly checked after the dialog has
 * returned.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "itunes/CITunesPage.h"
#include "mediaplayer/CMediaPlayerPage.h"
#include "pages/CKeyMapDlg.h"
#include "pages/FakePageOwner.h"
#include "pages/FrameText.h"
#include "pages/OpenKeyMapDialog.h"
#include "pages/ScriptedPage.h"
#include "powerpoint/CPowerPointPage.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

using resources::IDC_KEY_FIRST;
constexpr int kKeys = 12;

// The lists have consecutive ids in key order, so a key's number is its offset from IDC_KEY_FIRST.
// A missing list throws with that number instead of handing out a null reference.
ui::ComboBox& KeyList(const ui::Dialog& dialog, int key) {
    auto* combo = dialog.Item<ui::ComboBox>(IDC_KEY_FIRST + key);
    if (combo == nullptr) {
        throw std::runtime_error("no list for key " + std::to_string(key));
    }
    return *combo;
}

std::vector<std::string> Entries(const ui::ComboBox& combo) {
    std::vector<std::string> entries;
    for (int i = 0; i < combo.GetCount(); ++i) {
        entries.push_back(combo.GetLBText(i));
    }
    return entries;
}

// ---- The template: labels and lists in key order ----

TEST(KeyMapTemplate, EachKeyHasAnUnsortedListRightOfItsLabel) {
    const char* const labels[kKeys] = {
        "Navigation Up",     "Navigation Down",   "Navigation Left",   "Navigation Right",
        "Navigation Press",  "JogDial Up",        "JogDial Down",      "JogDial Push",
        "Application Key 1", "Application Key 2", "Application Key 3", "Application Key 4"};
    const auto* t = resources::FindDialogTemplate(resources::IDD_KEYMAP);
    ASSERT_NE(t, nullptr);
    // Gives the first control that matches, or null, which the callers check before use.
    const auto find = [&](auto match) -> const resources::ControlTemplate* {
        for (const auto& c : t->controls) {
            if (match(c)) {
                return &c;
            }
        }
        return nullptr;
    };
    // Grows over the first eight keys, so it is complete when the ninth label is compared with it.
    // The loop must therefore visit the left column first.
    int leftColumnEnd = 0;
    for (int k = 0; k < kKeys; ++k) {
        const auto* list = find([&](const auto& c) { return c.id == IDC_KEY_FIRST + k; });
        const auto* label = find([&](const auto& c) {
            return c.kind == resources::ControlKind::Static && std::string(c.text) == labels[k];
        });
        ASSERT_NE(list, nullptr) << labels[k];
        ASSERT_NE(label, nullptr) << labels[k];
        EXPECT_EQ(list->kind, resources::ControlKind::ComboBox) << labels[k];
        // An entry's position stands for its action, with 0 for "None"; sorting would put another
        // action behind the same index.
        EXPECT_EQ(list->style & resources::cs::Sort, 0u) << labels[k];
        EXPECT_LE(label->x + label->cx, list->x) << labels[k];
        // This and the next check ask that label and list overlap in height, taking the visible
        // part of the list as 14 units.
        EXPECT_LT(label->y, list->y + 14) << labels[k];
        EXPECT_GT(label->y + label->cy, list->y) << labels[k];
        if (k < 8) {
            leftColumnEnd = std::max(leftColumnEnd, list->x + list->cx);
        } else {
            EXPECT_GE(label->x, leftColumnEnd) << labels[k] << " is not in the right column";
        }
    }
    EXPECT_NE(find([](const auto& c) { return c.id == resources::IDOK; }), nullptr);
    EXPECT_NE(find([](const auto& c) { return c.id == resources::IDCANCEL; }), nullptr);
}

// ---- The dialog on each page's built-in map ----

struct BuiltInCase {
    const char* name;
    friend void PrintTo(const BuiltInCase& c, std::ostream* os) { *os << c.name; }
    std::function<std::unique_ptr<CControlPage>(FakePageOwner&)> make;
    // The same entries are expected in every one of the twelve lists.
    std::vector<std::string> entries;
    // The entry selected for each key, in key order.
    std::array<const char*, kKeys> selected;
};

template <class Page>
std::unique_ptr<CControlPage> Make(FakePageOwner& owner) {
    return std::make_unique<Page>(&owner, &owner.mainWindow);
}

const std::vector<std::string> kPlayerEntries = {"None",   "Start/Pause", "Fast Forward",
                                                 "Rewind", "Previous",    "Next",
                                                 "Stop",   "Volume Up",   "Volume Down"};
const std::array<const char*, kKeys> kPlayerSelected = {
    "Volume Up",   "Volume Down", "Previous",    "Next",     "Start/Pause", "Volume Up",
    "Volume Down", "Start/Pause", "Start/Pause", "Previous", "Next",        "None"};

// Codes are read against the page's own actions, so one code can have different names.
// PowerPoint's third key holds 50 and shows "Previous", whereas on the player pages 50 is "Rewind"
// and 46 is "Previous".
const BuiltInCase kBuiltInCases[] = {
    {"MediaPlayer", Make<CMediaPlayerPage>, kPlayerEntries, kPlayerSelected},
    {"iTunes", Make<CITunesPage>, kPlayerEntries, kPlayerSelected},
    {"PowerPoint",
     Make<CPowerPointPage>,
     {"None", "Start/Pause", "Previous", "Next", "First", "Last", "Stop", "Notes"},
     {"None", "None", "Previous", "Next", "Start/Pause", "Previous", "Next", "Start/Pause",
      "Start/Pause", "Previous", "Next", "None"}},
};

class KeyMapDlgBuiltInTest : public testing::TestWithParam<BuiltInCase> {};

TEST_P(KeyMapDlgBuiltInTest, ShowsTheActionsAndSelectsEachKeysAction) {
    const BuiltInCase& c = GetParam();
    FakePageOwner owner;
    auto page = c.make(owner);
    // A copy, so that the last check can compare what the dialog wrote with the map the page still
    // holds.
    wire::KeyMap map = page->GetKeyMap();
    CKeyMapDlg dialog(page->GetActions(), map, &owner.mainWindow);
    std::vector<std::vector<std::string>> entries;
    std::vector<std::string> selected;
    // Queued before DoModal, which returns only once the dialog is closed; PressEnter at the end
    // of the action does that.
    owner.loop.QueueNestedAction([&] {
        for (int k = 0; k < kKeys; ++k) {
            const ui::ComboBox& list = KeyList(dialog, k);
            entries.push_back(Entries(list));
            selected.push_back(list.GetLBText(list.GetCurSel()));
        }
        dialog.PressEnter();
    });

    EXPECT_EQ(dialog.DoModal(), ui::IDOK);

    // Fails if the queued action did not run to its end, before the loop below indexes the
    // collected lists.
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kKeys));
    for (int k = 0; k < kKeys; ++k) {
        EXPECT_EQ(entries[k], c.entries) << "key " << k;
        EXPECT_EQ(selected[k], c.selected[k]) << "key " << k;
    }
    EXPECT_EQ(map, page->GetKeyMap()) << "OK without change rewrites the same map";
}

INSTANTIATE_TEST_SUITE_P(Pages, KeyMapDlgBuiltInTest, testing::ValuesIn(kBuiltInCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The Key Map button: choices, OK and Cancel ----

enum class End { Enter, OkButton, Escape, CancelButton };

struct ChoiceCase {
    const char* name;
    friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
    // Applied in order, as a user would pick them.
    std::vector<std::pair<int, int>> picks;  // key, entry (0 "None", then the actions)
    End end;
    const char* map;  // the page's key map afterwards
    // Whether a key map frame is expected, which follows OK even when nothing was changed.
    bool sent;
};

// The scripted page offers the player pages' actions: 1 "Start/Pause",
// 2 "Fast Forward", 3 "Rewind", 4 "Previous", 5 "Next", 6 "Stop",
// 7 "Volume Up", 8 "Volume Down".
constexpr const char* kBuiltIn = "2B2D464C532B2D5353464C00";

// Two hex digits of the map belong to each key, counted from 0. In the third case key 6 takes
// entry 3, "Rewind", so its 2D becomes 50, the code of 'P', and the other eleven stay. Entry 0
// stores a zero byte, as key 4 shows in "NoneClearsAKey".
const ChoiceCase kChoiceCases[] = {
    {"OkWithoutChangeStillSendsTheMap", {}, End::Enter, kBuiltIn, true},
    {"FastForwardStoresN", {{0, 2}}, End::OkButton, "4E2D464C532B2D5353464C00", true},
    {"RewindStoresP", {{6, 3}}, End::Enter, "2B2D464C532B505353464C00", true},
    {"SameActionForSeveralKeys",
     {{0, 2}, {5, 2}, {11, 2}},
     End::Enter,
     "4E2D464C534E2D5353464C4E",
     true},
    {"NoneClearsAKey", {{4, 0}}, End::OkButton, "2B2D464C002B2D5353464C00", true},
    {"LastActionOfTheList", {{8, 8}}, End::Enter, "2B2D464C532B2D532D464C00", true},
    {"EscapeKeepsTheMapAndSendsNothing", {{0, 2}, {4, 0}}, End::Escape, kBuiltIn, false},
    {"CancelButtonKeepsTheMapAndSendsNothing", {{0, 3}}, End::CancelButton, kBuiltIn, false},
};

// Runs the whole path from the page's button to the frame for the handheld.
class KeyMapButtonTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(KeyMapButtonTest, RunsTheDialogAndSendsTheMapOnlyAfterOk) {
    const ChoiceCase& c = GetParam();
    FakePageOwner owner;
    ScriptedPage page(owner);
    ASSERT_TRUE(page.Create());
    page.ShowWindow(ui::SW_SHOW);
    // Stays false if the queued action never runs, so the check after the click also proves that
    // the dialog came up.
    bool shown = false;
    // Must be queued before the click below, which does not return while the dialog is open.
    owner.loop.QueueNestedAction([&] {
        ui::Dialog* dialog = OpenKeyMapDialog(page);
        ASSERT_NE(dialog, nullptr);
        shown = dialog->IsWindowVisible();
        for (const auto& [key, entry] : c.picks) {
            // Picks as the user would, so the dialog sees the same events as from a real choice.
            KeyList(*dialog, key).SelectFromUser(entry);
        }
        switch (c.end) {
            case End::Enter:
                dialog->PressEnter();
                break;
            case End::OkButton:
                dialog->Item<ui::Button>(resources::IDOK)->Click();
                break;
            case End::Escape:
                dialog->PressEscape();
                break;
            case End::CancelButton:
                dialog->Item<ui::Button>(resources::IDCANCEL)->Click();
                break;
        }
    });

    // Opens the dialog, runs the queued action in its nested loop and comes back after the dialog
    // has closed.
    page.Item<ui::Button>(resources::IDC_KEYMAP)->Click();

    EXPECT_TRUE(shown);
    EXPECT_EQ(owner.loop.NestedLoopCount(), 1);
    EXPECT_EQ(OpenKeyMapDialog(page), nullptr) << "the dialog is still open";
    // Checked on the page itself, as a cancelled dialog must leave its map as it was, whatever was
    // picked before.
    const wire::KeyMap& map = page.GetKeyMap();
    EXPECT_EQ(std::vector<std::uint8_t>(map.begin(), map.end()), HexBytes(c.map));
    std::vector<std::string> sent;
    for (const auto& frame : owner.frames) {
        sent.push_back(FrameText(frame));
    }
    // The whole list of frames is compared: exactly one key map after OK and nothing at all after
    // Cancel.
    EXPECT_EQ(sent, c.sent ? std::vector<std::string>{std::string("keys ") + c.map}
                           : std::vector<std::string>{});
    EXPECT_EQ(owner.settings.WriteCount(), 0) << "the map is stored only at close";
}

INSTANTIATE_TEST_SUITE_P(Choices, KeyMapButtonTest, testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A code without an action has no entry to select, so its list falls back to "None", and OK then
// stores what the lists show. Keys 0, 3 and 7 hold 57, 58 and 7F here and end up as 00, although
// the user touched nothing; the other nine codes survive.
TEST(KeyMapButton, StoredCodeOutsideTheActionListShowsNoneAndBecomesZero) {
    FakePageOwner owner;
    ScriptedPage page(owner);
    // 'W' and 'X' are codes the handheld sends of its own accord; 0x7F is nothing.
    owner.settings.WriteProfileBinary("Options", "Scripted",
                                      HexBytes("57 2D 46 58 53 2B 2D 7F 53 46 4C 00"));
    // Has to follow the write above, as it is what brings the stored bytes into the page.
    page.LoadKeyMap();
    ASSERT_TRUE(page.Create());
    page.ShowWindow(ui::SW_SHOW);
    std::vector<std::string> selected;
    owner.loop.QueueNestedAction([&] {
        ui::Dialog* dialog = OpenKeyMapDialog(page);
        ASSERT_NE(dialog, nullptr);
        for (int k = 0; k < kKeys; ++k) {
            const ui::ComboBox& list = KeyList(*dialog, k);
            selected.push_back(list.GetLBText(list.GetCurSel()));
        }
        dialog->PressEnter();
    });

    page.Item<ui::Button>(resources::IDC_KEYMAP)->Click();

    const std::vector<std::string> expected = {"None",        "Volume Down", "Previous",    "None",
                                               "Start/Pause", "Volume Up",   "Volume Down", "None",
                                               "Start/Pause", "Previous",    "Next",        "None"};
    EXPECT_EQ(selected, expected);
    // One frame and no more, carrying the map with the three unknown codes already replaced.
    ASSERT_EQ(owner.frames.size(), 1u);
    EXPECT_EQ(FrameText(owner.frames[0]), "keys 002D4600532B2D0053464C00");
}

}  // namespace
