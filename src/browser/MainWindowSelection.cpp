// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The pane with the selected notes, and the window's Edit and File commands.
#include "ChasingArrows.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "StringTable.h"
#include "StyledTextHelpers.h"
#include "Text.h"
#include "ThemeColors.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTextDocument>
#include <QTextEdit>

bool MainWindow::FoundTextInColor() const
{
    bool value = true;
    PreferencesModule::Prefs().GetPref(QStringLiteral("foundTextInColor"), value);
    return value;
}

bool MainWindow::FoundTextInBold() const
{
    bool value = true;
    PreferencesModule::Prefs().GetPref(QStringLiteral("foundTextInBold"), value);
    return value;
}

QColor MainWindow::FoundTextColor() const
{
    QColor color = QApplication::palette().color(QPalette::Text);
    if (FoundTextInColor())
        PreferencesModule::Prefs().GetPref(QStringLiteral("foundTextColor"), color);
    // The chosen colour where it reads on the pane's background, else the nearest one that does.
    const QPalette pane = txtSelected->palette();
    return ThemeColors::Readable(color, pane.color(QPalette::Base), pane.color(QPalette::Text), 3.0);
}

bool MainWindow::ListboxCanCopy() const
{
    return boxContents->hasFocus() && !txtSelected->document()->isEmpty();
}

// What the pane shows: a document of the selected notes, marked, and how many notes it holds.
struct MainWindow::PaneResult
{
    std::unique_ptr<QTextDocument> document;
    std::shared_ptr<const StringTable> table;
    QList<int> rows;
    // Some note shows in part.
    bool cutShort = false;
};

namespace {

// A note longer than this shows in part: laying out megabytes of one paragraph would hold the
// window for seconds. Copy takes the whole note.
constexpr qsizetype MaxShownNoteLength = 20000;

QString noteSeparator()
{
    return Text::EndOfLine + Text::EndOfLine + QStringLiteral("----------") + Text::EndOfLine + Text::EndOfLine;
}

// The pane's text of a note: its summary, cut short when it is long.
QString shownSummary(const StringTable& table, int row, bool& cutShort)
{
    QString summary = table.RowSummary(row);
    if (summary.size() <= MaxShownNoteLength)
        return summary;
    cutShort = true;
    qsizetype cut = MaxShownNoteLength;
    if (summary.at(cut - 1).isHighSurrogate())
        --cut;
    const qsizetype rest = summary.size() - cut;
    summary.truncate(cut);
    return summary + QStringLiteral("…") + Text::EndOfLine + Text::EndOfLine
        + QObject::tr("[%L1 more characters of this note are not shown. Copy (Ctrl+C) copies the whole note.]")
              .arg(rest);
}

struct PaneInputs
{
    std::shared_ptr<const StringTable> table;
    QList<int> rows;
    QStringList words;
    QColor plain;
    QColor found;
    bool bold = true;
    StyledTextHelpers::MarkedTextBuilder::Look look;
    std::shared_ptr<std::atomic<bool>> stop;
};

// The notes go into a new document that the pane shows only when it is complete: a document in
// view is laid out at every change. Each note is marked as it is added, so a fill that is stopped
// shows the notes gathered so far, marked as usual.
MainWindow::PaneResult paneOf(const PaneInputs& in, const CancelToken& cancel)
{
    StyledTextHelpers::MarkedTextBuilder text(in.words, in.plain, in.found, in.bold, in.look);
    // A paragraph per note, its lines and the separator after it apart by line separators: shown
    // and copied as a paragraph per line would be, and made and laid out several times faster.
    const QString separator = StyledTextHelpers::AsOneParagraph(noteSeparator().chopped(1)) + Text::EndOfLine;
    MainWindow::PaneResult result;
    result.table = in.table;
    // Notes go in some thousands of characters at a time: a piece per note would cost a document
    // edit per note.
    QString pending;
    for (int row : in.rows) {
        cancel.ThrowIfCancelled();
        if (in.stop && in.stop->load(std::memory_order_relaxed))
            break;
        if (!result.rows.isEmpty())
            pending += separator;
        pending += StyledTextHelpers::AsOneParagraph(shownSummary(*in.table, row, result.cutShort));
        result.rows.append(row);
        if (pending.size() >= 16384) {
            text.Append(pending);
            pending.clear();
        }
    }
    text.Append(pending);
    result.document = text.TakeDocument();
    // Handed over with no thread: the window takes it into its own.
    result.document->moveToThread(nullptr);
    return result;
}

// The whole text of the notes, none cut short.
QString wholeText(const StringTable& table, const QList<int>& rows, const CancelToken& cancel)
{
    QString text;
    const QString separator = noteSeparator();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        cancel.ThrowIfCancelled();
        if (i > 0)
            text += separator;
        text += table.RowSummary(rows.at(i));
    }
    return text;
}

// The bytes of the notes' rows, which the text to build is about as long as.
qsizetype sizeOfRows(const StringTable& table, const QList<int>& rows)
{
    qsizetype size = 0;
    QByteArrayView bytes;
    for (int row : rows) {
        if (!table.RowUtf8(bytes, row))
            return -1;
        size += bytes.size();
    }
    return size;
}

} // namespace

