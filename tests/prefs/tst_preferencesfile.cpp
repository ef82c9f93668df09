// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "FileSystemConditions.h"
#include "MessageBox.h"
#include "Preferences.h"
#include "PreferencesFile.h"
#include "PreferencesModule.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// The settings file on disk against a full disk, things that aren't files in its place, links that
// lead elsewhere and a file that the user can't read: the settings are never lost, and nothing
// outside them is read for long or written at all.
namespace {

const QString FileName = QStringLiteral("Quorlin Preferences");

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

bool isRoot()
{
    return ::geteuid() == 0;
}

// What is at a path, as far as a save could change it: its kind, the link's target, the file's
// inode, owner, mode and content.
QString describe(const QString& path)
{
    struct stat info
    { };
    if (::lstat(encoded(path).constData(), &info) != 0)
        return QStringLiteral("nothing");
    QString text
        = QStringLiteral("mode %1 owner %2 inode %3").arg(info.st_mode, 0, 8).arg(info.st_uid).arg(info.st_ino);
    if (S_ISLNK(info.st_mode))
        return text + QStringLiteral(" link to ") + QFile::symLinkTarget(path);
    if (S_ISREG(info.st_mode)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            hash.addData(&file);
            text += QStringLiteral(" size %1 sha256 %2")
                        .arg(info.st_size)
                        .arg(QString::fromLatin1(hash.result().toHex()));
        }
    }
    return text;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<unreadable>");
}

bool writeContent(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A settings line of exactly `size` bytes.
QByteArray lineOfSize(const char* key, qsizetype size)
{
    QByteArray line = QByteArray(key) + '\t';
    line += QByteArray(size - line.size() - 1, 'v');
    return line + '\n';
}

} // namespace

class TestPreferencesFile final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void save_failedWrite_leavesTheFileByteForByte_data();
    void save_failedWrite_leavesTheFileByteForByte();
    void read_notARegularFile_isNeitherReadNorReplaced_data();
    void read_notARegularFile_isNeitherReadNorReplaced();
    void read_sizeLimit_data();
    void read_sizeLimit();
    void save_throughALink_onlyIntoTheUsersOwnFile_data();
    void save_throughALink_onlyIntoTheUsersOwnFile();
    void initPrefs_unreadFile_isReplacedOnlyWhenTheUserAgrees_data();
    void initPrefs_unreadFile_isReplacedOnlyWhenTheUserAgrees();

private:
    QString configFolder() const { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }
    QString prefsPath() const { return configFolder() + u'/' + FileName; }
    QString cantCreate() const
    {
        return QStringLiteral("Can't create the Preferences file as text: ") + QDir::toNativeSeparators(prefsPath());
    }
    // Lets an ordinary user reach the configuration folder, which root owns in a test run as root.
    void openPathToConfigFolder();
    // Puts the kind of thing that the row names in the settings file's place.
    void makeInPlaceOfTheFile(const QString& kind);
    std::unique_ptr<Preferences> makeStore() const;

    std::unique_ptr<QTemporaryDir> mHome;
    QByteArray mSavedHome;
    QStringList mStrayMessages;
};

void TestPreferencesFile::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    mSavedHome = qgetenv("HOME");
    SetMessageBoxHook([this](const QString& message, const QString&) { mStrayMessages.append(message); });
}

void TestPreferencesFile::init()
{
    mHome = std::make_unique<QTemporaryDir>();
    QVERIFY(mHome->isValid());
    qputenv("HOME", encoded(mHome->path()));
    QVERIFY(configFolder().startsWith(mHome->path()));
    QVERIFY(QDir().mkpath(configFolder()));
}

