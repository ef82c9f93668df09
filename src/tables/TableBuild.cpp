// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "TableBuild.h"

#include "FolderFiles.h"
#include "ProductColumnTable.h"
#include "RowTextIndex.h"
#include "StringTableHelpers.h"
#include "StringTable_Multi.h"
#include "VersionRange.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/stat.h>
#include <vector>

BuiltTable TableBuild::Build(const QStringList& files, bool removeDuplicates, bool makeIndex, const CancelToken& cancel,
    const Progress& progress)
{
    return Build(
        int(files.size()),
        [&files](int i, QString& whyNot, const CancelToken& token) {
            return StringTable_Multi::ReadFile(files.at(i), whyNot, token);
        },
        removeDuplicates, makeIndex, cancel, progress);
}

namespace {

BuiltTable build(int count, const TableBuild::ReadOne& readOne, bool removeDuplicates, bool makeIndex,
    const CancelToken& cancel, const TableBuild::Progress& progress);

} // namespace

// Nanosecond stamps are used so that two writes in the same second still differ. A path that
// cannot be looked at, or that is not a regular file, keeps size -1. The reader below treats that
// as having no stamp, so the file is read afresh and never kept.
FileStamp FileStamp::Of(const QByteArray& nativePath)
{
    FileStamp stamp;
    struct stat info
    { };
    if (::stat(nativePath.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return stamp;
    stamp.size = info.st_size;
    // Seconds and nanoseconds are folded into one count: 12 s and 500 ns gives 12000000500. The
    // changed field, the inode's status time, also moves when a write sets the modification time
    // back.
    stamp.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changed = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    stamp.inode = info.st_ino;
    stamp.device = info.st_dev;
    return stamp;
}

BuiltTable TableBuild::Build(const QStringList& inputs, bool removeDuplicates, const FilesRead& before,
    const CancelToken& cancel, const Progress& progress)
{
    // Folders stand for the files under them; each file's input is kept, to say how it fared.
    QStringList files;
    QList<int> owners;
    std::vector<char> fromFolder;
    QStringList folders;
    QList<BuiltTable::Input> summaries(inputs.size());
    // The lists files, owners and fromFolder grow in lockstep. Entry i of each describes the same
    // file, and owners[i] is the index of the input that named it.
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        if (QFileInfo(inputs.at(i)).isDir()) {
            summaries[i].folder = true;
            for (const QString& file : FolderFiles::Find(inputs.at(i), &folders, cancel)) {
                files.append(file);
                owners.append(int(i));
                fromFolder.push_back(1);
            }
        } else {
            files.append(inputs.at(i));
            owners.append(int(i));
            fromFolder.push_back(0);
        }
    }

    const auto read = std::make_shared<FilesRead>();
    // Both vectors have one slot per file, so each worker writes only the slot of its own index
    // and needs no lock.
    std::vector<FilesRead::File> kept(size_t(files.size()));
    std::vector<FileStamp> stamps(size_t(files.size()));
    // A file's stamp is taken before it is read: a file that changes while it is read is read again
    // the next time.
    const auto readOne = [&](int i, QString& whyNot, const CancelToken& token) -> std::unique_ptr<StringTable> {
        const QString& path = files.at(i);
        const FileStamp stamp = FileStamp::Of(QFile::encodeName(path));
        stamps[size_t(i)] = stamp;
        if (stamp.size >= 0) {
            const auto it = before.files.constFind(path);
            // A kept table is reused only when all five stamp fields match. The worker gets a copy
            // because the joined table takes ownership of what it is given, while the shared
            // original stays in FilesRead. If Copy gives null, the file is simply read again.
            if (it != before.files.cend() && it->stamp == stamp) {
                if (std::unique_ptr<StringTable> copy = it->table->Copy()) {
                    kept[size_t(i)] = *it;
                    return copy;
                }
            }
        }
        std::unique_ptr<StringTable> table = fromFolder[size_t(i)]
            ? StringTable_Multi::ReadFolderFile(path, whyNot, token)
            : StringTable_Multi::ReadFile(path, whyNot, token);
        // A failed read, or a file without a stamp, is returned without being kept for the next
        // build.
        if (!table || stamp.size < 0)
            return table;
        std::unique_ptr<StringTable> copy = table->Copy();
        if (!copy)
            return table;
        // The original goes into kept and the copy goes to the join, so a kept table is never one
        // the build owns.
        kept[size_t(i)] = {stamp, std::shared_ptr<const StringTable>(std::move(table))};
        return copy;
    };
    BuiltTable result = build(int(files.size()), readOne, removeDuplicates, true, cancel, progress);
    // This runs after every worker has ended. Only files whose table was kept enter read, but
    // every file's stamp is recorded, including size -1.
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (kept[size_t(i)].table)
            read->files.insert(files.at(i), kept[size_t(i)]);
        result.stamps.insert(files.at(i), stamps[size_t(i)]);
        // Tallies per input: a folder of three files where one is read, one gives NoReleaseNotes
        // and one fails yields files 3, read 1, noNotes 1, notRead 1.
        BuiltTable::Input& input = summaries[owners.at(i)];
        ++input.files;
        const QString& why = result.whyNot.at(i);
        if (why.isEmpty())
            ++input.read;
        else if (why == StringTable_Multi::NoReleaseNotes)
            ++input.noNotes;
        else
            ++input.notRead;
    }
    result.read = read;
    result.inputs = summaries;
    result.folders = folders;
    result.files = files;
    return result;
}

