// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "HelpWindow.h"

#include "Anchoring.h"
#include "FileFormats.h"
#include "FontScale.h"
#include "MiscHelpers.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QStringList>
#include <QTextEdit>

#include <algorithm>

HelpWindow::HelpWindow(const QString& contactAddress, PositionStore store, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , helpText(new QTextEdit(this))
    , mStore(std::move(store))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Escape closes the window, as it closes a dialog.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    setWindowTitle(QStringLiteral("Help"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(479, 418);
    // A page of text: the whole window has the scheme's text background (white on a light one).
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    helpText->setObjectName(QStringLiteral("helpText"));
    helpText->setAccessibleName(tr("Help"));
    helpText->setGeometry(0, 0, 480, 403);
    Anchoring::SetLocks(helpText, Anchoring::LockAll);
    helpText->setFrameShape(QFrame::NoFrame);
    helpText->setReadOnly(true);
    helpText->setAcceptRichText(false);
    helpText->setLineWrapMode(QTextEdit::WidgetWidth);

    // The design's size at the desktop's text size, no larger than the screen allows; the text is
    // in the desktop's font.
    resize(FontScale::Scaled(size(), FontScale::Of(font())).boundedTo(FontScale::MostOnScreen(this)));
    Anchoring::Of(this)->Apply();

    MiscHelpers::Standardize(this);
    setWindowTitle(MiscHelpers::ReplaceStandardStrings(QStringLiteral("{AppName} Help")));

    // Near the top right corner of the main screen, unless a place has been stored.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect bounds = screen->geometry();
        setGeometry(std::max(bounds.left(), bounds.left() + bounds.width() - width() - 60), bounds.top() + 120, width(),
            height());
    }
    if (mStore.Restore)
        mStore.Restore(PositionName, this);

    helpText->setPlainText(MiscHelpers::ReplaceStandardStrings(HelpText(contactAddress)));
}

// The steps of using the program, each a numbered paragraph, then the known issues and where to
// write. Lines are joined by CR.
QString HelpWindow::HelpText(const QString& contactAddress)
{
    // One line for each kind of file the program reads.
    QStringList kinds;
    for (const FileFormat& format : FileFormats::All())
        kinds.append(
            QStringLiteral("   - ") + FileFormats::Described(format) + QStringLiteral(", ") + format.more + u';');
    QStringList lines {
        QStringLiteral("Welcome to {AppName}!"),
        QString(),
        QStringLiteral("1. Drag release notes (a file or a group of them) to this application's icon or main window "
                       "(or choose File \u25B8 Open Release Note File\u2026). {AppName} reads:"),
        QStringLiteral("   - any of these compressed with gzip (.gz)."),
        QStringLiteral("   A folder (File \u25B8 Add Folder\u2026, or dropped) stands for the release notes found "
                       "under it, such as /usr/share/doc."),
        QStringLiteral("   A note that a later release repeats is shown once, under the release that brought it; "
                       "\"Show duplicate notes\" shows every copy."),
        QStringLiteral("   With the notes of several products (packages, projects), a Product column comes first "
                       "and the Product box narrows the list to one; \"From\" and \"To\" then go by its versions."),
        QString(),
        QStringLiteral("2. Type in a search string, if desired, to winnow the list of release notes down to those "
                       "that interest you."),
        QStringLiteral("   \"drag and drop\" in double quotes is one word. A word or phrase with a minus before it "
                       "(-mac, -\"drag and drop\") leaves out the notes that hold it."),
        QStringLiteral("   \"From\" and \"To\" show only the notes of those releases and the ones between "
                       "(2008r2 or 2008 Release 2, 1.4.2, 5.2.15-1); leave one empty for no limit on that side."),
        QString(),
        QStringLiteral("3. Click and drag rows in the list of found items to multi-select ones that you are "
                       "particularly interested in."),
        QString(),
        QStringLiteral("4. Read the full text of all selected notes in the right-hand box."),
        QString(),
        QStringLiteral("5. File \u25B8 Export Shown Notes\u2026 writes the notes that the list shows, in its order, "
                       "as comma-separated values (.csv), tab-separated text (.tsv) or a Markdown table (.md). "
                       "In a terminal, \"quorlin --export\" does the same without the window; \"quorlin --help\" "
                       "tells how."),
        QString(),
        QStringLiteral("6. See the Preferences window for more goodies."),
        QStringLiteral(" "),
        QString(),
        QStringLiteral("KNOWN ISSUES"),
        QString(),
        QStringLiteral("- Multiple selection gets messed up after sorting"),
        QString(),
        QString(),
        QStringLiteral("Please send any problems or suggestions to ") + contactAddress + u'.',
    };
    // The kinds of file go after the first step's first line.
    for (qsizetype i = 0; i < kinds.size(); ++i)
        lines.insert(3 + i, kinds.at(i));
    return lines.join(MiscHelpers::CR());
}

void HelpWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    Q_EMIT Closed();
    if (mStore.Save)
        mStore.Save(PositionName, this);
}
