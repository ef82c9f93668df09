// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The input files: the list, the names line above it, dropping files and rebuilding the table.
#include "Anchoring.h"
#include "ChasingArrows.h"
#include "ElidedLabel.h"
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
#include "TableBuild.h"
#include "Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QThread>

namespace {

// The note shown beside a file that the last rebuild could not read.
const QString unreadableMark = QStringLiteral("   (can't be read)");
const QString noReaderMark = QStringLiteral("   (not a .txt or .html file: not read)");

// Size and modification time of a file, to see whether it changed since it was read.
QPair<qint64, qint64> fileStamp(const QString& path)
{
    const QFileInfo file(path);
    return file.exists() ? qMakePair(file.size(), file.lastModified().toMSecsSinceEpoch()) : qMakePair(-1LL, -1LL);
}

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
            boxInputItems->scrollTo(boxInputItems->model()->index(row, 1));
            return;
        }
    }
    if (!file.exists() || file.isDir())
        return;
    const QString path = file.absoluteFilePath();
    boxInputItems->InsertRow(0, {QString(), path});
    boxInputItems->SetCellCheck(0, 0, checked);
    boxInputItems->SetCellTag(0, 1, QVariant(path));
    ++mAddedFiles;
    // Selected before the names line is built: that yields, and the row may be gone after it.
    boxInputItems->SetSelected(0, true);
    InvalidateInputItems();
}

void MainWindow::AddInputItems(const QList<QFileInfo>& files, bool checked)
{
    QPointer<MainWindow> alive(this);
    const bool wasSuspended = ProcessingIsSuspended;
    ProcessingIsSuspended = true;
    const int addedBefore = mAddedFiles;
    for (const QFileInfo& file : files) {
        AddInputItem(file, checked);
        YieldToEventLoop();
        if (!alive)
            return;
    }
    ProcessingIsSuspended = wasSuspended;
    if (ProcessingIsSuspended)
        return;
    // A file already in the list is only selected: nothing is read again, unless the files were
    // changed meanwhile (checked, moved, removed). The filter applied meanwhile (OK pressed while
    // the files came in) still reloads the list.
    if (mAddedFiles != addedBefore || mRebuildPending)
        ProcessInputItems();
    else if (mFilterPending)
        ProcessFilter();
}

void MainWindow::InvalidateInputItems()
{
    UpdateInputItemnames();
    ProcessInputItems();
}

// A file's entry in the names line: its version (or its name, when the name holds none), marked
// when the file was not read. `read` tells whether it counts as an input file.
QString MainWindow::inputItemName(const QFileInfo& file, bool versions, bool& read) const
{
    const QString path = file.absoluteFilePath();
    QString name = versions ? ReleaseNoteHelpers::NormalizedReleaseVersion(path) : file.fileName();
    if (name.trimmed().isEmpty())
        name = file.fileName();
    read = StringTable_Multi::HasReaderFor(path) && file.isFile() && file.isReadable()
        && mWhyNotRead.value(path).isEmpty();
    return read ? name : name + tr(" (not read)");
}

void MainWindow::UpdateInputItemnames()
{
    // The loop yields: a change of the files meanwhile builds the line again, and that one stands.
    const quint64 call = ++mNamesCalls;
    QPointer<MainWindow> alive(this);
    const bool versions = ShowingFullPaths();
    QString partial;
    PreferencesModule::Prefs().GetPref(QStringLiteral("PartialPathMatch"), partial);
    QStringList names;
    for (const QFileInfo& file : ActiveFiles()) {
        bool read = false;
        const QString name = inputItemName(file, versions, read);
        if (!alive || call != mNamesCalls)
            return;
        names.append(name);
        txtInputItems->setText(names.join(QStringLiteral(",   ")));
        QFont font = txtInputItems->font();
        font.setItalic(false);
        txtInputItems->setFont(font);
        txtInputItems->setPalette(QPalette());
        YieldToEventLoop();
        if (!alive || call != mNamesCalls)
            return;
    }
    // A read may have ended meanwhile and found files unreadable: the line says what is known now.
    showInputItemnames();
}