BuiltTable TableBuild::Build(int count, const ReadOne& readOne, bool removeDuplicates, bool makeIndex,
    const CancelToken& cancel, const Progress& progress)
{
    return build(count, readOne, removeDuplicates, makeIndex, cancel, progress);
}

namespace {

BuiltTable build(int count, const TableBuild::ReadOne& readOne, bool removeDuplicates, bool makeIndex,
    const CancelToken& cancel, const TableBuild::Progress& progress)
{
    std::vector<std::unique_ptr<StringTable>> tables(static_cast<size_t>(count));
    std::vector<QString> whyNot(static_cast<size_t>(count));
    std::atomic<int> next {0};
    std::atomic<int> done {0};

    // Each thread takes the next file until none is left; a file's result goes to its own slot.
    auto readFiles = [&] {
        // next++ is atomic, so each index goes to exactly one thread. With count 3 and four
        // threads, the thread that draws 3 stops at once.
        for (int i = next++; i < count; i = next++) {
            if (cancel.IsCancelled())
                return;
            QString& reason = whyNot[size_t(i)];
            try {
                tables[size_t(i)] = readOne(i, reason, cancel);
            } catch (const Cancelled&) {
                return;
            } catch (const std::exception& e) {
                reason = QString::fromUtf8(e.what());
            } catch (...) {
                // The reason below.
            }
            // A null table with no reason, as after catch (...), gets a generic reason. So a
            // whyNot entry is empty only for a file that gave a table.
            if (!tables[size_t(i)] && reason.isEmpty())
                reason = QStringLiteral("could not be read");
            // done counts files in the order they finish, not by index, and progress may run on
            // any worker thread.
            const int finished = ++done;
            if (progress)
                progress(finished, count);
        }
    };

    // The calling thread is one of the readers. For example, 3 files on 8 cores gives 3 threads,
    // the caller plus 2 helpers; 0 files gives 1 thread, whose loop ends at once.
    const int threads = std::max(1, std::min(count, QThread::idealThreadCount()));
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(threads - 1));
    // Each helper gets a copy of the lambda, but it captures by reference, so all threads share
    // next, done and the slots.
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(readFiles);
    readFiles();
    for (std::thread& helper : helpers)
        helper.join();
    // This throws only after every helper has joined, so no thread still writes into the vectors
    // on this stack.
    cancel.ThrowIfCancelled();

