#pragma once

#include <QObject>

class QKeyEvent;

namespace ui {
class Dialog;
}

namespace qt {

class QtDialogMirror;
class QtHost;

// The dialog keys that the model decides, not the widgets: Enter and
// Escape, Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp between the tabs
// of the tab control, Alt+Space for the system menu. Tab, Space, arrows and
// Alt+Down stay with the widgets, whose user actions reach the model anyway.
class QtKeyboard final : public QObject {
public:
    explicit QtKeyboard(QtHost& host);
    ~QtKeyboard() override;

    // The tab that a switching key moves to from current, among count tabs;
    // -1 when the key does not switch tabs.
    static int NextTab(const QKeyEvent& key, int current, int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HandleKey(QtDialogMirror& top, const QKeyEvent& key);
    bool Dispatch(QtDialogMirror& top, const QKeyEvent& key);

    QtHost& m_host;
};

}  // namespace qt
