#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QFileDialog;

// Answers modal boxes from a poll of the loop they run in. A poll can come
// while a box is still being shown, before its own loop runs (anything on
// the way that processes events, sooner on a loaded machine); its exec()
// would then wait for an answer given already. So the answer is given again
// at each poll until the box's exec() has returned and the box is gone.
class ModalAnswer {
public:
    // The box has been answered: it closed with result.
    void Answered(QDialog& box, int result);
    // Types path into the file dialog's name field, as a user would, and
    // presses Open. A dialog that does not take the name fails the test and
    // is cancelled.
    void ChooseFile(QFileDialog& dialog, const QString& path);
    // Called at each poll: whether the box answered last is still there (its
    // exec() has not returned), its answer given again if so.
    bool StillOpen();

private:
    QPointer<QDialog> m_box;
    int m_result = QDialog::Rejected;
};