    BuiltTable result;
    result.table = std::make_shared<StringTable_Multi>();
    // Tables are added in file order, not finish order, so rows follow the input order whatever
    // the threads did.
    for (int i = 0; i < count; ++i) {
        result.whyNot.append(whyNot[size_t(i)]);
        if (tables[size_t(i)])
            result.table->AddTable(std::move(tables[size_t(i)]));
    }
    // Duplicates are removed before the index is built, so the index covers only the rows that
    // remain.
    if (removeDuplicates)
        StringTableHelpers::DedupeOnColumn(*result.table, 5, 0, cancel);
    // Versions and products come only with the index; with makeIndex false they stay empty.
    if (makeIndex) {
        result.index = std::make_shared<RowTextIndex>(*result.table, cancel);
        result.versions = VersionOrder::VersionsOf(*result.table, StringTableHelpers::VersionColumn);
        result.products = Products::Of(*result.table);
    }
    cancel.ThrowIfCancelled();
    return result;
}

} // namespace

BackgroundTableBuild::BackgroundTableBuild(
    QStringList files, bool removeDuplicates, std::shared_ptr<const FilesRead> before, QObject* parent)
    : QObject(parent)
    , mFiles(std::move(files))
    , mRemoveDuplicates(removeDuplicates)
    , mBefore(before ? std::move(before) : std::make_shared<FilesRead>())
{
    // The application may end while a read runs: the thread must not outlive what it uses.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // On quit, the thread is cancelled and joined while the application still exists.
        connect(app, &QCoreApplication::aboutToQuit, this, &BackgroundTableBuild::stopThread);
    }
}

BackgroundTableBuild::~BackgroundTableBuild()
{
    // Joining blocks the owning thread until the worker notices the cancel.
    stopThread();
}

void BackgroundTableBuild::stopThread()
{
    // Cancel is set before the join, so the build stops soon rather than running to its end.
    mCancel.Cancel();
    if (mThread.joinable())
        mThread.join();
}

void BackgroundTableBuild::start()
{
    // A call while a build runs, or before its thread has been joined, is ignored.
    if (mRunning || mThread.joinable())
        return;
    mRunning = true;
    // The thread says how far it got through atomics only; this object's thread looks at them
    // from a timer, takes the table once it has joined the thread, and so never shares anything
    // with it through the event queue.
    mPoll = new QTimer(this);
    // The 15 ms interval bounds how late progress and the end of the build are seen.
    mPoll->setInterval(15);
    connect(mPoll, &QTimer::timeout, this, &BackgroundTableBuild::poll);
    mPoll->start();
    mThread = std::thread([this] {
        try {
            mResult
                = TableBuild::Build(mFiles, mRemoveDuplicates, *mBefore, mCancel.Token(), [this](int done, int all) {
                      mFilesInAll.store(all, std::memory_order_relaxed);
                      mFilesDone.store(done, std::memory_order_relaxed);
                  });
            mComplete = true;
        } catch (...) {
            // Cancelled, or out of memory: nothing to hand over.
        }
        // The release store publishes mResult and mComplete to the acquire load in poll, and the
        // join in threadEnded orders them as well.
        mThreadDone.store(true, std::memory_order_release);
    });
}

void BackgroundTableBuild::poll()
{
    const int done = mFilesDone.load(std::memory_order_relaxed);
    // Progress is emitted only when the count has moved, and never after a cancel.
    if (done != mFilesReported && !mCancel.IsCancelled()) {
        mFilesReported = done;
        Q_EMIT progress(done, mFilesInAll.load(std::memory_order_relaxed));
    }
    if (mThreadDone.load(std::memory_order_acquire)) {
        mPoll->stop();
        threadEnded();
    }
}

void BackgroundTableBuild::cancel()
{
    mCancel.Cancel();
}

void BackgroundTableBuild::deleteWhenDone()
{
    cancel();
    // While the build runs, deletion waits for threadEnded; otherwise it is queued at once.
    if (mRunning)
        mDeleteWhenDone = true;
    else
        deleteLater();
}

void BackgroundTableBuild::threadEnded()
{
    if (mThread.joinable())
        mThread.join();
    mRunning = false;
    // Once deletion has been asked for, nothing is emitted.
    if (mDeleteWhenDone) {
        deleteLater();
        return;
    }
    if (mComplete && !mCancel.IsCancelled()) {
        // The member is emptied before the emit, so this object holds no part of the result once
        // the receiver has it.
        const BuiltTable result = std::move(mResult);
        mResult = BuiltTable();
        Q_EMIT finished(result);
    }
}
