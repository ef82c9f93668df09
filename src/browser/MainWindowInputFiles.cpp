// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The input files: the list, the names line above it, dropping files and rebuilding the table.
#include "Anchoring.h"
#include "ChasingArrows.h"
#include "ElidedLabel.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "MessageBox.h"
#include "MiscHelpers.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "ProductColumnTable.h"
#include "ReleaseNoteHelpers.h"
#include "RowTextIndex.h"
#include "StringHelpers.h"
#include "StringTableHelpers.h"
#include "StringTable_Multi.h"
#include "TableBuild.h"
#include "Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSet>

#include <optional>

// What the names line and the input list's marks say, worked out from the files.
struct MainWindow::InputNames
{
    QStringList names;
    int counted = 0;
    int notRead = 0;
    // Per file of the list, by absolute path: the text its row shows.
    QHash<QString, QString> rowTexts;
};

namespace {

// The note shown beside a file that the last rebuild could not read.
const QString unreadableMark = QStringLiteral("   (can't be read)");
const QString noReaderMark = QStringLiteral("   (no reader for this kind of file: not read)");

// What a file is on disk now, to see whether it changed since it was read.
FileStamp fileStamp(const QString& path)
{
    return FileStamp::Of(QFile::encodeName(path));
}

// A file's entry in the names line: its version (or its name, when the name holds none), marked
// when the file was not read. `read` tells whether it counts as an input file.
// A name that other files of the list share ('changelog.Debian.gz' of hundreds of packages) comes
// with the folder that holds it: 'curl/changelog.Debian.gz'.
QString inputItemName(const QFileInfo& file, bool versions, bool shared, const QString& whyNot, bool& read)
{
    const QString path = file.absoluteFilePath();
    QString name = versions ? ReleaseNoteHelpers::NormalizedReleaseVersion(path) : file.fileName();
    if (name.trimmed().isEmpty())
        name = file.fileName();
    if (shared && name == file.fileName())
        name = file.dir().dirName() + u'/' + name;
    read = StringTable_Multi::HasReaderFor(path) && file.isFile() && file.isReadable() && whyNot.isEmpty();
    return read ? name : name + QObject::tr(" (not read)");
}

struct InputRow
{
    QString path;
    bool checked = false;
    // For a folder, how its files fared in the last read (or nothing, when it was not read).
    std::optional<BuiltTable::Input> folder;
};

// What a folder's row and its entry in the names line say of its files.
QString folderCounts(const BuiltTable::Input& folder)
{
    QString counts = folder.files == 1 ? QObject::tr("1 file") : QObject::tr("%L1 files").arg(folder.files);
    if (folder.notRead > 0)
        counts += QObject::tr(", %L1 not read").arg(folder.notRead);
    if (folder.noNotes > 0)
        counts += QObject::tr(", %L1 without notes").arg(folder.noNotes);
    return counts;
}

// Looks at every file of the list: a few thousand of them may sit on a slow disk.
MainWindow::InputNames inputNamesOf(
    const QList<InputRow>& rows, const QHash<QString, QString>& whyNotRead, bool versions, const CancelToken& cancel)
{
    MainWindow::InputNames result;
    QHash<QString, int> nameCounts;
    for (const InputRow& row : rows) {
        if (row.checked && !row.folder)
            ++nameCounts[QFileInfo(row.path).fileName()];
    }
    for (const InputRow& row : rows) {
        cancel.ThrowIfCancelled();
        const QFileInfo file(row.path);
        if (file.isDir()) {
            // A folder counts the files of it that were read.
            const QString counts = row.folder ? folderCounts(*row.folder) : QString();
            if (row.checked) {
                result.names.append(
                    counts.isEmpty() ? file.fileName() : file.fileName() + QStringLiteral(" (") + counts + u')');
                result.counted += row.folder ? row.folder->read : 0;
                result.notRead += row.folder ? row.folder->notRead : 0;
            }
            result.rowTexts.insert(
                row.path, counts.isEmpty() ? row.path : row.path + QStringLiteral("   (") + counts + u')');
            continue;
        }
        const QString why = whyNotRead.value(row.path);
        if (row.checked) {
            bool read = false;
            const bool shared = nameCounts.value(file.fileName()) > 1;
            result.names.append(inputItemName(file, versions, shared, why, read));
            (read ? result.counted : result.notRead) += 1;
        }
        QString text = row.path;
        if (!StringTable_Multi::HasReaderFor(text))
            text += noReaderMark;
        else if (!why.isEmpty())
            text += QStringLiteral("   (") + why + u')';
        else if (!row.checked && (!file.isFile() || !file.isReadable()))
            text += unreadableMark;
        result.rowTexts.insert(row.path, text);
    }
    return result;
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
    AddInputItems(QList<InputFile> {{file, checked}});
}

void MainWindow::AddInputItems(const QList<QFileInfo>& files, bool checked)
{
    QList<InputFile> inputs;
    inputs.reserve(files.size());
    for (const QFileInfo& file : files)
        inputs.append({file, checked});
    AddInputItems(inputs);
}

void MainWindow::AddInputItems(const QList<InputFile>& files)
{
    // PDF files are refused with one message, however many of them came.
    QList<InputFile> wanted;
    bool anyPdf = false;
    for (const InputFile& input : files) {
        if (StringHelpers::EndsWith(input.file.fileName(), {QStringLiteral(".pdf")}))
            anyPdf = true;
        else
            wanted.append(input);
    }
    if (anyPdf) {
        ShowMessageBox(tr("PDF release notes are not supported."),
            tr("As of REALbasic 2009 Release 1, public release notes are in PDF format, which Quorlin cannot read.")
                + Text::EndOfLine + Text::EndOfLine
                + tr("(If you know of some good free PDF parsing code for REALbasic, let me know...)"));
    }

    // Each file of the list and each new one is looked at once.
    QHash<QString, int> rowOfFile;
    for (int row = boxInputItems->ListCount() - 1; row >= 0; --row)
        rowOfFile.insert(MiscHelpers::IdentityKey(InputItem(row)), row);
    QList<int> listedRows;
    QList<InputFile> added;
    QSet<QString> addedKeys;
    for (const InputFile& input : std::as_const(wanted)) {
        const QString key = MiscHelpers::IdentityKey(input.file);
        if (key.isEmpty())
            continue;
        if (const auto it = rowOfFile.constFind(key); it != rowOfFile.cend()) {
            listedRows.append(*it);
            continue;
        }
        if (addedKeys.contains(key) || !input.file.exists())
            continue;
        addedKeys.insert(key);
        added.append(input);
    }

    // New files go on top, the last one topmost, as adding them one after the other puts them.
    if (!added.isEmpty()) {
        QList<QStringList> cells;
        cells.reserve(added.size());
        for (qsizetype i = added.size() - 1; i >= 0; --i)
            cells.append({QString(), added.at(i).file.absoluteFilePath()});
        boxInputItems->InsertRows(0, cells);
        for (int row = 0; row < int(added.size()); ++row) {
            const InputFile& input = added.at(added.size() - 1 - row);
            boxInputItems->SetCellCheck(row, 0, input.checked);
            boxInputItems->SetCellTag(row, 1, QVariant(input.file.absoluteFilePath()));
        }
        mAddedFiles += int(added.size());
        for (int& row : listedRows)
            row += int(added.size());
    }
    // The new rows and the rows of files that were listed already are selected, added to the
    // selection there was.
    if (!added.isEmpty() || !listedRows.isEmpty()) {
        QList<int> select = boxInputItems->SelectedRows();
        for (int row = 0; row < int(added.size()); ++row)
            select.append(row);
        boxInputItems->SetSelectedRows(select + listedRows);
    }
    if (!listedRows.isEmpty())
        boxInputItems->scrollTo(boxInputItems->model()->index(listedRows.last(), 1));

    if (!added.isEmpty()) {
        InvalidateInputItems();
    } else if (!ProcessingIsSuspended) {
        // A file already in the list is only selected: nothing is read again, unless the files
        // were changed while processing was suspended. The filter applied meanwhile still reloads
        // the list.
        if (mRebuildPending)
            ProcessInputItems();
        else if (mFilterPending)
            ProcessFilter();
    }
}

void MainWindow::InvalidateInputItems()
{
    UpdateInputItemnames();
    ProcessInputItems();
}

void MainWindow::UpdateInputItemnames()
{
    showInputItemnames();
}

// The names line, the count and the input list's marks for the files as they stand: at once for a
// few files, off the GUI thread for many. A later change of the files starts it again, and the
// later one stands.
void MainWindow::showInputItemnames()
{
    QList<InputRow> rows;
    const int count = boxInputItems->ListCount();
    rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        const QString path = InputItem(row).absoluteFilePath();
        InputRow input {path, boxInputItems->CellCheck(row, 0), std::nullopt};
        if (const auto it = mFolderInputs.constFind(path); it != mFolderInputs.cend())
            input.folder = *it;
        rows.append(input);
    }
    const bool versions = ShowingFullPaths();
    QString partial;
    PreferencesModule::Prefs().GetPref(QStringLiteral("PartialPathMatch"), partial);
    const QHash<QString, QString> whyNotRead = mWhyNotRead;
    const auto work = [rows, whyNotRead, versions](
                          const CancelToken& cancel) { return inputNamesOf(rows, whyNotRead, versions, cancel); };
    const auto done = [this](InputNames&& names) { inputNamesDone(std::move(names)); };
    if (rows.size() <= ShortWorkLimit())
        mNamesJob->RunNow(work, done);
    else
        mNamesJob->Start(work, done);
}

