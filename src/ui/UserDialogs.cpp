/*
 * Sends every modal dialog through one replaceable object. instance() returns the installed object
 * when one is set, and otherwise a function-local static whose virtual methods open the standard
 * Qt message boxes, file choosers and print dialog.
 */
#include "UserDialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// Not owned; install(nullptr) clears it, and instance() then falls back to the real dialogs.
UserDialogs *installed = nullptr;

} // namespace

UserDialogs &UserDialogs::instance()
{
    // Built on the first call and kept until program exit.
    static UserDialogs real;
    return installed ? *installed : real;
}

void UserDialogs::install(UserDialogs *dialogs)
{
    installed = dialogs;
}

void UserDialogs::critical(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::critical(parent, title, text, QMessageBox::Ok);
}

void UserDialogs::information(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

bool UserDialogs::question(QWidget *parent, const QString &title, const QString &text)
{
    // Any result other than Yes counts as false.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString UserDialogs::openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                  const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString UserDialogs::existingDirectory(QWidget *parent, const QString &caption, const QString &folder)
{
    return QFileDialog::getExistingDirectory(parent, caption, folder, QFileDialog::ShowDirsOnly);
}

bool UserDialogs::canPrint()
{
    // Without an installed printer Qt's print dialog on Linux still prints to
    // a PDF file, so there is always somewhere to print to.
    return true;
}

bool UserDialogs::setUpPrinter(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    // A cancelled or closed dialog gives false, so the caller should not print.
    return dialog.exec() == QDialog::Accepted;
}
