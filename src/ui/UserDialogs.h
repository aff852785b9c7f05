#pragma once

#include <QString>

class QPrinter;
class QWidget;

// The modal windows that tell the user something or ask for an answer:
// message boxes, the file and folder choosers and the print dialog. Every
// caller goes through the installed instance, so that tests answer in place of
// a person and no test waits on a modal window. GUI thread only.
class UserDialogs
{
public:
    virtual ~UserDialogs() = default;

    // The installed dialogs; the real ones unless a test installed its own.
    static UserDialogs &instance();
    // Installs dialogs that answer instead (not owned); null restores the real ones.
    static void install(UserDialogs *dialogs);

    // A critical message box with one OK button.
    virtual void critical(QWidget *parent, const QString &title, const QString &text);
    // An information box with one OK button.
    virtual void information(QWidget *parent, const QString &title, const QString &text);
    // A question box with Yes and No; true for Yes.
    virtual bool question(QWidget *parent, const QString &title, const QString &text);
    // The chosen file, or an empty string when the chooser was cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter);
    // The chosen folder (folders only), or an empty string when cancelled.
    virtual QString existingDirectory(QWidget *parent, const QString &caption, const QString &folder);
    // Whether there is anywhere to print to.
    virtual bool canPrint();
    // Shows the print dialog for printer; true when the user accepted it.
    virtual bool setUpPrinter(QPrinter &printer, QWidget *parent);
};
