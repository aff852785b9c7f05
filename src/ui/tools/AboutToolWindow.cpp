/*
 * Builds the about box from absolutely positioned labels over the tool window background. Two of
 * the labels each hold one clickable link, and an OK button closes the window. Every visible
 * string goes through tr, so each line can be translated.
 */
#include "AboutToolWindow.h"

#include "ImageButton.h"
#include "SettingsToolWindow.h"

#include <QLabel>

namespace {

QLabel *label(const QString &text, QWidget *parent, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->move(x, y);
    return label;
}

// A label whose caption holds one hyperlink (at %1) that opens in the
// system's browser or mail program.
QLabel *linkLabel(const QString &caption, const QString &target, const QString &text, QWidget *parent, int x, int y)
{
    // The target and the link text are HTML-escaped before forming the anchor, and the caption is
    // escaped before %1 is filled. Markup characters in a translation therefore show as text, and
    // only the anchor stays markup.
    const QString anchor = QStringLiteral("<a href=\"") + target.toHtmlEscaped() + QStringLiteral("\">")
            + text.toHtmlEscaped() + QStringLiteral("</a>");
    QLabel *link = label(caption.toHtmlEscaped().arg(anchor), parent, x, y);
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    link->setOpenExternalLinks(true);
    return link;
}

} // namespace

AboutToolWindow::AboutToolWindow(const QImage &background, QWidget *anchor, QWidget *parent)
    : ToolWindow(background, anchor, parent, tr("About"))
{
    // The labels take their font and colour from the settings form's style sheet.
    setStyleSheet(SettingsToolWindow::formStyleSheet());
    label(tr("Welcome to the Halvora software"), this, 20, 70);
    label(tr("Version 1.00"), this, 20, 90);
    label(tr("Copyright (C) Calvetrix. All rights reserved."), this, 20, 110);
    linkLabel(tr("Website : %1"), tr("https://www.example.com"), tr("www.example.com"), this, 20, 130);
    linkLabel(tr("Email : %1"), QStringLiteral("mailto:") + tr("support@example.com"), tr("support@example.com"), this,
              20, 150);
    label(tr("Tel : +1 555 0100"), this, 20, 170);

    // The OK button stands at 200,210 in window pixels and calls AboutOk, which closes the window.
    auto *ok = new ImageButton(QStringLiteral("POPUP_BUTTON"), this, QPoint(200, 210));
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setText(tr("OK"));
    ok->setTextColor(Qt::white);
    connect(ok, &ImageButton::clicked, this, &AboutToolWindow::AboutOk);
}

void AboutToolWindow::AboutOk()
{
    close();
}
