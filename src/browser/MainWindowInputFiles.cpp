// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The input files: the list, the names line above it, dropping files and rebuilding the table.
#include "ChasingArrows.h"
#include "EventLoopYield.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "MessageBox.h"
#include "MiscHelpers.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "ReleaseNoteHelpers.h"
#include "RowTextIndex.h"
#include "StringHelpers.h"
#include "StringTableHelpers.h"
#include "StringTable_Multi.h"
#include "Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

namespace {

// The note shown beside a file that the last rebuild could not read.
const QString unreadableMark = QStringLiteral("   (can't be read)");
const QString noReaderMark = QStringLiteral("   (not a .txt or .html file: not read)");

} // namespace

QFileInfo MainWindow::InputItem(int row) const
{
    return QFileInfo(boxInputItems->CellTag(row, 1).toString());
}

QList<QFileInfo> MainWindow::ActiveFiles() const
{
    QList<QFileInfo> files;
    const int rows = boxInputItems->ListCount();
    for (int row = 0; row < rows; ++row) {
        if (boxInputItems->CellCheck(row, 0))
            files.append(InputItem(row));
    }
    return files;
}

bool MainWindow::ShowingFullPaths() const
{
    bool value = false;
    PreferencesModule::Prefs().GetPref(QStringLiteral("showInputItemPaths"), value);
    return value;
}

void MainWindow::UpdateControls()
{
    const bool any = boxInputItems->SelCount() > 0;
    btnDeleteInputItem->setEnabled(any);
    btnShowInputItem->setEnabled(any);
}

void MainWindow::ClearListboxSelection()
{
    boxInputItems->DeselectAll();
}

void MainWindow::AddInputItem(const QFileInfo& file, bool checked)
{
    if (StringHelpers::EndsWith(file.fileName(), {QStringLiteral(".pdf")})) {
        ShowMessageBox(tr("PDF release notes are not supported."),
            tr("As of REALbasic 2009 Release 1, public release notes are in PDF format, which Quorlin cannot read.")
                + Text::EndOfLine + Text::EndOfLine
                + tr("(If you know of some good free PDF parsing code for REALbasic, let me know...)"));
        return;
    }
    const int rows = boxInputItems->ListCount();
    for (int row = 0; row < rows; ++row) {
        if (MiscHelpers::Equals(InputItem(row), file)) {
            boxInputItems->SetSelected(row, true);
            return;
        }
    }
    if (!file.exists() || file.isDir())
        return;
    const QString path = file.absoluteFilePath();
    boxInputItems->InsertRow(0, {QString(), path});
    boxInputItems->SetCellCheck(0, 0, checked);
    boxInputItems->SetCellTag(0, 1, QVariant(path));
    InvalidateInputItems();
    boxInputItems->SetSelected(0, true);
}

void MainWindow::InvalidateInputItems()
{
    UpdateInputItemnames();
    ProcessInputItems();
}

void MainWindow::UpdateInputItemnames()
{
    const bool versions = ShowingFullPaths();
    QString partial;
    PreferencesModule::Prefs().GetPref(QStringLiteral("PartialPathMatch"), partial);
    QStringList names;
    for (const QFileInfo& file : ActiveFiles()) {
        names.append(
            versions ? ReleaseNoteHelpers::NormalizedReleaseVersion(file.absoluteFilePath()) : file.fileName());
        txtInputItems->setText(names.join(QStringLiteral(",   ")));
        QFont font = txtInputItems->font();
        font.setItalic(false);
        txtInputItems->setFont(font);
        txtInputItems->setPalette(QPalette());
        YieldToEventLoop();
    }
    txtInputItemsLabel->setText(
        names.size() >= 2 ? QString::number(names.size()) + tr(" input files:") : tr("Input file:"));
}

// Rebuilds into a new table and shows it only when it is complete, so that nothing reads a half-built
// table while the reading yields. A rebuild asked for meanwhile runs once, right after.
void MainWindow::ProcessInputItems()
{
    if (mRebuilding) {
        mRebuildPending = true;
        return;
    }
    QPointer<MainWindow> alive(this);
    mRebuilding = true;
    do {
        mRebuildPending = false;
        if (!ProcessingIsSuspended) {
            ChasingArrowsFile->show();
            ChasingArrowsFile->repaint();
            // The table being replaced goes first: keeping it while the next one is read would
            // double the memory a rebuild takes. List and table stay in step, both empty.
            boxContents->DeleteAllRows();
            mIndex.reset();
            mTable = std::make_shared<StringTable>();
            auto table = std::make_shared<StringTable_Multi>();
            for (const QFileInfo& file : ActiveFiles()) {
                table->Add(file.absoluteFilePath());
                YieldToEventLoop();
                if (!alive)
                    return;
                if (mRebuildPending)
                    break; // the list changed: start again
            }
            if (mRebuildPending)
                continue;
            if (!btnShowDupes->isChecked())
                StringTableHelpers::DedupeOnColumn(*table, 5, 0);
            if (!alive)
                return;
            mIndex = std::make_shared<RowTextIndex>(*table);
            mTable = std::move(table);
            markUnreadableFiles();
        }
        ChasingArrowsFile->hide();
        ProcessFilter();
        if (!alive)
            return;
    } while (mRebuildPending);
    mRebuilding = false;
}

// A file that was not read says so in the list, so that a user doesn't wonder where its notes are.
void MainWindow::markUnreadableFiles()
{
    const int rows = boxInputItems->ListCount();
    for (int row = 0; row < rows; ++row) {
        const QFileInfo file = InputItem(row);
        QString text = file.absoluteFilePath();
        if (!StringTable_Multi::HasReaderFor(text))
            text += noReaderMark;
        else if (!file.isFile() || !file.isReadable())
            text += unreadableMark;
        if (boxInputItems->Cell(row, 1) != text)
            boxInputItems->SetCell(row, 1, text);
    }
}

void MainWindow::btnDeleteInputItem_Action()
{
    int next = boxInputItems->ListCount();
    bool removedChecked = false;
    for (int row = boxInputItems->ListCount() - 1; row >= 0; --row) {
        if (boxInputItems->Selected(row)) {
            removedChecked = removedChecked || boxInputItems->CellCheck(row, 0);
            boxInputItems->RemoveRow(row);
            next = row;
        }
    }
    if (next < boxInputItems->ListCount())
        boxInputItems->SetSelected(next, true);
    else if (boxInputItems->ListCount() > 0)
        boxInputItems->SetSelected(boxInputItems->ListCount() - 1, true);
    if (removedChecked)
        InvalidateInputItems();
}

void MainWindow::btnShowInputItem_Action()
{
    const int rows = boxInputItems->ListCount();
    for (int row = 0; row < rows; ++row) {
        if (boxInputItems->Selected(row))
            MiscHelpers::ShowExternally(InputItem(row));
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    ClearListboxSelection();
    ProcessingIsSuspended = true;
    bool anyFile = false;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        AddInputItem(QFileInfo(url.toLocalFile()), true);
        anyFile = true;
        YieldToEventLoop();
    }
    ProcessingIsSuspended = false;
    if (anyFile)
        ProcessInputItems();
}
