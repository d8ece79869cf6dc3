#include "runner/qt/CloseQuestion.h"

#include <QMessageBox>

bool CMessageBoxCloseQuestion::ConfirmClose(QWidget* parent) {
    // A plain box without an icon, Yes first and the default, like the runner has always asked.
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kCaption), QString::fromLatin1(kText),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}
