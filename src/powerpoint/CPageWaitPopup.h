#pragma once

#include <string>

#include "ui/Dialog.h"

// The "Wait..." popup (template 141) that the page shows while PowerPoint
// starts. It is painted at once, before the slow call blocks the loop, and
// goes away with Close or with the object.
class CPageWaitPopup {
public:
    CPageWaitPopup(ui::Window& owner, const std::string& text);

    void Close() { m_dialog.DestroyWindow(); }

private:
    ui::Dialog m_dialog;
};