// The pane is filled off the GUI thread when many notes are selected: the window goes on, a new
// selection overtakes the fill under way, and Escape ends it with the notes gathered so far.
void MainWindow::UpdateSelectedContent()
{
    if (SuppressSelectionUpdate)
        return;
    txtSelectedLabel->setText(tr("Ctrl-. to cancel multiple selection..."));
    ChasingArrowsSel->show();

    PaneInputs in;
    in.table = mListTable;
    in.rows = selectedTableRows();
    // The words come from the field whether or not the filter is on.
    in.words = MarkedFilterWords();
    in.plain = QApplication::palette().color(QPalette::Text);
    in.found = FoundTextColor();
    in.bold = FoundTextInBold();
    in.look = StyledTextHelpers::MarkedTextBuilder::Look::Of(txtSelected->document());
    mPaneStop = std::make_shared<std::atomic<bool>>(false);
    in.stop = mPaneStop;
    const auto work = [in](const CancelToken& cancel) { return paneOf(in, cancel); };
    const auto done = [this](PaneResult&& result) { paneFilled(std::move(result)); };
    const qsizetype bytes = sizeOfRows(*in.table, in.rows);
    if (in.rows.size() * 100 <= ShortWorkLimit() && bytes >= 0 && bytes <= 64 * 1024)
        mPaneJob->RunNow(work, done);
    else
        mPaneJob->Start(work, done);
}

void MainWindow::paneFilled(PaneResult&& result)
{
    mPaneStop.reset();
    const int count = int(result.rows.size());
    if (count == 0)
        txtSelectedLabel->setText(QString::number(count) + tr(" notes selected"));
    else if (count == 1)
        txtSelectedLabel->setText(QString::number(count) + tr(" note selected:"));
    else
        txtSelectedLabel->setText(QString::number(count) + tr(" notes selected:"));
    ChasingArrowsSel->hide();
    mPaneTable = std::move(result.table);
    mPaneRows = std::move(result.rows);
    mPaneCutShort = result.cutShort;

    // The pane lays the new text out step by step while the window goes on; the old text goes.
    QTextDocument* old = txtSelected->document();
    const bool ownedOld = old->parent() == txtSelected;
    QTextDocument* filled = result.document.release();
    filled->moveToThread(thread());
    filled->setParent(txtSelected);
    txtSelected->setDocument(filled);
    // The old text's layout stops, and a long text is freed off the GUI thread.
    if (ownedOld)
        StyledTextHelpers::Dispose(old);
    Q_EMIT PaneFilled();
}

void MainWindow::cancelRequested()
{
    if (mPaneStop)
        mPaneStop->store(true, std::memory_order_relaxed);
}

// The pane's notes whole, also those it shows in part; many of them are put together off the GUI
// thread, and the clipboard takes them when they are.
bool MainWindow::_EditCopy_Action()
{
    if (!ListboxCanCopy())
        return false;
    // The pane's text as it shows, unless a note shows in part there.
    if (!mPaneCutShort || !mPaneTable || mPaneRows.isEmpty()) {
        QApplication::clipboard()->setText(txtSelected->toPlainText());
        return true;
    }
    const std::shared_ptr<const StringTable> table = mPaneTable;
    const QList<int> rows = mPaneRows;
    const auto work = [table, rows](const CancelToken& cancel) { return wholeText(*table, rows, cancel); };
    const auto done = [](QString&& text) { QApplication::clipboard()->setText(text); };
    const qsizetype bytes = sizeOfRows(*table, rows);
    if (bytes >= 0 && bytes <= 4 * 1024 * 1024)
        mCopyJob->RunNow(work, done);
    else
        mCopyJob->Start(work, done);
    return true;
}

bool MainWindow::_itemSelectAll_Action()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == txtFilter) {
        txtFilter->setSelection(0, int(txtFilter->text().size()));
    } else if (focus == txtSelected || (focus && txtSelected->isAncestorOf(focus))) {
        txtSelected->selectAll();
    } else if ((focus == boxContents || (focus && boxContents->isAncestorOf(focus)))
        && boxContents->MultipleSelection()) {
        SuppressSelectionUpdate = true;
        boxContents->selectAll();
        SuppressSelectionUpdate = false;
        UpdateSelectedContent();
    } else if ((focus == boxInputItems || (focus && boxInputItems->isAncestorOf(focus)))
        && boxInputItems->MultipleSelection()) {
        boxInputItems->selectAll();
    }
    return true;
}

bool MainWindow::_itemClose_Action()
{
    close();
    return true;
}

bool MainWindow::HandleMenuCommand(const QString& itemName)
{
    if (itemName == u"EditCopy")
        return _EditCopy_Action();
    if (itemName == u"itemSelectAll")
        return _itemSelectAll_Action();
    if (itemName == u"itemClose")
        return _itemClose_Action();
    if (itemName == u"itemPrint")
        return _itemPrint_Action();
    if (itemName == u"itemExportShown")
        return _itemExportShown_Action();
    return false;
}

void MainWindow::EnableMenuItems()
{
    QWidget* focus = QApplication::focusWidget();
    const bool inFilter = focus == txtFilter && !txtFilter->text().isEmpty();
    const bool inPane
        = (focus == txtSelected || (focus && txtSelected->isAncestorOf(focus))) && !txtSelected->document()->isEmpty();
    const bool inList
        = (focus == boxContents || (focus && boxContents->isAncestorOf(focus))) && boxContents->MultipleSelection();
    if (QAction* selectAll = MenuItem(QStringLiteral("itemSelectAll")))
        selectAll->setEnabled(inFilter || inPane || inList);
    if (QAction* exportShown = MenuItem(QStringLiteral("itemExportShown")))
        exportShown->setEnabled(boxContents->ListCount() > 0);
    if (ListboxCanCopy()) {
        if (QAction* copy = MenuItem(QStringLiteral("EditCopy")))
            copy->setEnabled(true);
    }
}
