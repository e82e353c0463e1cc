#pragma once

#include "ui/Dialog.h"

// The About box, opened modally from the main window's system menu.
class CAboutDlg : public ui::Dialog {
public:
    explicit CAboutDlg(ui::Window* owner);
};
