#pragma once

#include "link/Frame.h"
#include "pages/ActionList.h"
#include "ui/Dialog.h"

// The Key Map dialog: one drop-down list per handheld key, "None" first and
// then the page's actions in list order. OK writes the choices into the
// page's key map; Cancel leaves it as it was.
class CKeyMapDlg : public ui::Dialog {
public:
    CKeyMapDlg(const ActionList& actions, wire::KeyMap& keyMap, ui::Window* parent);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    const ActionList& m_actions;
    wire::KeyMap& m_keyMap;
};