void TestPreferencesFile::cleanup()
{
    SetQuestionHook({});
    {
        MessageBoxCapture quiet;
        PreferencesModule::Reset();
    }
    QFile::setPermissions(configFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ::unlink(encoded(prefsPath()).constData());
    qputenv("HOME", mSavedHome);
    mHome.reset();
    const QStringList stray = std::exchange(mStrayMessages, {});
    QVERIFY2(stray.isEmpty(), qPrintable(stray.join(u'\n')));
}

void TestPreferencesFile::openPathToConfigFolder()
{
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    for (QString folder = configFolder(); folder.startsWith(mHome->path()); folder = QFileInfo(folder).path())
        QVERIFY(QFile::setPermissions(folder, open));
}

std::unique_ptr<Preferences> TestPreferencesFile::makeStore() const
{
    auto store = std::make_unique<Preferences>();
    store->FolderItemName = FileName;
    return store;
}

void TestPreferencesFile::save_failedWrite_leavesTheFileByteForByte_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("oldSize");
    QTest::addColumn<int>("newSize");
    QTest::addColumn<int>("limit");

    // The disk fills up while the new content is written: the file-size limit fails the write.
    QTest::newRow("beside the file, beyond the write buffer") << "beside" << 40 << 700000 << 65536;
    // A failure that a buffered writer sees only when it flushes at the end.
    QTest::newRow("beside the file, within the write buffer") << "beside" << 40 << 4000 << 1024;
    // The folder can't be written: the file is rewritten where it is.
    QTest::newRow("in place, growing") << "in place" << 40 << 700000 << 65536;
    // The new content is shorter, but the write fails half-way into the old bytes.
    QTest::newRow("in place, overwriting") << "in place" << 200000 << 100000 << 65536;
    // A file that root left in the user's folder is replaced by one of the user's.
    QTest::newRow("another user's file") << "another user's" << 40 << 700000 << 65536;
    QTest::newRow("another user's file, within the write buffer") << "another user's" << 40 << 4000 << 1024;
    // Through the user's own link, into the file that it leads to.
    QTest::newRow("through the user's link") << "link" << 40 << 700000 << 65536;
}

void TestPreferencesFile::save_failedWrite_leavesTheFileByteForByte()
{
    QFETCH(QString, path);
    QFETCH(int, oldSize);
    QFETCH(int, newSize);
    QFETCH(int, limit);
    if (path == u"another user's" && !isRoot())
        QSKIP("only root can leave a file of another user");

    QString file = prefsPath();
    if (path == u"link") {
        const QString dotfiles = mHome->filePath(QStringLiteral("dotfiles"));
        QVERIFY(QDir().mkpath(dotfiles));
        file = dotfiles + u'/' + FileName;
        QVERIFY(QFile::link(file, prefsPath()));
    }
    QVERIFY(writeContent(file, lineOfSize("InputFiles", oldSize)));
    std::unique_ptr<OrdinaryUser> user;
    const QByteArray folder = encoded(configFolder());
    if (path == u"in place") {
        openPathToConfigFolder();
        if (isRoot())
            QCOMPARE(::chown(encoded(file).constData(), Nobody, NoGroup), 0);
        QCOMPARE(::chmod(encoded(file).constData(), 0644), 0);
        QCOMPARE(::chmod(folder.constData(), 0555), 0);
    } else if (path == u"another user's") {
        openPathToConfigFolder();
        QCOMPARE(::chmod(encoded(file).constData(), 0644), 0);
        QCOMPARE(::chown(folder.constData(), Nobody, NoGroup), 0);
    }
    const QString before = describe(file);
    const QStringList entries
        = QDir(QFileInfo(file).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    auto store = makeStore();
    store->SetPref(QStringLiteral("FilterText"), QString(newSize - 12, u'n'));
    MessageBoxCapture messages;
    if (path == u"in place" || path == u"another user's")
        user = std::make_unique<OrdinaryUser>();
    {
        const FileSizeLimit full(static_cast<rlim_t>(limit));
        store->Save();
        store->Save();
    }
    QCOMPARE(describe(file), before);
    QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
    QCOMPARE(messages.texts(), QStringList {cantCreate()});
    QCOMPARE(messages.messages().constFirst().explanation, qt_error_string(EFBIG));

    // With room on the disk the same save goes through, the way the row names.
    store->SetPref(QStringLiteral("FilterText"), QString(newSize - 12, u'm'));
    store->Save();
    user.reset();
    QCOMPARE(messages.texts().size(), 1);
    QCOMPARE(contentOf(file), lineOfSize("FilterText", newSize).replace('v', 'm'));
    const bool sameFile = describe(file).section(u' ', 4, 5) == before.section(u' ', 4, 5);
    QCOMPARE(sameFile, path == u"in place");
    if (path == u"link")
        QCOMPARE(QFile::symLinkTarget(prefsPath()), file);
}

void TestPreferencesFile::makeInPlaceOfTheFile(const QString& kind)
{
    const QByteArray path = encoded(prefsPath());
    if (kind == u"named pipe") {
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    } else if (kind == u"link to a device") {
        QCOMPARE(::symlink("/dev/zero", path.constData()), 0);
    } else if (kind == u"link to a named pipe") {
        const QByteArray pipe = encoded(mHome->filePath(QStringLiteral("pipe")));
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        QCOMPARE(::symlink(pipe.constData(), path.constData()), 0);
    } else if (kind == u"link to nothing") {
        QCOMPARE(::symlink(encoded(mHome->filePath(QStringLiteral("gone"))).constData(), path.constData()), 0);
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(prefsPath()));
    } else if (kind == u"too large") {
        QFile file(prefsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(PreferencesFile::MaximumSize + 1));
        QVERIFY(file.seek(0));
        file.write("liveFilter\ttrue\n");
    } else if (kind == u"not the user's to read") {
        QVERIFY(writeContent(prefsPath(), "liveFilter\tfalse\ntextSize\t14\n"));
        QCOMPARE(::chmod(path.constData(), isRoot() ? 0600 : 0000), 0);
        // As root, the file is root's, and the folder and the session are the user's.
        if (isRoot()) {
            openPathToConfigFolder();
            QCOMPARE(::chown(encoded(configFolder()).constData(), Nobody, NoGroup), 0);
        }
    } else {
        QFAIL(qPrintable(kind));
    }
}