// The names line and the count of the active files as they stand.
void MainWindow::showInputItemnames()
{
    // Looking at the files yields; a line begun meanwhile has the later word.
    const quint64 call = ++mNamesCalls;
    QPointer<MainWindow> alive(this);
    const QList<QFileInfo> files = ActiveFiles();
    const bool versions = ShowingFullPaths();
    QStringList names;
    int counted = 0;
    for (const QFileInfo& file : files) {
        bool read = false;
        names.append(inputItemName(file, versions, read));
        counted += read ? 1 : 0;
        if (!alive || call != mNamesCalls)
            return;
    }
    showInputItemnames(names, counted);
}

void MainWindow::showInputItemnames(const QStringList& names, int counted)
{
    // With no file ticked the line, grey and italic, and the empty notes list say how to add one.
    const bool none = names.isEmpty();
    boxContents->SetEmptyText(none ? invitation() : QString());
    QFont font = txtInputItems->font();
    font.setItalic(none);
    txtInputItems->setFont(font);
    txtInputItems->setPalette(QPalette());
    applyColors();
    txtInputItems->setText(none ? invitation() : names.join(QStringLiteral(",   ")));
    QStringList lines;
    for (const QString& name : names)
        lines.append(ElidedLabel::OneLine(name));
    txtInputItems->setToolTip(lines.join(u'\n'));
    txtInputItemsLabel->setText(counted >= 2 ? QString::number(counted) + tr(" input files:") : tr("Input file:"));
}

// The parts of a rebuild that live beside the controls: the timers that coalesce and pace it, the
// progress line and the watch on the files read.
void MainWindow::createRebuildMachinery()
{
    mRebuildTimer = new QTimer(this);
    mRebuildTimer->setSingleShot(true);
    mRebuildTimer->setInterval(0);
    connect(mRebuildTimer, &QTimer::timeout, this, &MainWindow::startRebuild);

    mProgressDelay = new QTimer(this);
    mProgressDelay->setSingleShot(true);
    mProgressDelay->setInterval(300);
    connect(mProgressDelay, &QTimer::timeout, this, [this] {
        if (!mRebuilding)
            return;
        showReadProgress(mReadProgressDone, mReadProgressAll);
        txtReadProgress->show();
        txtInputItems->hide();
    });

    txtReadProgress = new ElidedLabel(txtInputItems->parentWidget());
    txtReadProgress->setObjectName(QStringLiteral("txtReadProgress"));
    txtReadProgress->setFont(txtInputItems->font());
    QFont plain = txtReadProgress->font();
    plain.setItalic(false);
    plain.setBold(false);
    txtReadProgress->setFont(plain);
    txtReadProgress->setGeometry(txtInputItems->geometry());
    Anchoring::SetLocks(txtReadProgress, Anchoring::LocksOf(txtInputItems));
    txtReadProgress->hide();

    mChangedFilesTimer = new QTimer(this);
    mChangedFilesTimer->setSingleShot(true);
    mChangedFilesTimer->setInterval(250);
    connect(mChangedFilesTimer, &QTimer::timeout, this, &MainWindow::reloadChangedFiles);
    mWatcher = new QFileSystemWatcher(this);
    connect(mWatcher, &QFileSystemWatcher::fileChanged, mChangedFilesTimer, qOverload<>(&QTimer::start));
    connect(mWatcher, &QFileSystemWatcher::directoryChanged, mChangedFilesTimer, qOverload<>(&QTimer::start));
}

