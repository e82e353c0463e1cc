/*
 * Creates the dialog, fills in its text and has the host paint it before the constructor returns.
 */
#include "powerpoint/CPageWaitPopup.h"

#include "resources/ResourceIds.h"

CPageWaitPopup::CPageWaitPopup(ui::Window& owner, const std::string& text)
    : m_dialog(resources::IDD_WAIT, &owner) {
    if (m_dialog.Create()) {
        m_dialog.SetDlgItemText(resources::IDC_WAITTEXT, text);
        m_dialog.GetDesktop()->GetHost().FlushPaint();
    }
}
