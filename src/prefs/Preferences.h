// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QFileInfo>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;

// Orders keys without regard to letter case: "liveFilter" and "LIVEFILTER" are one key.
struct PreferencesKeyLess
{
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};

// The store of named text values behind every setting and every remembered window position. It
// lives in memory; Read fills it from its file and Save writes it back.
//
// The file has one entry per line: the key, a tab, and the value up to the end of the line (the
// value may hold further tabs). Typed accessors convert on the way in and out; each getter takes
// the default in its by-reference argument and leaves it when the key is absent.
class Preferences
{
public:
    using Dictionary = std::map<QString, QString, PreferencesKeyLess>;

    Preferences();
    // Saves the file once more when an entry changed since the last save.
    virtual ~Preferences();
    Q_DISABLE_COPY_MOVE(Preferences)

    // The separator between key and value in the file: a tab.
    QString Delimiter;
    // The file's name inside the user's configuration folder. A store without a name has no file:
    // it reads nothing and writes nothing.
    QString FolderItemName;

    // Replaces the entries with those of the file, when the file can be read. A file that is there
    // but can't be read (not the user's to read, not a regular file, too large) leaves the entries
    // as they were, says why in ReadError(), and is kept: no save writes over it until
    // ReplaceUnreadFile().
    virtual void Read();
    // Writes every entry to the file, atomically where the folder allows it: a save that fails
    // leaves the earlier file whole, and the user is told once, with the file's path and the
    // system's reason; the same failure again is not shown a second time.
    virtual void Save();

    virtual void SetPref(const QString& key, const QString& value);
    virtual void GetPref(const QString& key, QString& value) const;

    // Stores the window's bounds under name + "Left", "Top", "Width" and "Height". A null window
    // does nothing.
    virtual void SetWindowPos(const QString& name, const QWidget* window);
    // Moves the window from the stored keys and, when it can be resized, sizes it, then brings it
    // onto a screen that exists now. A null window does nothing.
    virtual void GetWindowPos(const QString& name, QWidget* window) const;

    // A number without a fraction is written without one; reading takes the leading number of the
    // text, 0 when there is none.
    virtual void GetPref(const QString& key, double& value) const;
    virtual void SetPref(const QString& key, double value);

    // Drops every entry; the file changes at the next Save.
    virtual void Clear();

    // A file is stored in its Base64 form. Reading a present key gives the file, or nil when it
    // can't be resolved any more; setting nil stores nothing.
    virtual void GetPref(const QString& key, QFileInfo& value) const;
    virtual void SetPref(const QString& key, const QFileInfo& value);

    // "true" or "false"; reading gives true only for "true" in any letter case.
    virtual void GetPref(const QString& key, bool& value) const;
    virtual void SetPref(const QString& key, bool value);

    // Decimal text. Reading takes the leading number of the text (0 when there is none), drops a
    // fraction and holds the result to the 32-bit range.
    virtual void GetPref(const QString& key, int& value) const;
    virtual void SetPref(const QString& key, int value);

    // Six hexadecimal digits, RRGGBB, written in capitals. A text of another length or with a
    // non-digit leaves the default.
    virtual void GetPref(const QString& key, QColor& value) const;
    virtual void SetPref(const QString& key, const QColor& value);

    // A pointer would silently pick the boolean setter.
    template<typename T> void SetPref(const QString& key, const T* value) = delete;

    // The window-position keys for bounds held outside a widget.
    void SetWindowPos(const QString& name, const QRect& bounds);
    void GetWindowPos(const QString& name, QRect& bounds, bool resizable) const;

    // The entries, created empty when there are none.
    Dictionary& Items();
    // The store's file in the user's configuration folder; it need not exist. Nil without a name.
    QFileInfo PrefsFolderItem() const;

    // Read and Save on a file given by its path. ReadFile is false, and the entries stay, when
    // there is no file or it can't be read; then ReadError() says why, or is empty when there is
    // no file. SaveFile is false when the file couldn't be written, with the system's reason in
    // SaveError(); it shows nothing.
    bool ReadFile(const QString& path);
    bool SaveFile(const QString& path);
    QString ReadError() const { return mReadError; }
    QString SaveError() const { return mSaveError; }

    // True while the store's file could not be read and is kept as it is: saves write nothing.
    bool KeepsUnreadFile() const { return mKeepUnreadFile; }
    // The user agreed to give up the file that could not be read: the next save replaces whatever
    // is in its place with a file of the entries.
    void ReplaceUnreadFile();

    // When on, reading takes only the application's keys with values of their types, and drops
    // the rest of the file; the application's own store reads this way. Off, every line is read.
    void SetKnownKeysOnly(bool on) { mKnownKeysOnly = on; }
    // Replaces the entries with those of a text or of the bytes of a file, in time linear in their
    // length. Bytes are decoded line by line: a line that is valid UTF-8 as UTF-8, any other line
    // as Latin-1.
    void ReadText(const QString& text);
    void ReadBytes(const QByteArray& bytes);

    // True when an entry changed since the file was last read or a save was last tried.
    bool HasUnsavedChanges() const { return mChanges != mSavedChanges; }
    // Called after an entry is added, changed or dropped (not for a value set to what it was).
    void SetChangeHook(std::function<void()> hook) { mChangeHook = std::move(hook); }

    // Where a window of that size goes when it is restored at the given place: onto the available
    // area of the screen it mostly lies on, or centred on the primary screen when no screen holds
    // enough of it. A window larger than the area is shrunk when it can be resized, and one of no
    // size (a stored width or height of 0 or less) gets `minimum`, then the same treatment.
    static QRect FitOnScreens(const QRect& bounds, const QList<QRect>& screens, const QRect& primary, bool resizable,
        const QSize& minimum = QSize(1, 1));

private:
    bool lookup(const QString& key, QString& value) const;
    struct KeptLine
    {
        QByteArrayView key;
        QByteArrayView value;
        bool present = false;
    };
    void readLine(QByteArrayView line, bool firstLine, std::vector<KeptLine>& kept);
    void addLine(const QString& line);
    QByteArray fileContent() const;
    void changed();

    std::unique_ptr<Dictionary> _Items;
    quint64 mChanges = 0;
    quint64 mSavedChanges = 0;
    bool mKnownKeysOnly = false;
    bool mKeepUnreadFile = false;
    bool mReplaceUnreadFile = false;
    QString mReadError;
    QString mSaveError;
    // The failure last shown to the user, until a save succeeds.
    QString mReportedFailure;
    std::function<void()> mChangeHook;
};
