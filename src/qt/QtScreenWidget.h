#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "ui/Screen.h"

namespace qt {

// A frameless full-screen surface on the primary screen: plain black or
// white, or a large title with the body text below it.
class QtScreenWidget : public QWidget {
    Q_OBJECT

public:
    QtScreenWidget();

    void SetContent(const QString& title, const QString& body, ui::Screen::Shade shade);
    void ShowOnPrimaryScreen();

    // The window layer's key code for a Qt key, or 0 for a key the screen
    // does not take.
    static int VirtualKey(int qtKey);

    std::function<void(int)> onKey;
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_title;
    QString m_body;
    ui::Screen::Shade m_shade = ui::Screen::Shade::Content;
};

}  // namespace qt
