#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>

#include "qt/QtEventLoop.h"
#include "qt/QtHost.h"
#include "ui/Desktop.h"

// The real loop and host, and helpers to act while a modal box runs.
class QtFixture : public testing::Test {
protected:
    ~QtFixture() override {
        // Widgets of destroyed windows go with deleteLater.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs act on the next modal widget once it is up (a message box, a file
    // dialog): the modal box's own loop is running then.
    static void WhenModalShows(std::function<void(QWidget&)> act) {
        auto* poll = new QTimer(qApp);
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, qApp, [poll, tries, act = std::move(act)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr && ++*tries < 500) {
                return;
            }
            poll->stop();
            poll->deleteLater();
            if (modal != nullptr) {
                act(*modal);
            }
        });
        poll->start(10);
    }

    // Shows the widget's window and waits (bounded) until it is active, so
    // that focus and keys go where a user's would.
    static bool Activate(QWidget& widget);

    qt::QtEventLoop loop;
    qt::QtHost host{loop};
    ui::Desktop desktop{loop, host};
};

#include <QTest>

inline bool QtFixture::Activate(QWidget& widget) {
    QWidget* window = widget.window();
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window, 2000);
}
