#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

#include "qt/ModalAnswer.h"
#include "qt/QtEventLoop.h"
#include "qt/QtHost.h"
#include "ui/Desktop.h"

// The real loop and host, and helpers to act while a modal box runs.
class QtFixture : public testing::Test {
protected:
    ~QtFixture() override {
        EXPECT_TRUE(m_modalSeen) << "no modal box showed";
        m_modalPoll.reset();
        // Widgets of destroyed windows go with deleteLater.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs act on the next modal widget once it is up (a message box, a file
    // dialog), from a poll of the loop it runs in; act answers it. A box it
    // leaves open fails the test and is cancelled, and one that never shows
    // fails it at the end, so that no exec() waits for good.
    void WhenModalShows(std::function<void(QWidget&)> act);

    // Shows the widget's window and waits (bounded) until it is active, so
    // that focus and keys go where a user's would.
    static bool Activate(QWidget& widget);

    qt::QtEventLoop loop;
    qt::QtHost host{loop};
    ui::Desktop desktop{loop, host};
    ModalAnswer answer;

private:
    // A box that never becomes the active modal widget is looked for this long.
    static constexpr int kModalWaitMs = 30000;

    std::unique_ptr<QTimer> m_modalPoll;
    bool m_modalSeen = true;
};

#include <QDeadlineTimer>
#include <QTest>

inline void QtFixture::WhenModalShows(std::function<void(QWidget&)> act) {
    m_modalSeen = false;
    m_modalPoll = std::make_unique<QTimer>();
    QObject::connect(m_modalPoll.get(), &QTimer::timeout,
                     [this, act = std::move(act), deadline = QDeadlineTimer(kModalWaitMs)] {
                         if (!m_modalSeen) {
                             QWidget* modal = QApplication::activeModalWidget();
                             if (modal == nullptr && !deadline.hasExpired()) {
                                 return;
                             }
                             m_modalSeen = true;
                             if (modal == nullptr) {
                                 ADD_FAILURE() << "a box showed but was never the active modal "
                                                  "widget within "
                                               << kModalWaitMs << " ms";
                                 m_modalPoll->stop();
                                 return;
                             }
                             act(*modal);
                             if (auto* box = qobject_cast<QDialog*>(modal)) {
                                 if (box->isVisible()) {
                                     ADD_FAILURE() << "the answer left the box open";
                                     box->done(QDialog::Rejected);
                                 }
                                 answer.Answered(*box, box->result());
                             }
                         }
                         if (!answer.StillOpen()) {
                             m_modalPoll->stop();
                         }
                     });
    m_modalPoll->start(10);
}

inline bool QtFixture::Activate(QWidget& widget) {
    QWidget* window = widget.window();
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window, 2000);
}