void MainWindow::inputNamesDone(InputNames&& names)
{
    for (int row = 0; row < boxInputItems->ListCount(); ++row) {
        const QString path = InputItem(row).absoluteFilePath();
        const auto it = names.rowTexts.constFind(path);
        if (it != names.rowTexts.cend() && boxInputItems->Cell(row, 1) != *it)
            boxInputItems->SetCell(row, 1, *it);
    }
    showInputItemnames(names.names, names.counted, names.notRead);
}

void MainWindow::showInputItemnames(const QStringList& names, int counted, int notRead)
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
    QString label = counted >= 2 ? tr("%L1 input files").arg(counted) : tr("Input file");
    // Hundreds of changelogs are as many products: the count says how many.
    if (HasSeveralProducts())
        label += tr(", %L1 products").arg(mTableProducts.size());
    if (notRead > 0)
        label += tr(" (%L1 not read)").arg(notRead);
    txtInputItemsLabel->setText(label + u':');
    fitInputItemsLabel();
}

// The parts of a rebuild that live beside the controls: the timers that coalesce and pace it, the
// progress line and the watch on the files read.
void MainWindow::createRebuildMachinery()
{
    mNamesJob = std::make_unique<BackgroundJob<InputNames>>(this);
    mListJob = std::make_unique<BackgroundJob<ListResult>>(this);
    mPaneJob = std::make_unique<BackgroundJob<PaneResult>>(this);
    mExportJob = std::make_unique<BackgroundJob<QString>>(this);
    mCopyJob = std::make_unique<BackgroundJob<QString>>(this);
    mFitJob = std::make_unique<BackgroundJob<std::vector<int>>>(this);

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
    connect(mWatcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString& folder) {
        // A file may have come into a folder given, or gone from it.
        if (mWatchedFolders.contains(folder))
            mFolderChanged = true;
        mChangedFilesTimer->start();
    });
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
    mRebuilding = true;
    if (ActiveFiles().isEmpty()) {
        // Nothing to read: the empty table is there at once.
        mRebuildTimer->stop();
        startRebuild();
        return;
    }
    ChasingArrowsFile->show();
    mRebuildTimer->start();
}

