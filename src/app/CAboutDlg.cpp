/*
 * Builds the About box from its template; ui::Dialog does the rest.
 */
#include "app/CAboutDlg.h"

#include "resources/ResourceIds.h"

CAboutDlg::CAboutDlg(ui::Window* owner) : ui::Dialog(resources::IDD_ABOUTBOX, owner) {}
