// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "CancelToken.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class RowTextIndex;
class StringTable;
class StringTable_Multi;

// A file as it stood on disk: a file whose stamp is still the same has not changed since.
struct FileStamp
{
    qint64 size = -1; // -1: no regular file there
    qint64 modified = 0;
    qint64 changed = 0;
    quint64 inode = 0;
    quint64 device = 0;

    static FileStamp Of(const QByteArray& nativePath);
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The tables a build read, by the files' paths, each with the stamp its file had before it was
// read: a later build takes from here every file that has not changed since, instead of reading it
// again. The tables are never changed: the build copies them (sharing their text).
struct FilesRead
{
    struct File
    {
        FileStamp stamp;
        std::shared_ptr<const StringTable> table;
    };
    QHash<QString, File> files;
};

// The table of a set of files, ready to be shown: the files' notes in the files' order, duplicates
// removed when asked, and the filter's index of it.
struct BuiltTable
{
    std::shared_ptr<StringTable_Multi> table;
    std::shared_ptr<RowTextIndex> index;
    // Per file, in the files' order: why it was not read, or empty when it was.
    QStringList whyNot;
    // With the index: the table's distinct versions, latest first, for the window's range lists.
    QStringList versions;
    // With the index: the table's products (Products::Of).
    QStringList products;
    // What the build read, for the next build, when it was asked to keep it.
    std::shared_ptr<const FilesRead> read;

    // From a build that keeps what it read: the files read (a folder's files in its place), each
    // with its whyNot entry; per file or folder given, how its files fared; every folder looked
    // through; each file's stamp before it was read.
    struct Input
    {
        bool folder = false;
        int files = 0;
        int read = 0;
        int noNotes = 0; // read, but holding no release note
        int notRead = 0;
    };
    QStringList files;
    QList<Input> inputs;
    QStringList folders;
    QHash<QString, FileStamp> stamps;
};

namespace TableBuild {

// Called as files finish, from whichever thread read them: files done, files in all.
using Progress = std::function<void(int, int)>;

// Reads the files at once, as many at a time as the machine has cores (the calling thread is one
// of them), and joins their tables in the files' order. A file that fails, whatever the reason,
// leaves a reason in whyNot and no rows. Throws Cancelled soon after the token is cancelled.
BuiltTable Build(const QStringList& files, bool removeDuplicates, bool makeIndex, const CancelToken& cancel = {},
    const Progress& progress = {});
// The same, taking every file that has not changed since from what an earlier build read, and
// keeping what this one reads in the result for the next build. A folder among the files stands for
// the release-note files under it (FolderFiles).
BuiltTable Build(const QStringList& files, bool removeDuplicates, const FilesRead& before,
    const CancelToken& cancel = {}, const Progress& progress = {});

// Reads file number i, or says why not (a null table); called on several threads at once, and
// throws Cancelled soon after the token is cancelled.
using ReadOne = std::function<std::unique_ptr<StringTable>(int, QString&, const CancelToken&)>;
// The same for count files that readOne reads (files named by bytes, for instance).
BuiltTable Build(int count, const ReadOne& readOne, bool removeDuplicates, bool makeIndex,
    const CancelToken& cancel = {}, const Progress& progress = {});

} // namespace TableBuild

// Builds a table on a thread of its own and hands it, whole, to the thread that made this object.
// Deleting the object cancels the build and waits for the thread, which notices the cancel within
// a few milliseconds. Nothing is delivered after cancel().
class BackgroundTableBuild final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackgroundTableBuild)

public:
    // The files that have not changed since the earlier build that read `before` are not read again.
    BackgroundTableBuild(QStringList files, bool removeDuplicates, std::shared_ptr<const FilesRead> before = {},
        QObject* parent = nullptr);
    ~BackgroundTableBuild() override;

    void start();
    void cancel();
    bool isRunning() const { return mRunning; }
    // After cancel(): the object deletes itself once its thread has ended.
    void deleteWhenDone();

Q_SIGNALS:
    void progress(int filesDone, int filesInAll);
    void finished(const BuiltTable& result);

private:
    void poll();
    void threadEnded();
    // Cancels the build and waits for its thread, which notices within a few milliseconds.
    void stopThread();

    QStringList mFiles;
    bool mRemoveDuplicates;
    std::shared_ptr<const FilesRead> mBefore;
    bool mRunning = false;
    bool mDeleteWhenDone = false;
    // Written by the build's thread, read by this object's thread after joining it.
    BuiltTable mResult;
    bool mComplete = false;
    std::atomic<int> mFilesDone {0};
    std::atomic<int> mFilesInAll {0};
    std::atomic<bool> mThreadDone {false};
    int mFilesReported = 0;
    QTimer* mPoll = nullptr;
    CancelSource mCancel;
    std::thread mThread;
};