void MainWindow::startRebuild()
{
    if (!mRebuilding || mBuild)
        return;
    QStringList paths;
    for (const QFileInfo& file : ActiveFiles())
        paths.append(file.absoluteFilePath());
    if (paths.isEmpty()) {
        BuiltTable empty;
        empty.table = std::make_shared<StringTable_Multi>();
        empty.index = std::make_shared<RowTextIndex>(*empty.table);
        mBuildFiles.clear();
        showTable(empty);
        return;
    }
    mBuildFiles = paths;
    mReadProgressDone = 0;
    mReadProgressAll = int(paths.size());
    // The files that didn't change since the last read are taken as they were read then.
    mBuild = new BackgroundTableBuild(paths, !btnShowDupes->isChecked(), mFilesRead, this);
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
    if (!mBuild || sender() != mBuild)
        return;
    mBuild->deleteLater();
    mBuild = nullptr;
    showTable(built);
}

// The new table replaces the one shown; the list follows once it is loaded from it.
void MainWindow::showTable(const BuiltTable& built)
{
    mRebuildTimer->stop();
    mProgressDelay->stop();

    // Why each file was not read; a folder's files are the build's, in the folder's place.
    mWhyNotRead.clear();
    const QStringList& files = built.files.isEmpty() ? mBuildFiles : built.files;
    for (qsizetype i = 0; i < built.whyNot.size() && i < files.size(); ++i) {
        if (!built.whyNot.at(i).isEmpty())
            mWhyNotRead.insert(files.at(i), built.whyNot.at(i));
    }
    mFolderInputs.clear();
    for (qsizetype i = 0; i < built.inputs.size() && i < mBuildFiles.size(); ++i) {
        if (built.inputs.at(i).folder)
            mFolderInputs.insert(mBuildFiles.at(i), built.inputs.at(i));
    }
    mReadFileStamps = built.stamps;
    mWatchedFolders = QSet<QString>(built.folders.cbegin(), built.folders.cend());
    mTable = built.table;
    mIndex = built.index;
    mFilesRead = built.read;
    mTableVersions = built.versions;
    mTableVersionsOf = built.index ? mTable.get() : nullptr;
    mTableProducts = built.products;
    mShownTable = mTableProducts.size() > 1 ? std::make_shared<ProductColumnTable>(mTable) : mTable;
    txtReadProgress->hide();
    txtInputItems->show();
    ChasingArrowsFile->hide();
    showInputItemnames();
    ProcessFilter();
    watchActiveFiles();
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

// The files of the table shown, and the folders that hold them (an editor that saves by renaming
// replaces the file, and the watch on the old one ends with it).
void MainWindow::watchActiveFiles()
{
    if (!mWatcher->files().isEmpty())
        mWatcher->removePaths(mWatcher->files());
    if (!mWatcher->directories().isEmpty())
        mWatcher->removePaths(mWatcher->directories());
    QStringList files;
    // The folders given are watched through and through: a file that appears in one is read. The
    // system has a limit on watches: past a few thousand, files are seen only when their folder
    // changes.
    constexpr qsizetype MostWatches = 4000;
    QSet<QString> folders;
    for (const QString& folder : std::as_const(mWatchedFolders)) {
        if (folders.size() < MostWatches)
            folders.insert(folder);
    }
    for (auto it = mReadFileStamps.cbegin(); it != mReadFileStamps.cend(); ++it) {
        const QFileInfo file(it.key());
        if (file.isFile() && files.size() < MostWatches)
            files.append(it.key());
        const QString folder = file.absolutePath();
        if (!folders.contains(folder) && QFileInfo(folder).isDir())
            folders.insert(folder);
    }
    if (!files.isEmpty())
        mWatcher->addPaths(files);
    if (!folders.isEmpty())
        mWatcher->addPaths(QStringList(folders.cbegin(), folders.cend()));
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
    if (!std::exchange(mFolderChanged, false) && !filesChangedSinceRead()) {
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
    for (int tableRow : selectedTableRows()) {
        if (mListTable->RowUtf8(bytes, tableRow)) {
            texts.append(bytes.toByteArray());
        } else {
            mListTable->GetRow(row, tableRow);
            texts.append(row.toUtf8());
        }
    }
    return texts;
}

QList<int> MainWindow::selectedTableRows() const
{
    QList<int> rows;
    for (int listRow : boxContents->SelectedRows()) {
        const int tableRow = boxContents->CellTag(listRow, 0).toInt();
        if (tableRow >= 0 && tableRow < mListTable->RowCount())
            rows.append(tableRow);
    }
    return rows;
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

void MainWindow::showWhyFolderFilesNotRead(int row)
{
    const QString folder = InputItem(row).absoluteFilePath();
    if (!mFolderInputs.contains(folder))
        return;
    const QString inside = QDir::cleanPath(folder) + u'/';
    QStringList lines;
    int withoutNotes = 0;
    for (auto it = mWhyNotRead.cbegin(); it != mWhyNotRead.cend(); ++it) {
        if (!it.key().startsWith(inside))
            continue;
        if (it.value() == StringTable_Multi::NoReleaseNotes)
            ++withoutNotes;
        else
            lines.append(it.key().mid(inside.size()) + QStringLiteral(": ") + it.value());
    }
    lines.sort();
    if (withoutNotes > 0)
        lines.append(tr("%L1 files named like release notes hold none (a README, a manual).").arg(withoutNotes));
    ShowMessageBox(lines.isEmpty() ? tr("Every file in \"%1\" was read.").arg(QDir::toNativeSeparators(folder))
                                   : tr("Not every file in \"%1\" was read.").arg(QDir::toNativeSeparators(folder)),
        lines.join(u'\n'));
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
