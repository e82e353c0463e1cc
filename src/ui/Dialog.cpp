#include "ui/Dialog.h"

#include <set>

#include "resources/Resources.h"
#include "ui/Diagnostics.h"
#include "ui/ListView.h"
#include "ui/Picture.h"
#include "ui/ProgressBar.h"

namespace ui {

namespace {

std::unique_ptr<Control> MakeControl(resources::ControlKind kind) {
    using resources::ControlKind;
    switch (kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
        case ControlKind::AutoCheckBox:
            return std::make_unique<Button>();
        case ControlKind::Edit:
            return std::make_unique<Edit>();
        case ControlKind::ComboBox:
            return std::make_unique<ComboBox>();
        case ControlKind::TabControl:
            return std::make_unique<TabControl>();
        case ControlKind::Static:
        case ControlKind::Icon:
        case ControlKind::GroupBox:
            return std::make_unique<Static>();
        case ControlKind::Picture:
            return std::make_unique<Picture>();
        case ControlKind::Progress:
            return std::make_unique<ProgressBar>();
        case ControlKind::ListView:
            return std::make_unique<ListView>();
    }
    return nullptr;
}

std::string DialogName(int id) {
    return "dialog " + std::to_string(id);
}

}  // namespace

Dialog::Dialog(int templateId, Desktop& desktop)
    : m_templateId(templateId), m_owningDesktop(&desktop) {}

Dialog::Dialog(int templateId, Window* parent)
    : m_templateId(templateId), m_parentAtConstruction(parent) {}

Dialog::Dialog(const resources::DialogTemplate& dialogTemplate, Desktop& desktop)
    : m_templateId(dialogTemplate.id),
      m_givenTemplate(&dialogTemplate),
      m_owningDesktop(&desktop) {}

Dialog::~Dialog() {
    Dialog::DestroyWindow();
}

bool Dialog::IsChild() const {
    return m_template != nullptr && (m_template->style & resources::ds::Child) != 0;
}

bool Dialog::Create(Window* parent) {
    return CreateFromTemplate(parent != nullptr ? parent : m_parentAtConstruction, false);
}

bool Dialog::CreateFromTemplate(Window* parent, bool modal) {
    if (Exists()) {
        ReportLayerError(DialogName(m_templateId) + " is created already");
        return false;
    }
    // A template given to the constructor wins over the lookup by id.
    const resources::DialogTemplate* t =
        m_givenTemplate != nullptr ? m_givenTemplate : resources::FindDialogTemplate(m_templateId);
    if (t == nullptr) {
        ReportLayerError("no template for " + DialogName(m_templateId));
        return false;
    }
    Desktop* desktop = parent != nullptr ? parent->GetDesktop() : m_owningDesktop;
    if (desktop == nullptr) {
        ReportLayerError(DialogName(m_templateId) + " has neither a parent window nor a desktop");
        return false;
    }
    if (t->cx <= 0 || t->cy <= 0) {
        ReportLayerError(DialogName(m_templateId) + " has no size");
        return false;
    }
    // The checks all come before any member is set, so a rejected template leaves the dialog as it
    // was. kStaticId may repeat; other ids may not, since GetDlgItem returns the first match.
    std::set<int> ids;
    for (const resources::ControlTemplate& c : t->controls) {
        if (c.cx < 0 || c.cy < 0 || (c.id != resources::kStaticId && !ids.insert(c.id).second)) {
            ReportLayerError(DialogName(m_templateId) + ": bad or repeated control " +
                             std::to_string(c.id));
            return false;
        }
    }

    m_template = t;
    m_modal = modal;
    // Left true from an earlier run, this would end the next DoModal loop at once.
    m_ended = false;
    const bool visible = modal || (t->style & resources::ds::Visible) != 0;
    CreateWindow(*desktop, parent, m_templateId, Rect{t->x, t->y, t->x + t->cx, t->y + t->cy},
                 t->style, visible, true);
    SetWindowText(t->caption != nullptr ? t->caption : "");

    m_controls.clear();
    for (const resources::ControlTemplate& c : t->controls) {
        std::unique_ptr<Control> control = MakeControl(c.kind);
        control->Create(*this, c);
        m_controls.push_back(std::move(control));
    }
    // The lists are filled before OnInitDialog runs, so that it can already select entries.
    for (const resources::ComboInit& init : t->init) {
        if (auto* combo = Item<ComboBox>(init.controlId)) {
            for (const char* item : init.items) {
                combo->AddString(item);
            }
        }
    }
    // False from OnInitDialog means the focus is to stay where it is.
    if (OnInitDialog()) {
        if (Window* first = FirstControl()) {
            first->SetFocus();
        }
    }
    return true;
}

int Dialog::DoModal() {
    if (!CreateFromTemplate(m_parentAtConstruction, true)) {
        return -1;
    }
    Desktop* desktop = GetDesktop();
    desktop->Loop().RunUntil([this] { return m_ended || !Exists(); });
    // The loop also stops when the window is destroyed without EndDialog, which counts as a
    // cancel. A result of -1 above means the dialog was not created.
    const int result = m_ended ? m_result : IDCANCEL;
    DestroyWindow();
    return result;
}

void Dialog::EndDialog(int result) {
    m_result = result;
    m_ended = true;
    // A modal dialog is left for DoModal to destroy once it sees m_ended; a modeless one is only
    // hidden and still exists.
    if (!m_modal) {
        ShowWindow(SW_HIDE);
    }
}

void Dialog::DestroyWindow() {
    if (!Exists()) {
        return;
    }
    Window::DestroyWindow();
    // The control objects are kept until the base class has destroyed the window they belong to.
    m_controls.clear();
}

void Dialog::OnOK() {
    // In a modeless dialog OK does nothing here, yet OnMessage still reports the command as
    // handled.
    if (m_modal) {
        EndDialog(IDOK);
    }
}

void Dialog::OnCancel() {
    if (m_modal) {
        EndDialog(IDCANCEL);
    }
}

Window* Dialog::GetDlgItem(int id) const {
    for (const auto& control : m_controls) {
        if (control->GetDlgCtrlID() == id) {
            return control.get();
        }
    }
    // The text, enable and show helpers below rely on this report: for an unknown id they then do
    // nothing or return an empty string.
    ReportLayerError(DialogName(m_templateId) + " has no control " + std::to_string(id));
    return nullptr;
}

std::string Dialog::GetDlgItemText(int id) const {
    Window* item = GetDlgItem(id);
    return item != nullptr ? item->GetWindowText() : std::string();
}

void Dialog::SetDlgItemText(int id, const std::string& text) {
    if (Window* item = GetDlgItem(id)) {
        item->SetWindowText(text);
    }
}

bool Dialog::IsDlgButtonChecked(int id) const {
    const Button* button = Item<Button>(id);
    return button != nullptr && button->GetCheck();
}

void Dialog::CheckDlgButton(int id, bool checked) {
    if (Button* button = Item<Button>(id)) {
        button->SetCheck(checked);
    }
}

void Dialog::EnableDlgItem(int id, bool enable) {
    if (Window* item = GetDlgItem(id)) {
        item->EnableWindow(enable);
    }
}

void Dialog::ShowDlgItem(int id, bool show) {
    if (Window* item = GetDlgItem(id)) {
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
}

// Goes in template order and passes over labels, icons and group boxes, as well as hidden or
// disabled controls. Null means that nothing can take the focus.
Window* Dialog::FirstControl() const {
    for (const auto& control : m_controls) {
        using resources::ControlKind;
        const ControlKind kind = control->ControlKind();
        if (kind == ControlKind::Static || kind == ControlKind::Icon ||
            kind == ControlKind::GroupBox) {
            continue;
        }
        if (control->IsWindowVisible() && control->IsWindowEnabled()) {
            return control.get();
        }
    }
    return nullptr;
}

// Climbs from the focused window through its parents to the nearest dialog. With the focus on an
// edit field in a child dialog, that is the child and not this one; with no focus it is this
// dialog.
Dialog* Dialog::InnermostDialog() {
    Window* focus = GetDesktop() != nullptr ? GetDesktop()->GetFocus() : nullptr;
    for (Window* w = focus; w != nullptr; w = w->GetParent()) {
        if (auto* dialog = dynamic_cast<Dialog*>(w)) {
            return dialog;
        }
        if (w == this) {
            break;
        }
    }
    return this;
}

void Dialog::PressEnter() {
    Dialog* target = InnermostDialog();
    Window* focus = GetDesktop()->GetFocus();
    // A focused push button takes Enter itself, whether or not it is the default. A focused check
    // box does not, so Enter goes on to the default button instead of toggling it.
    if (auto* button = dynamic_cast<Button*>(focus);
        button != nullptr && !button->IsCheckBox() && button->GetParent() == target) {
        button->Click();
        return;
    }
    for (Window* child : target->Children()) {
        auto* button = dynamic_cast<Button*>(child);
        // Click does nothing on a hidden or disabled button, so such a button is passed over here
        // and Enter can still arrive as IDOK below.
        if (button != nullptr && button->IsDefault() && button->IsWindowVisible() &&
            button->IsWindowEnabled()) {
            button->Click();
            return;
        }
    }
    target->SendMessage(WM_COMMAND, MakeWParam(IDOK, BN_CLICKED), 0);
}

void Dialog::PressEscape() {
    InnermostDialog()->SendMessage(WM_COMMAND, MakeWParam(IDCANCEL, BN_CLICKED), 0);
}

void Dialog::AppendSystemMenu(int id, const std::string& text) {
    m_systemMenu.push_back(MenuItem{id, text});
    Notify(Change::Menu);
}

void Dialog::SysCommand(WPARAM command) {
    SendMessage(WM_SYSCOMMAND, command, 0);
}

bool Dialog::OnMessage(const Message& m, LRESULT& result) {
    result = 0;
    // The low word holds the control id and the high word the code. Testing the code keeps other
    // notifications, such as CBN_SELCHANGE, from ending the dialog.
    if (m.message == WM_COMMAND && HiWord(m.wParam) == BN_CLICKED) {
        if (LoWord(m.wParam) == IDOK) {
            OnOK();
            return true;
        }
        if (LoWord(m.wParam) == IDCANCEL) {
            OnCancel();
            return true;
        }
    }
    // The mask drops the low four bits, which Windows uses internally: 0xF063 becomes 0xF060.
    // Closing is sent on as an IDCANCEL command, so it takes the same path as Escape and the
    // Cancel button.
    if ((m.message == WM_SYSCOMMAND && (m.wParam & 0xFFF0) == SC_CLOSE) || m.message == WM_CLOSE) {
        SendMessage(WM_COMMAND, MakeWParam(IDCANCEL, BN_CLICKED), 0);
        return true;
    }
    return false;
}

}  // namespace ui
