#pragma once

// Definition of Dialog::Item, kept apart so that Dialog.h stays readable.

#include <string>
#include <type_traits>

#include "ui/Diagnostics.h"

namespace ui {

template <class T>
T* Dialog::Item(int id) const {
    Window* window = GetDlgItem(id);
    if (window == nullptr) {
        return nullptr;
    }
    T* item = dynamic_cast<T*>(window);
    if (item == nullptr) {
        ReportLayerError("control " + std::to_string(id) + " of dialog " +
                         std::to_string(m_templateId) + " is not of the kind asked for");
    }
    return item;
}

}  // namespace ui
