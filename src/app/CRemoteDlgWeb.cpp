// The main window's side of the web link: the pairing window.
#include "app/CRemoteDlg.h"
#include "link/WebLink.h"

void CRemoteDlg::OnPairPhone() {
    if (m_pWeb) {
        m_pWeb->RenewPairIfDue();
    }
}
