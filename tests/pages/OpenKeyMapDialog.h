#pragma once

#include "resources/ResourceIds.h"
#include "ui/Dialog.h"

// The Key Map dialog that a page runs modally as its child, or null.
inline ui::Dialog* OpenKeyMapDialog(const ui::Window& page) {
    for (ui::Window* child : page.Children()) {
        auto* dialog = dynamic_cast<ui::Dialog*>(child);
        if (dialog != nullptr && dialog->TemplateId() == resources::IDD_KEYMAP) {
            return dialog;
        }
    }
    return nullptr;
}
