/*
 * Compares pointers, not pixels: setting the same image object again notifies nobody.
 */
#include "ui/Picture.h"

namespace ui {

void Picture::SetImage(std::shared_ptr<const Image> image) {
    if (image == m_image) {
        return;
    }
    m_image = std::move(image);
    Notify(Change::Content);
}

}  // namespace ui
