#pragma once

#include <string>

#include "ui/Dialog.h"

// The "Wait..." popup shown around a slow operation: visible from its
// construction and painted before the operation blocks the loop; destroying
// the window (or the object) removes it.
class CWaitDlg : public ui::Dialog {
public:
    explicit CWaitDlg(ui::Window* owner);

    void SetText(const std::string& text);

private:
    void Paint();

    std::string m_strText;
};