// Asks for a new table of the active files. The files are read on worker threads; until the new
// table is complete the window keeps the one it shows, and stays free to use. Requests that come
// together start one read, and a request while a read runs cancels that read: the latest wins.
void MainWindow::ProcessInputItems()
{
    if (ProcessingIsSuspended) {
        // The table is rebuilt when processing resumes.
        mRebuildPending = true;
        if (!mRebuilding)
            ChasingArrowsFile->hide();
        ProcessFilter();
        return;
    }
    mRebuildPending = false;
    if (mBuild) {
        mBuild->deleteWhenDone();
        mBuild = nullptr;
    }
    if (ActiveFiles().isEmpty()) {
        // Nothing to read: the empty table is there at once.
        mRebuildTimer->stop();
        mRebuilding = true;
        startRebuild();
        return;
    }
    mRebuilding = true;
    ChasingArrowsFile->show();
    ChasingArrowsFile->repaint();
    mRebuildTimer->start();
}

void MainWindow::startRebuild()
{
    if (!mRebuilding || mBuild)
        return;
    QStringList paths;
    mReadFileStamps.clear();
    for (const QFileInfo& file : ActiveFiles()) {
        const QString path = file.absoluteFilePath();
        paths.append(path);
        mReadFileStamps.insert(path, fileStamp(path));
    }
    if (paths.isEmpty()) {
        BuiltTable empty;
        empty.table = std::make_shared<StringTable_Multi>();
        empty.index = std::make_shared<RowTextIndex>(*empty.table);
        showTable(empty);
        return;
    }
    mBuildFiles = paths;
    mReadProgressDone = 0;
    mReadProgressAll = int(paths.size());
    mBuild = new BackgroundTableBuild(paths, !btnShowDupes->isChecked(), this);
    connect(mBuild, &BackgroundTableBuild::progress, this, &MainWindow::showReadProgress);
    connect(mBuild, &BackgroundTableBuild::finished, this, &MainWindow::tableBuilt);
    mProgressDelay->start();
    mBuild->start();
}

void MainWindow::showReadProgress(int filesDone, int filesInAll)
{
    mReadProgressDone = filesDone;
    mReadProgressAll = filesInAll;
    txtReadProgress->setText(filesDone < filesInAll ? tr("Reading %1 of %2 files…").arg(filesDone + 1).arg(filesInAll)
                                                    : tr("Sorting out the notes…"));
}

void MainWindow::tableBuilt(const BuiltTable& built)
{
    if (sender() != mBuild)
        return;
    mBuild->deleteLater();
    mBuild = nullptr;
    showTable(built);
}

void MainWindow::showTable(const BuiltTable& built)
{
    mRebuildTimer->stop();
    mProgressDelay->stop();

    mWhyNotRead.clear();
    for (qsizetype i = 0; i < built.whyNot.size() && i < mBuildFiles.size(); ++i) {
        if (!built.whyNot.at(i).isEmpty())
            mWhyNotRead.insert(mBuildFiles.at(i), built.whyNot.at(i));
    }
    mTable = built.table;
    mIndex = built.index;
    mTableVersions = built.versions;
    mTableVersionsOf = built.index ? mTable.get() : nullptr;
    mRebuilding = false;
    txtReadProgress->hide();
    txtInputItems->show();
    ChasingArrowsFile->hide();
    markUnreadableFiles();
    ProcessFilter();
    if (!mReselectAfterBuild.isEmpty()) {
        reselectRows(mReselectAfterBuild);
        mReselectAfterBuild.clear();
    }
    watchActiveFiles();
    Q_EMIT TableShown();
    // A file that changed while it was read is read again.
    if (filesChangedSinceRead())
        mChangedFilesTimer->start();
}

bool MainWindow::filesChangedSinceRead() const
{
    for (auto it = mReadFileStamps.cbegin(); it != mReadFileStamps.cend(); ++it) {
        if (fileStamp(it.key()) != it.value())
            return true;
    }
    return false;
}
// A file that was not read says so in the list, with the reason, so that a user doesn't wonder
// where its notes are.
void MainWindow::markUnreadableFiles()
{
    for (int row = 0; row < boxInputItems->ListCount(); ++row) {
        const QFileInfo file = InputItem(row);
        const QString path = file.absoluteFilePath();
        const bool checked = boxInputItems->CellCheck(row, 0);
        QString text = path;
        const QString why = mWhyNotRead.value(text);
        if (!StringTable_Multi::HasReaderFor(text))
            text += noReaderMark;
        else if (!why.isEmpty())
            text += QStringLiteral("   (") + why + u')';
        else if (!checked && (!file.isFile() || !file.isReadable()))
            text += unreadableMark;
        // The checks yield to the event loop: a row removed or moved meanwhile is left to the
        // rebuild that its change asked for.
        if (row >= boxInputItems->ListCount() || InputItem(row).absoluteFilePath() != path)
            continue;
        if (boxInputItems->Cell(row, 1) != text)
            boxInputItems->SetCell(row, 1, text);
    }
    showInputItemnames();
}

