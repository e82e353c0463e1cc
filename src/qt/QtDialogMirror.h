#pragma once

#include "qt/QtDialogWidget.h"
#include "qt/QtMirror.h"
#include "ui/Dialog.h"

namespace qt {

// A dialog: a top-level window (fixed size, caption, close box, system
// menu, show states) or, with a parent, a child pane such as a tab page.
class QtDialogMirror final : public QtMirror {
public:
    // parent: the container of the parent window's mirror, or null for a
    // top-level dialog; owner: the window a top-level dialog belongs to.
    QtDialogMirror(QtHost& host, ui::Dialog& dialog, QWidget* parent, QWidget* owner,
                   const DialogUnits& parentUnits);
    ~QtDialogMirror() override;

    void Apply(ui::Change change) override;
    const DialogUnits& ChildUnits() const override { return m_ownUnits; }
    QWidget* FocusWidget() const override;

    bool IsTopLevel() const { return m_topLevel; }
    ui::Dialog& GetDialog() const { return m_dialog; }
    // The system menu at that global position; the choice goes to SysCommand.
    void ShowSystemMenu(const QPoint& globalPos);

protected:
    void ApplyGeometry() override;
    void ApplyVisible() override;

private:
    QtDialogWidget* DialogWidget() const { return static_cast<QtDialogWidget*>(Widget()); }
    void Place();

    ui::Dialog& m_dialog;
    DialogUnits m_ownUnits;
    // The control inside that had the focus last, which gets it back.
    QPointer<QWidget> m_lastFocus;
    bool m_topLevel;
    bool m_placed = false;
};

}  // namespace qt
