#include "pages/CWaitDlg.h"

#include "resources/ResourceIds.h"

CWaitDlg::CWaitDlg(ui::Window* owner) : ui::Dialog(resources::IDD_WAIT, owner) {
    if (Create()) {
        Paint();
    }
}

void CWaitDlg::SetText(const std::string& text) {
    m_strText = text;
    if (Exists()) {
        SetDlgItemText(resources::IDC_WAITTEXT, m_strText);
        Paint();
    }
}

// The operation that follows runs without returning to the loop, so what is
// pending must be painted now or the user never sees the popup.
void CWaitDlg::Paint() {
    GetDesktop()->GetHost().FlushPaint();
}