// The files of the table shown, and the folders that hold them (an editor that saves by renaming
// replaces the file, and the watch on the old one ends with it).
void MainWindow::watchActiveFiles()
{
    if (!mWatcher->files().isEmpty())
        mWatcher->removePaths(mWatcher->files());
    if (!mWatcher->directories().isEmpty())
        mWatcher->removePaths(mWatcher->directories());
    QStringList files;
    QStringList folders;
    for (auto it = mReadFileStamps.cbegin(); it != mReadFileStamps.cend(); ++it) {
        const QFileInfo file(it.key());
        if (file.isFile())
            files.append(it.key());
        const QString folder = file.absolutePath();
        if (!folders.contains(folder) && QFileInfo(folder).isDir())
            folders.append(folder);
    }
    if (!files.isEmpty())
        mWatcher->addPaths(files);
    if (!folders.isEmpty())
        mWatcher->addPaths(folders);
}

// Something changed in a watched file or folder: read again when an active file now differs
// from what was read (changed, replaced, gone or back), keeping the filter and the selection.
void MainWindow::reloadChangedFiles()
{
    if (mRebuilding) {
        // The read under way may have seen the old bytes: look again when it is done.
        mChangedFilesTimer->start();
        return;
    }
    if (!filesChangedSinceRead()) {
        watchActiveFiles();
        return;
    }
    mReselectAfterBuild = selectedRowTexts();
    ProcessInputItems();
}

QList<QByteArray> MainWindow::selectedRowTexts() const
{
    QList<QByteArray> texts;
    QString row;
    QByteArrayView bytes;
    for (int listRow : boxContents->SelectedRows()) {
        const int tableRow = boxContents->CellTag(listRow, 0).toInt();
        if (tableRow < 0 || tableRow >= mListTable->RowCount())
            continue;
        if (mListTable->RowUtf8(bytes, tableRow)) {
            texts.append(bytes.toByteArray());
        } else {
            mListTable->GetRow(row, tableRow);
            texts.append(row.toUtf8());
        }
    }
    return texts;
}

void MainWindow::reselectRows(const QList<QByteArray>& rowTexts)
{
    const QSet<QByteArray> wanted(rowTexts.cbegin(), rowTexts.cend());
    QList<int> rows;
    QString row;
    QByteArrayView bytes;
    const int count = boxContents->ListCount();
    for (int listRow = 0; listRow < count; ++listRow) {
        const int tableRow = boxContents->CellTag(listRow, 0).toInt();
        bool found = false;
        if (mListTable->RowUtf8(bytes, tableRow)) {
            found = wanted.contains(bytes.toByteArray());
        } else {
            mListTable->GetRow(row, tableRow);
            found = wanted.contains(row.toUtf8());
        }
        if (found)
            rows.append(listRow);
    }
    if (!rows.isEmpty())
        boxContents->SetSelectedRows(rows);
}

bool MainWindow::WaitForTable(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (mRebuilding && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (mRebuilding)
            QThread::msleep(1);
    }
    return !mRebuilding;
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
    else if (boxInputItems->ListCount() == 0)
        // Nothing to read again, but the invitation to tick a file becomes one to add a file.
        showInputItemnames();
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
    QList<QFileInfo> files;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            files.append(QFileInfo(url.toLocalFile()));
    }
    AddInputItems(files, true);
}