void TestPreferencesFile::read_notARegularFile_isNeitherReadNorReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // A named pipe would hang the start for good; /dev/zero would fill the memory.
    QTest::newRow("named pipe") << "named pipe"
                                << "named pipe";
    QTest::newRow("link to /dev/zero") << "link to a device"
                                       << "/dev/zero";
    QTest::newRow("link to a named pipe") << "link to a named pipe"
                                          << "named pipe";
    QTest::newRow("link to nothing") << "link to nothing"
                                     << "doesn't exist";
    QTest::newRow("folder") << "folder"
                            << "folder";
    QTest::newRow("larger than the limit") << "too large"
                                           << "larger than 16 MB";
    QTest::newRow("not the user's to read") << "not the user's to read" << qt_error_string(EACCES);
}

// Such a thing is not read, and it is not replaced either: the store has no word from the user.
void TestPreferencesFile::read_notARegularFile_isNeitherReadNorReplaced()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    makeInPlaceOfTheFile(kind);
    const QString before = describe(prefsPath());

    auto store = makeStore();
    store->SetPref(QStringLiteral("before"), QStringLiteral("x"));
    MessageBoxCapture messages;
    {
        // Root reads every file; the user can't read root's.
        const auto user = kind == u"not the user's to read" ? std::make_unique<OrdinaryUser>() : nullptr;
        store->Read();
        QVERIFY2(store->ReadError().contains(reason), qPrintable(store->ReadError()));
        QVERIFY(store->KeepsUnreadFile());
        QCOMPARE(int(store->Items().size()), 1);
        store->SetPref(QStringLiteral("liveFilter"), true);
        store->Save();
        store.reset();
    }
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(describe(prefsPath()), before);
}

void TestPreferencesFile::read_sizeLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("one long line, as large as a file is read") << PreferencesFile::MaximumSize << true;
    QTest::newRow("one byte more") << PreferencesFile::MaximumSize + 1 << false;
}

void TestPreferencesFile::read_sizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    const QByteArray last = "liveFilter\ttrue\n";
    QVERIFY(writeContent(prefsPath(), lineOfSize("FilterText", size - last.size()) + last));
    QCOMPARE(QFileInfo(prefsPath()).size(), size);
    auto store = makeStore();
    store->Read();
    QCOMPARE(store->ReadError().isEmpty(), read);
    QString text;
    store->GetPref(QStringLiteral("FilterText"), text);
    QCOMPARE(text.size(), read ? size - last.size() - 12 : 0);
    bool live = false;
    store->GetPref(QStringLiteral("liveFilter"), live);
    QCOMPARE(live, read);
    // A number is looked for in the long text, and none found, in one pass.
    int number = 5;
    store->GetPref(QStringLiteral("FilterText"), number);
    QCOMPARE(number, read ? 0 : 5);
    store->Clear();
}

void TestPreferencesFile::save_throughALink_onlyIntoTheUsersOwnFile_data()
{
    QTest::addColumn<bool>("linkOwn");
    QTest::addColumn<bool>("fileOwn");
    QTest::addColumn<bool>("written");
    // As a dotfile manager links the settings.
    QTest::newRow("own link to own file") << true << true << true;
    QTest::newRow("own link to another user's file") << true << false << false;
    // Root, run with the user's configuration folder (sudo): the user's link to the user's file
    // is not written through; nor, above all, one of the user's links to a file of root's.
    QTest::newRow("another user's link to his own file") << false << false << false;
    QTest::newRow("another user's link to a file of the one who saves") << false << true << false;
}

