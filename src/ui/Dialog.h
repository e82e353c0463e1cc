#pragma once

#include <memory>
#include <string>
#include <vector>

#include "resources/DialogTemplate.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Static.h"
#include "ui/TabControl.h"
#include "ui/Window.h"

namespace ui {

// A dialog made from a template, modal (DoModal) or modeless (Create).
class Dialog : public Window {
public:
    struct MenuItem {
        int id;  // 0 for a separator
        std::string text;
    };

    // A top-level dialog of the desktop.
    Dialog(int templateId, Desktop& desktop);
    // A dialog whose parent (for a modeless child) or owner (for a modal
    // dialog) is parent; the desktop comes from it.
    Dialog(int templateId, Window* parent);
    // A top-level dialog from a template of the caller's, which must outlive
    // the dialog (a host's own boxes, templates made by tests).
    Dialog(const resources::DialogTemplate& dialogTemplate, Desktop& desktop);
    ~Dialog() override;

    WindowKind Kind() const override { return WindowKind::Dialog; }

    int TemplateId() const { return m_templateId; }
    const resources::DialogTemplate* Template() const { return m_template; }
    bool IsModal() const { return m_modal; }
    bool IsChild() const;

    // Modeless: creates the window as a child of parent (or of the window
    // given at construction) and runs OnInitDialog. False on a bad template.
    bool Create(Window* parent = nullptr);
    // Runs the dialog in a nested loop until EndDialog; returns its result,
    // or -1 when the dialog cannot be created.
    int DoModal();
    void EndDialog(int result);
    void DestroyWindow() override;

    virtual bool OnInitDialog() { return true; }
    virtual void OnOK();
    virtual void OnCancel();

    // The control with that id, or null (reported) when there is none.
    Window* GetDlgItem(int id) const;
    // The control with that id and kind, or null (reported) when there is none.
    template <class T>
    T* Item(int id) const;

    std::string GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const std::string& text);
    bool IsDlgButtonChecked(int id) const;
    void CheckDlgButton(int id, bool checked);
    void EnableDlgItem(int id, bool enable);
    void ShowDlgItem(int id, bool show);

    // Keyboard: Enter clicks the default button or sends IDOK to the dialog
    // with the focus; Escape sends IDCANCEL.
    void PressEnter();
    void PressEscape();
    // The first visible, enabled control in template order; may be null.
    Window* FirstControl() const;

    void AppendSystemMenu(int id, const std::string& text);
    const std::vector<MenuItem>& SystemMenu() const { return m_systemMenu; }
    // The host's system menu and close box.
    void SysCommand(WPARAM command);

    bool OnMessage(const Message& message, LRESULT& result) override;

private:
    bool CreateFromTemplate(Window* parent, bool modal);
    Dialog* InnermostDialog();

    int m_templateId;
    const resources::DialogTemplate* m_givenTemplate = nullptr;
    const resources::DialogTemplate* m_template = nullptr;
    Desktop* m_owningDesktop = nullptr;
    Window* m_parentAtConstruction = nullptr;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::vector<MenuItem> m_systemMenu;
    bool m_modal = false;
    bool m_ended = false;
    int m_result = 0;
};

}  // namespace ui

#include "ui/DialogItem.h"
