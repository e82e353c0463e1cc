/*
 * Keeps a tab widget in step with the model's items and selection, and passes the user's pick to
 * the model through UserAction. The selection is then applied again, so a refused pick moves the
 * bar back.
 */
#include "qt/QtTabMirror.h"

namespace qt {

QtTabMirror::QtTabMirror(QtHost& host, ui::TabControl& tabs, QWidget& parent,
                         const DialogUnits& units)
    : QtMirror(host, tabs, new QtTabWidget(&parent), units), m_tabs(tabs) {
    Tabs()->onUserSelect = [this](int index) {
        UserAction(
            [index](ui::Window& w) { static_cast<ui::TabControl&>(w).SelectFromUser(index); },
            ui::Change::Selection);
    };
}

QtTabMirror::~QtTabMirror() {
    // The handler captures this mirror, and the widget may outlive it until its deferred deletion.
    if (QtTabWidget* tabs = Tabs()) {
        tabs->onUserSelect = nullptr;
    }
}

QWidget* QtTabMirror::FocusWidget() const {
    QtTabWidget* tabs = Tabs();
    return tabs != nullptr ? &tabs->Bar() : nullptr;
}

void QtTabMirror::Apply(ui::Change change) {
    QtTabWidget* tabs = Tabs();
    if (tabs == nullptr) {
        return;
    }
    switch (change) {
        case ui::Change::Items: {
            QStringList texts;
            for (int i = 0; i < m_tabs.GetItemCount(); ++i) {
                texts.push_back(QString::fromStdString(m_tabs.GetItemText(i)));
            }
            // Texts and selection go together, as the old index may not fit the new items.
            tabs->SetItems(texts, m_tabs.GetCurSel());
            break;
        }
        case ui::Change::Selection:
            tabs->SetCurrent(m_tabs.GetCurSel());
            break;
        default:
            QtMirror::Apply(change);
            break;
    }
}

}  // namespace qt