void TestPreferencesFile::save_throughALink_onlyIntoTheUsersOwnFile()
{
    QFETCH(bool, linkOwn);
    QFETCH(bool, fileOwn);
    QFETCH(bool, written);
    if ((!linkOwn || !fileOwn) && !isRoot())
        QSKIP("only root can make links and files of another user");
    const QString elsewhere = mHome->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    const QString target = elsewhere + QStringLiteral("/passwd");
    QVERIFY(writeContent(target, "textSize\t12\n"));
    QVERIFY(QFile::link(target, prefsPath()));
    if (!fileOwn)
        QCOMPARE(::chown(encoded(target).constData(), Nobody, NoGroup), 0);
    if (!linkOwn)
        QCOMPARE(::lchown(encoded(prefsPath()).constData(), Nobody, NoGroup), 0);
    const QString targetBefore = describe(target);
    const QString linkBefore = describe(prefsPath());

    auto store = makeStore();
    store->Read();
    QVERIFY(store->ReadError().isEmpty());
    store->SetPref(QStringLiteral("liveFilter"), true);
    MessageBoxCapture messages;
    store->Save();
    QCOMPARE(describe(prefsPath()), linkBefore);
    if (written) {
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(contentOf(target), QByteArray("liveFilter\ttrue\ntextSize\t12\n"));
    } else {
        QCOMPARE(messages.texts(), QStringList {cantCreate()});
        QVERIFY2(messages.messages().constFirst().explanation.contains(target),
            qPrintable(messages.messages().constFirst().explanation));
        QCOMPARE(describe(target), targetBefore);
        QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList {QStringLiteral("passwd")});
    }
}

void TestPreferencesFile::initPrefs_unreadFile_isReplacedOnlyWhenTheUserAgrees_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("replace");
    const QList<std::pair<const char*, QString>> kinds {
        // Left by a run with sudo: root's file, mode 600, in the user's folder.
        {"not the user's to read", qt_error_string(EACCES)},
        {"named pipe", QStringLiteral("named pipe")},
        {"link to a device", QStringLiteral("/dev/zero")},
        {"too large", QStringLiteral("larger than 16 MB")},
    };
    for (const auto& [kind, reason] : kinds) {
        QTest::addRow("%s, kept", kind) << QString::fromLatin1(kind) << reason << false;
        QTest::addRow("%s, replaced", kind) << QString::fromLatin1(kind) << reason << true;
    }
}

void TestPreferencesFile::initPrefs_unreadFile_isReplacedOnlyWhenTheUserAgrees()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QFETCH(bool, replace);
    makeInPlaceOfTheFile(kind);
    const QString before = describe(prefsPath());

    struct Question
    {
        QString message;
        QString explanation;
        QStringList buttons;
        qsizetype defaultButton = -1;
    };
    QList<Question> questions;
    SetQuestionHook([&questions, replace](const QString& message, const QString& explanation,
                        const QStringList& buttons, qsizetype defaultButton) -> qsizetype {
        questions.append({message, explanation, buttons, defaultButton});
        return buttons.indexOf(replace ? QStringLiteral("Replace") : QStringLiteral("Keep the File"));
    });
    MessageBoxCapture messages;
    {
        const auto user = kind == u"not the user's to read" ? std::make_unique<OrdinaryUser>() : nullptr;
        PreferencesModule::InitPrefs(FileName);
        QCOMPARE(questions.size(), 1);
        QVERIFY2(questions.constFirst().message.contains(QDir::toNativeSeparators(prefsPath())),
            qPrintable(questions.constFirst().message));
        QVERIFY2(questions.constFirst().explanation.contains(reason), qPrintable(questions.constFirst().explanation));
        QVERIFY(questions.constFirst().explanation.contains(QStringLiteral("not saved")));
        QCOMPARE(
            questions.constFirst().buttons, (QStringList {QStringLiteral("Replace"), QStringLiteral("Keep the File")}));
        QCOMPARE(questions.constFirst().defaultButton, 1);

        // The session runs with the defaults.
        Preferences& store = PreferencesModule::Prefs();
        QVERIFY(store.Items().empty());
        store.SetPref(QStringLiteral("textSize"), 12);
        store.Save();
        store.SetPref(QStringLiteral("textSize"), 13);
        PreferencesModule::Reset();
        if (replace)
            QCOMPARE(contentOf(prefsPath()), QByteArray("textSize\t13\n"));
    }
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(questions.size(), 1);
    if (replace) {
        struct stat info
        { };
        QCOMPARE(::lstat(encoded(prefsPath()).constData(), &info), 0);
        QVERIFY(S_ISREG(info.st_mode));
        QCOMPARE(info.st_uid, isRoot() && kind == u"not the user's to read" ? Nobody : ::geteuid());
        QVERIFY(info.st_mode & S_IRUSR && info.st_mode & S_IWUSR);
    } else {
        QCOMPARE(describe(prefsPath()), before);
    }
}

QTEST_MAIN(TestPreferencesFile)
#include "tst_preferencesfile.moc"
