/*
 * Combines a tab bar with a pane frame drawn by the current style. Changes of the bar's current
 * tab are reported through onUserSelect, while SetItems and SetCurrent block the bar's signals so
 * that model updates do not come back as user picks. LayoutBar must follow a change of the tabs or
 * the size, because PaneRect is derived from the bar's geometry.
 */
#include "qt/QtTabWidget.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

namespace qt {

QtTabWidget::QtTabWidget(QWidget* parent) : QWidget(parent), m_bar(new QTabBar(this)) {
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->setUsesScrollButtons(true);
    setFocusProxy(m_bar);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        // The index is -1 when no tab is left, which is not a pick.
        if (onUserSelect && index >= 0) {
            // A copy: the handler may end the window and the mirror that set it.
            const std::function<void(int)> handler = onUserSelect;
            handler(index);
        }
    });
}

void QtTabWidget::SetItems(const QStringList& texts, int current) {
    const QSignalBlocker blocker(m_bar);
    // Existing tabs are reused: going from three tabs to two texts removes the last one and
    // renames the others.
    while (m_bar->count() > texts.size()) {
        m_bar->removeTab(m_bar->count() - 1);
    }
    for (int i = 0; i < texts.size(); ++i) {
        if (i < m_bar->count()) {
            m_bar->setTabText(i, texts[i]);
        } else {
            m_bar->addTab(texts[i]);
        }
    }
    m_bar->setCurrentIndex(current);
    LayoutBar();
}

void QtTabWidget::SetCurrent(int index) {
    const QSignalBlocker blocker(m_bar);
    m_bar->setCurrentIndex(index);
}

void QtTabWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutBar();
}

void QtTabWidget::LayoutBar() {
    // The bar is as high as its tabs need (none: not there), over the full width.
    const int height = m_bar->count() > 0 ? m_bar->sizeHint().height() : 0;
    m_bar->setGeometry(0, 0, width(), height);
    update();
}

QRect QtTabWidget::PaneRect() const {
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    // A bar 30 pixels high has its bottom at 29; with an overlap of 2 the pane starts at 28, under
    // the bar's edge. Without tabs the sum is 0 or less for an overlap of 0 or more, and the pane
    // starts at 0.
    const int top = std::max(0, m_bar->geometry().bottom() + 1 - overlap);
    return QRect(0, top, width(), height() - top);
}

void QtTabWidget::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = PaneRect();
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // The style uses the bar's size and place to join the frame to the tabs.
    frame.tabBarSize = m_bar->sizeHint();
    frame.tabBarRect = m_bar->geometry();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

}  // namespace qt
