#include "qt/ModalAnswer.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>

void ModalAnswer::Answered(QDialog& box, int result) {
    m_box = &box;
    m_result = result;
}

void ModalAnswer::ChooseFile(QFileDialog& dialog, const QString& path) {
    // selectFile() leaves the field alone while it has the focus and picks
    // from a folder that may still be loading; typing a full path does not
    // depend on either.
    QDialog& box = dialog;  // QFileDialog's own accept() and done() run through it
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    if (name == nullptr) {
        ADD_FAILURE() << "the file dialog has no name field";
        box.done(QDialog::Rejected);
    } else {
        name->setText(path);
        box.accept();
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the file dialog did not take " << path.toStdString() << "; it shows "
                          << dialog.directory().path().toStdString();
            box.done(QDialog::Rejected);
        }
    }
    Answered(dialog, dialog.result());
}

bool ModalAnswer::StillOpen() {
    if (m_box.isNull()) {
        return false;
    }
    m_box->done(m_result);
    return true;
}
