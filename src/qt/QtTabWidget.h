#pragma once

#include <QStringList>
#include <QTabBar>
#include <QWidget>
#include <functional>

namespace qt {

// The tab control: a tab bar over a framed pane. The pages are child
// widgets placed by their own geometry, above the pane.
class QtTabWidget : public QWidget {
public:
    explicit QtTabWidget(QWidget* parent);

    QTabBar& Bar() { return *m_bar; }
    const QTabBar& Bar() const { return *m_bar; }

    // Model state, applied without notifying.
    void SetItems(const QStringList& texts, int current);
    void SetCurrent(int index);

    // The user picked a tab (click or keyboard).
    std::function<void(int)> onUserSelect;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect PaneRect() const;
    void LayoutBar();

    QTabBar* m_bar;  // owned as a child widget
};

}  // namespace qt
