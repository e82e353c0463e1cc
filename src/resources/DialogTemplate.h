#pragma once

#include <cstdint>
#include <span>

namespace resources {

// Kinds of control that the dialog templates use.
enum class ControlKind {
    PushButton,
    DefPushButton,
    AutoCheckBox,
    Edit,
    ComboBox,  // drop-down list
    TabControl,
    Static,
    Icon,
    GroupBox,
    Picture,   // pixels the program hands over
    Progress,  // a bar between a range's ends
    ListView,  // a report list: column headers over rows of texts
};

// Control style bits. A control is visible and enabled unless marked.
namespace cs {
constexpr std::uint32_t Hidden = 1u << 0;
constexpr std::uint32_t Disabled = 1u << 1;
constexpr std::uint32_t TabStop = 1u << 2;
constexpr std::uint32_t Group = 1u << 3;
constexpr std::uint32_t AutoHScroll = 1u << 4;
constexpr std::uint32_t ReadOnly = 1u << 5;
constexpr std::uint32_t Center = 1u << 6;
constexpr std::uint32_t MultiLine = 1u << 7;
constexpr std::uint32_t Border = 1u << 8;
constexpr std::uint32_t Sort = 1u << 9;
constexpr std::uint32_t VScroll = 1u << 10;
constexpr std::uint32_t Right = 1u << 11;  // a static's text against its right edge
}  // namespace cs

// Dialog style bits.
namespace ds {
constexpr std::uint32_t Child = 1u << 0;
constexpr std::uint32_t Popup = 1u << 1;
constexpr std::uint32_t Caption = 1u << 2;
constexpr std::uint32_t SysMenu = 1u << 3;
constexpr std::uint32_t MinimizeBox = 1u << 4;
constexpr std::uint32_t Visible = 1u << 5;
constexpr std::uint32_t SizingBorder = 1u << 6;
constexpr std::uint32_t CenterScreen = 1u << 7;
constexpr std::uint32_t ModalFrame = 1u << 8;
constexpr std::uint32_t AppWindow = 1u << 9;  // shown in the task bar
}  // namespace ds

constexpr int kStaticId = -1;

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text;  // for ControlKind::Icon: unused
    int x, y, cx, cy;  // dialog units
    std::uint32_t style = 0;
    int icon = 0;  // resource id of the icon of a ControlKind::Icon
};

// Items that a combo box holds from its creation, in order.
struct ComboInit {
    int controlId;
    std::span<const char* const> items;
};

struct DialogTemplate {
    int id;
    const char* caption;
    const char* font;
    int pointSize;
    int x, y, cx, cy;  // dialog units
    std::uint32_t style;
    std::span<const ControlTemplate> controls;
    std::span<const ComboInit> init = {};
};

}  // namespace resources
