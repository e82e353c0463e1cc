#pragma once

#include "qt/QtMirror.h"
#include "qt/QtTabWidget.h"
#include "ui/TabControl.h"

namespace qt {

// The tab control; its pages are model children placed inside it.
class QtTabMirror final : public QtMirror {
public:
    QtTabMirror(QtHost& host, ui::TabControl& tabs, QWidget& parent, const DialogUnits& units);
    ~QtTabMirror() override;

    void Apply(ui::Change change) override;
    QWidget* FocusWidget() const override;

private:
    QtTabWidget* Tabs() const { return static_cast<QtTabWidget*>(Widget()); }

    ui::TabControl& m_tabs;
};

}  // namespace qt
