// The main window's side of the web link: the pairing window.
#include "app/CPairPhoneDlg.h"
#include "app/CRemoteDlg.h"
#include "link/WebLink.h"

void CRemoteDlg::OnPairPhone() {
    if (!m_pWeb) {
        return;
    }
    if (!m_pPairDlg) {
        m_pPairDlg = std::make_unique<CPairPhoneDlg>(*m_pWeb, this);
    }
    m_pPairDlg->Show();
}
