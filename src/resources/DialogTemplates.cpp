/*
 * Holds the layout of the program's dialogs as compile-time tables and looks them up by dialog id.
 * Each dialog has an array of controls; a row of kTemplates ties that array to an id, caption,
 * font, size and style, and for the main window also to the texts its combo box starts with. The
 * rows refer to the arrays through spans, so nothing is copied and everything lives as long as the
 * program. FindDialogTemplate searches kTemplates for one id, while DialogTemplateIds hands out
 * the ids of all rows, gathered from the same table so that the two agree.
 */
#include <algorithm>
#include <array>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace resources {

namespace {

using K = ControlKind;
// Short form that keeps the control rows on one line; further cs bits are added to it with |. A
// row that leaves the style out gets 0, so it is no tab stop.
constexpr std::uint32_t TS = cs::TabStop;
// Shared by every row of kTemplates, each at 8 points. Dialog units are by their Windows
// definition measured from the dialog's font, so another font or size here can change how the
// texts fit their rectangles in all dialogs at once.
constexpr const char* kFont = "MS Sans Serif";

// About box
constexpr ControlTemplate kAbout[] = {
    {kStaticId, K::Icon, "", 11, 15, 20, 20, 0, IDR_MAINFRAME},
    {kStaticId, K::Static, "Deskwand Version 1.0.1", 43, 15, 119, 8},
    {kStaticId, K::Static, "Handheld remote for slides and music", 43, 27, 130, 8},
    {IDOK, K::DefPushButton, "OK", 178, 7, 32, 14, TS | cs::Group},
};

// Main window
constexpr ControlTemplate kRemote[] = {
    {IDC_LINKKIND, K::ComboBox, "", 7, 7, 53, 40, TS | cs::VScroll},
    // Wide enough for a device path such as /dev/ttyUSB0.
    {IDC_COMPORT, K::Edit, "", 63, 7, 56, 13, TS | cs::AutoHScroll | cs::Border},
    {IDC_IPPORT, K::Edit, "", 63, 7, 56, 13, TS | cs::AutoHScroll | cs::Border},
    {IDC_WEBPORT, K::Edit, "", 63, 7, 56, 13, TS | cs::AutoHScroll | cs::Border | cs::Hidden},
    {IDC_CONNECT, K::DefPushButton, "Connect", 123, 7, 50, 14, TS},
    // In Connect's place while the web link is open.
    {IDC_PAIRPHONE, K::PushButton, "Pair Phone...", 123, 7, 50, 14, TS | cs::Hidden},
    {IDOK, K::PushButton, "Exit", 179, 7, 50, 14, TS},
    {IDC_TAB, K::TabControl, "", 7, 22, 222, 111, TS},
};
// The order matters: the items are held in this order, and the combo box has no cs::Sort bit to
// change it. It is also the order of the three port fields in kRemote, which share one rectangle
// at 63, 7.
constexpr const char* kLinkKinds[] = {"Serial Port:", "Net Port:", "Web Page:"};
// The id must be that of a combo box in kRemote, the control array this is paired with in
// kTemplates. The span takes its length from kLinkKinds, so a new text there needs no change here.
constexpr ComboInit kRemoteInit[] = {{IDC_LINKKIND, kLinkKinds}};

// Setup page
constexpr ControlTemplate kSetup[] = {
    {kStaticId, K::GroupBox, "Activate", 54, 9, 111, 58},
    {IDC_ACTIVATE_FIRST + 0, K::AutoCheckBox, "MS Powerpoint", 60, 22, 64, 10, TS},
    {IDC_ACTIVATE_FIRST + 1, K::AutoCheckBox, "Windows Media Player", 60, 36, 88, 10, TS},
    {IDC_ACTIVATE_FIRST + 2, K::AutoCheckBox, "iTunes", 60, 50, 37, 10, TS},
    {IDC_IGNOREDISCONNECT, K::AutoCheckBox, "Ignore Palm Disconnect", 60, 73, 91, 10, TS},
};

// PowerPoint page
constexpr ControlTemplate kPowerPoint[] = {
    {IDC_KEYMAP, K::PushButton, "Key Map", 0, 3, 50, 14, TS},
    {IDC_OPENFILE, K::PushButton, "Open File...", 84, 19, 50, 24, TS},
    {IDC_START, K::PushButton, "Start", 0, 50, 50, 24, TS},
    {IDC_PAUSE, K::PushButton, "Pause", 0, 50, 50, 24, TS},
    {IDC_RESTART, K::PushButton, "Restart", 0, 50, 50, 24, TS | cs::Hidden},
    {IDC_FIRST, K::PushButton, "|<<", 53, 50, 26, 24, TS},
    {IDC_PREVIOUS, K::PushButton, "<<", 82, 50, 26, 24, TS},
    {IDC_NEXT, K::PushButton, ">>", 112, 50, 26, 24, TS},
    {IDC_LAST, K::PushButton, ">>|", 140, 50, 26, 24, TS},
    {IDC_CLOSE, K::PushButton, "Close", 169, 50, 50, 24, TS},
    {IDC_STATUS, K::Edit, "", 1, 82, 218, 14,
     TS | cs::ReadOnly | cs::Center | cs::MultiLine | cs::Border},
};

// Media Player and iTunes pages share one layout.
constexpr ControlTemplate kPlayer[] = {
    {IDC_KEYMAP, K::PushButton, "Key Map", 0, 3, 50, 14, TS},
    {IDC_SHOWPLAYER, K::AutoCheckBox, "Show Player", 100, 5, 55, 10, TS},
    {IDC_FULLSCREEN, K::AutoCheckBox, "Full Screen", 163, 5, 51, 10, TS | cs::Disabled},
    {kStaticId, K::Static, "Playlist:", 2, 23, 24, 8},
    {IDC_PLAYLIST, K::ComboBox, "", 30, 20, 188, 77, TS | cs::VScroll},
    {IDC_START, K::PushButton, "Start", 0, 37, 50, 24, TS},
    {IDC_PAUSE, K::PushButton, "Pause", 0, 37, 50, 24, TS},
    {IDC_RESTART, K::PushButton, "Restart", 0, 37, 50, 24, TS | cs::Hidden},
    {IDC_FIRST, K::PushButton, "|<<", 53, 37, 26, 24, TS},
    {IDC_PREVIOUS, K::PushButton, "<<", 82, 37, 26, 24, TS},
    {IDC_NEXT, K::PushButton, ">>", 112, 37, 26, 24, TS},
    {IDC_LAST, K::PushButton, ">>|", 140, 37, 26, 24, TS},
    {IDC_CLOSE, K::PushButton, "Close", 169, 37, 50, 24, TS},
    {IDC_VOLUP, K::PushButton, "+", 165, 62, 26, 17, TS},
    {IDC_VOLDOWN, K::PushButton, "-", 193, 62, 26, 17, TS},
    {IDC_STATUS, K::Edit, "", 0, 81, 218, 14,
     TS | cs::ReadOnly | cs::Center | cs::MultiLine | cs::Border},
};

// Key Map dialog: the eight navigation and jog dial keys on the left, the
// four application keys on the right, each label left of its list.
constexpr int kKeyRow = 16;
// A key's index is its offset from IDC_KEY_FIRST, so twelve ids in a row from there belong to
// these lists. Indexes 0 to 7 fill the left column and 8 to 11 start again at row 0 on the right.
// Index 9, for example, is row 1 on the right: its label is at y 9 + 16 = 25 and its list at 7 +
// 16 = 23, the 2 units lining the text up with the box. A list's height of 100 is far more than
// the 16 of a row, so it is not the space between rows.
constexpr ControlTemplate kKeyMap[] = {
    {kStaticId, K::Static, "Navigation Up", 7, 9 + 0 * kKeyRow, 66, 8},
    {IDC_KEY_FIRST + 0, K::ComboBox, "", 75, 7 + 0 * kKeyRow, 80, 100, TS | cs::VScroll},
    {kStaticId, K::Static, "Navigation Down", 7, 9 + 1 * kKeyRow, 66, 8},
    {IDC_KEY_FIRST + 1, K::ComboBox, "", 75, 7 + 1 * kKeyRow, 80, 100, TS | cs::VScroll},
    {kStaticId, K::Static, "Navigation Left", 7, 9 + 2 * kKeyRow, 66, 8},
    {IDC_KEY_FIRST + 2, K::ComboBox, "", 75, 7 + 2 * kKeyRow, 80, 100, TS | cs::VScroll},
    {kStaticId, K::Static, "Navigation Right", 7, 9 + 3 * kKeyRow, 66, 8},
    {IDC_KEY_FIRST + 3, K::ComboBox, "", 75, 7 + 3 * kKeyRow, 80, 100, TS | cs::VScroll},
    {kStaticId, K::Static, "Navigation Press", 7, 9 + 4 * kKeyRow, 66, 8},
    {IDC_KEY_FIRST + 4, K::ComboBox, "", 75, 7 + 4 * kKeyRow, 80, 100, TS | cs::VScroll},
    {kStaticId, K::Static, "JogDial Up", 7, 9 + 5 * kKeyRow, 66, 8},
    {IDC_KEY_FIRST + 5, K::ComboBox, "", 75, 7 + 5 * kKeyRow, 80, 100, TS | cs::VScroll},
    {kStaticId, K::Static, "JogDial Down", 7, 9 + 6 * kKeyRow, 66, 8},
    {IDC_KEY_FIRST + 6, K::ComboBox, "", 75, 7 + 6 * kKeyRow, 80, 100, TS | cs::VScroll},
    {kStaticId, K::Static, "JogDial Push", 7, 9 + 7 * kKeyRow, 66, 8},
    {IDC_KEY_FIRST + 7, K::ComboBox, "", 75, 7 + 7 * kKeyRow, 80, 100, TS | cs::VScroll},
    {kStaticId, K::Static, "Application Key 1", 170, 9 + 0 * kKeyRow, 66, 8},
    {IDC_KEY_FIRST + 8, K::ComboBox, "", 238, 7 + 0 * kKeyRow, 80, 100, TS | cs::VScroll},
    {kStaticId, K::Static, "Application Key 2", 170, 9 + 1 * kKeyRow, 66, 8},
    {IDC_KEY_FIRST + 9, K::ComboBox, "", 238, 7 + 1 * kKeyRow, 80, 100, TS | cs::VScroll},
    {kStaticId, K::Static, "Application Key 3", 170, 9 + 2 * kKeyRow, 66, 8},
    {IDC_KEY_FIRST + 10, K::ComboBox, "", 238, 7 + 2 * kKeyRow, 80, 100, TS | cs::VScroll},
    {kStaticId, K::Static, "Application Key 4", 170, 9 + 3 * kKeyRow, 66, 8},
    {IDC_KEY_FIRST + 11, K::ComboBox, "", 238, 7 + 3 * kKeyRow, 80, 100, TS | cs::VScroll},
    {IDOK, K::DefPushButton, "OK", 214, 113, 50, 14, TS | cs::Group},
    {IDCANCEL, K::PushButton, "Cancel", 268, 113, 50, 14, TS},
};

// Wait popup
constexpr ControlTemplate kWait[] = {
    {kStaticId, K::Icon, "", 7, 7, 20, 20, 0, IDR_MAINFRAME},
    {IDC_WAITTEXT, K::Static, "", 40, 7, 140, 8},
};

// Pairing window: the QR code of the pairing address at one pixel a module,
// shown scaled; below it the same address and the code, for typing.
constexpr ControlTemplate kPairPhone[] = {
    {IDC_PAIRQR, K::Picture, "", 75, 7, 110, 110},
    {kStaticId, K::Static, "Scan it with the phone, or open this address in its browser:", 7, 122,
     246, 8},
    {IDC_PAIRADDRESS, K::Static, "", 7, 133, 246, 8},
    {kStaticId, K::Static, "Code:", 7, 147, 24, 8},
    {IDC_PAIRCODE, K::Static, "", 33, 147, 60, 8},
    {IDC_NEWPAIR, K::PushButton, "New Pair", 7, 162, 50, 14, TS},
    {IDC_FORGETPHONES, K::PushButton, "Forget Paired Phones", 60, 162, 80, 14, TS},
    {IDCANCEL, K::DefPushButton, "Close", 203, 162, 50, 14, TS},
};

// Pages carry neither ds::Visible nor a caption, so their template alone does not mark them as
// shown. Their 220 by 96 units fit within the 222 by 111 of the tab control in kRemote.
constexpr std::uint32_t kPageStyle = ds::Child;

// Each id may appear only once: a second row with the same id would never be found, yet would be
// listed twice by DialogTemplateIds. Two rows may share one control array, as the two player pages
// do with kPlayer, so a control id is only meaningful within its own dialog. A row without a last
// field has an empty init span.
constexpr DialogTemplate kTemplates[] = {
    {IDD_ABOUTBOX, "About Deskwand", kFont, 8, 0, 0, 217, 49,
     ds::Popup | ds::Caption | ds::SysMenu | ds::ModalFrame, kAbout},
    {IDD_REMOTE, "Deskwand", kFont, 8, 0, 0, 236, 140,
     ds::Popup | ds::Caption | ds::SysMenu | ds::MinimizeBox | ds::Visible | ds::AppWindow, kRemote,
     kRemoteInit},
    {IDD_SETUP, "", kFont, 8, 0, 0, 220, 96, kPageStyle, kSetup},
    {IDD_POWERPOINT, "", kFont, 8, 0, 0, 220, 96, kPageStyle, kPowerPoint},
    {IDD_MEDIAPLAYER, "", kFont, 8, 0, 0, 220, 96, kPageStyle, kPlayer},
    {IDD_ITUNES, "", kFont, 8, 0, 0, 220, 96, kPageStyle, kPlayer},
    {IDD_KEYMAP, "Key Map", kFont, 8, 0, 0, 325, 134,
     ds::Popup | ds::Caption | ds::SysMenu | ds::ModalFrame, kKeyMap},
    {IDD_WAIT, "", kFont, 8, 0, 0, 187, 34,
     ds::Popup | ds::Visible | ds::SizingBorder | ds::CenterScreen, kWait},
    {IDD_PAIRPHONE, "Pair Phone", kFont, 8, 0, 0, 260, 183,
     ds::Popup | ds::Caption | ds::SysMenu | ds::Visible | ds::CenterScreen, kPairPhone},
};

// Built at compile time by a lambda that is called on the spot. The length comes from kTemplates,
// so a new row there is picked up without a change here, and the ids keep the order of the rows.
constexpr std::array<int, std::size(kTemplates)> kIds = [] {
    std::array<int, std::size(kTemplates)> ids{};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ids[i] = kTemplates[i].id;
    }
    return ids;
}();

}  // namespace

// Returns a pointer into the static table, which the caller must not free and may keep; an unknown
// id gives null, so check before use.
const DialogTemplate* FindDialogTemplate(int id) {
    auto it = std::find_if(std::begin(kTemplates), std::end(kTemplates),
                           [id](const DialogTemplate& t) { return t.id == id; });
    // The end iterator points past the last row and must not be dereferenced, hence the test
    // before a row's address is taken.
    return it != std::end(kTemplates) ? &*it : nullptr;
}

// A view of static data, valid for the whole run. Every id in it gives a non-null result from
// FindDialogTemplate.
std::span<const int> DialogTemplateIds() {
    return kIds;
}

}  // namespace resources
