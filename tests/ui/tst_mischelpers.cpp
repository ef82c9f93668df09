// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "MessageBox.h"
#include "MiscHelpers.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace MiscHelpers;

namespace {

// Well-known D-Bus name and object path of the freedesktop file manager interface; the fake serves
// them on the private bus.
const QString FileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString FileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");

// Creates or truncates the file and writes one byte. Returns true only when both the open and the
// one-byte write succeed.
bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

// Stands in for the desktop's file manager on a private bus.
class FakeFileManager final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // The URI list of each call, in call order; cleared before every test.
    QList<QStringList> shown;

public Q_SLOTS:
    // Exported through ExportAllSlots, so a ShowItems call from the caller connection arrives
    // here. The startup id is not checked.
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        IgnoreUnusedParameter(startupId);
        shown.append(uris);
    }
};

// Receives what would go to the desktop's default handler.
class UrlRecorder final : public QObject
{
    Q_OBJECT

public:
    // URLs that QDesktopServices handed over for the file scheme, in the order they came.
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

class TestMiscHelpers final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void replaceStandardStrings_data();
    void replaceStandardStrings();
    void lineBreakCharacters();

    void base64SaveInfo_roundTripsToTheSameFile_data();
    void base64SaveInfo_roundTripsToTheSameFile();
    void base64SaveInfo_isOneLineOfBase64();
    void base64SaveInfo_ofNil_isEmpty();
    void base64FolderItem_givesNil_data();
    void base64FolderItem_givesNil();
    void base64FolderItem_ofAFolder_isTheFolder();

    void equals_data();
    void equals();
    void equals_followsTheFolderNotItsSpelling();

    void bottomAndRight();
    void standardize_windowWithoutControls_doesNothing();
    void standardize_leavesControlsAsTheyAre();
    void ignoreUnusedParameter_takesAnything();

    void showExternally_fileManagerShowsTheFile();
    void showExternally_withoutFileManager_opensTheParentFolder();
    void showExternally_withoutBus_opensTheParentFolder();
    void showExternally_failure_saysSoInOneMessage_data();
    void showExternally_failure_saysSoInOneMessage();
    void openUrl_saysWhenNothingOpensIt_data();
    void openUrl_saysWhenNothingOpensIt();
    void checkInputFile_data();
    void checkInputFile();

private:
    // Marks the test skipped when initTestCase could not set up the private bus, that is, when no
    // caller connection exists.
    void requireBus();
    // Lets every answer that the bus has for the caller arrive and be handled.
    void settleBus();
    // Creates the file, and any missing parent folders, inside the current test's temporary folder
    // and returns its full path.
    QString makeFile(const QString& relativePath);

    // Recreated by init for every test function and data row, so files never carry over between
    // tests.
    QTemporaryDir* mDir = nullptr;
    // Holds the bus configuration and the daemon's socket for the whole run.
    QTemporaryDir mBusDir;
    QProcess mBusDaemon;
    // The address printed by the daemon; it stays empty when the daemon printed none.
    QString mBusAddress;
    // Both connections stay null when no private bus could be started, which is what requireBus
    // checks.
    std::unique_ptr<QDBusConnection> mCaller;
    // A second connection lets the fake file manager own the service name on one connection while
    // the code under test calls it from another.
    std::unique_ptr<QDBusConnection> mFileManagerBus;
    FakeFileManager mFileManager;
    UrlRecorder mUrls;
    // Catches message boxes so tests can read what the user would have been told.
    std::unique_ptr<MessageBoxCapture> mMessages;
};

void TestMiscHelpers::initTestCase()
{
    // Test mode points standard locations at test-specific folders, so the user's own files are
    // not touched.
    QStandardPaths::setTestModeEnabled(true);
    // File URLs opened through QDesktopServices go to mUrls.open instead of the desktop, so
    // folder-opening fallbacks can be checked.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &mUrls, "open");

    // A bus of our own, without service files, so that no real file manager is ever started.
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    // Without dbus-daemon or a usable folder, setup stops quietly and leaves mCaller null, so the
    // bus tests skip.
    if (daemon.isEmpty() || !mBusDir.isValid())
        return;
    const QString config = mBusDir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The config makes a session-type bus that listens on a socket in the temporary folder and
    // uses EXTERNAL authentication. Its policy lets any connection send to, eavesdrop on and own
    // any name.
    file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:dir=");
    file.write(QFile::encodeName(mBusDir.path()));
    file.write("</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    file.close();
    // --nofork keeps the daemon as the child process that cleanup can terminate, and
    // --print-address writes the address as the line read below.
    mBusDaemon.start(daemon,
        {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!mBusDaemon.waitForStarted(5000))
        return;
    // Waits until a whole line is buffered, or until a five-second wait passes with no new output.
    while (!mBusDaemon.canReadLine() && mBusDaemon.waitForReadyRead(5000)) { }
    mBusAddress = QString::fromUtf8(mBusDaemon.readLine()).trimmed();
    if (mBusAddress.isEmpty())
        return;
    // Named connections, so that cleanupTestCase can drop them by name.
    mCaller = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(mBusAddress, QStringLiteral("quorlin-test-caller")));
    mFileManagerBus = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(mBusAddress, QStringLiteral("quorlin-test-file-manager")));
    QVERIFY(mCaller->isConnected());
    QVERIFY(mFileManagerBus->isConnected());
    // Puts the fake on the object path; the service name itself is claimed only by the tests that
    // need a file manager.
    QVERIFY(mFileManagerBus->registerObject(FileManagerPath, &mFileManager, QDBusConnection::ExportAllSlots));
}

void TestMiscHelpers::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // The connection objects are released before the named connections are dropped.
    mCaller.reset();
    mFileManagerBus.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("quorlin-test-caller"));
    QDBusConnection::disconnectFromBus(QStringLiteral("quorlin-test-file-manager"));
    // Only a daemon that is still running is stopped, and it gets up to five seconds to exit.
    if (mBusDaemon.state() != QProcess::NotRunning) {
        mBusDaemon.terminate();
        mBusDaemon.waitForFinished(5000);
    }
}

void TestMiscHelpers::init()
{
    // A fresh folder for each test; the previous one was deleted in cleanup.
    mDir = new QTemporaryDir;
    QVERIFY(mDir->isValid());
    mUrls.opened.clear();
    mFileManager.shown.clear();
    // A new capture for each test, so message counts start at zero.
    mMessages = std::make_unique<MessageBoxCapture>();
}

void TestMiscHelpers::cleanup()
{
    delete mDir;
    mDir = nullptr;
    // Releases the file manager name a test may have claimed, so the next test sees no file
    // manager unless it claims the name again.
    if (mFileManagerBus)
        mFileManagerBus->unregisterService(FileManagerService);
    // Drops any opener a test installed, so later tests open through QDesktopServices and reach
    // mUrls.
    SetDesktopOpener({});
    mMessages.reset();
}

void TestMiscHelpers::requireBus()
{
    if (!mCaller)
        QSKIP("dbus-daemon could not be started");
}

void TestMiscHelpers::settleBus()
{
    // Replies on one connection arrive in order: once a later call is answered, every earlier
    // answer is in, and a few turns of the event loop deliver it.
    mCaller->interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

QString TestMiscHelpers::makeFile(const QString& relativePath)
{
    const QString path = mDir->filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    // qFatal ends the whole run, because no test can go on without its file.
    if (!touch(path))
        qFatal("cannot create a test file");
    return path;
}

void TestMiscHelpers::replaceStandardStrings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("window title") << QStringLiteral("{AppName}") << QStringLiteral("Quorlin");
    QTest::newRow("every occurrence") << QStringLiteral("{AppName} and {AppName}!")
                                      << QStringLiteral("Quorlin and Quorlin!");
    // Placeholder matching ignores letter case, so both "{appname}" and "{APPNAME}" are replaced.
    QTest::newRow("other letter case") << QStringLiteral("Welcome to {appname} and {APPNAME}")
                                       << QStringLiteral("Welcome to Quorlin and Quorlin");
    QTest::newRow("preferences title") << QStringLiteral("{AppName} Preferences")
                                       << QStringLiteral("Quorlin Preferences");
    QTest::newRow("no brace keeps the word")
        << QStringLiteral("AppName is AppName") << QStringLiteral("AppName is AppName");
    // Only the exact name in braces is a placeholder; "{ID}" and the spaced "{App Name}" stay as
    // written.
    QTest::newRow("brace without placeholder")
        << QStringLiteral("{ID} and {App Name}") << QStringLiteral("{ID} and {App Name}");
    QTest::newRow("empty") << QString() << QString();
}

void TestMiscHelpers::replaceStandardStrings()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ReplaceStandardStrings(text), expected);
}

void TestMiscHelpers::lineBreakCharacters()
{
    QCOMPARE(CR(), QString(QChar(13)));
    QCOMPARE(LF(), QString(QChar(10)));
}

void TestMiscHelpers::base64SaveInfo_roundTripsToTheSameFile_data()
{
    QTest::addColumn<QString>("relativePath");

    QTest::newRow("plain") << QStringLiteral("notes.txt");
    // Blanks and digits must survive the encoding unchanged.
    QTest::newRow("blanks") << QStringLiteral("Release Notes/REALbasic 2008r3 Release Notes.txt");
    QTest::newRow("non-ASCII") << QStringLiteral("Notizen \u00e9\u00fc/\u65e5\u672c.html");
    // Forty "deep/" levels make a path of 209 characters below the temporary folder.
    QTest::newRow("long path") << QString(QStringLiteral("deep/").repeated(40) + QStringLiteral("notes.txt"));
}

void TestMiscHelpers::base64SaveInfo_roundTripsToTheSameFile()
{
    QFETCH(QString, relativePath);
    const QString path = makeFile(relativePath);

    // The stored text must lead back to the same file, compared both by absolute path and by
    // Equals.
    const QString stored = Base64SaveInfo(QFileInfo(path));
    const QFileInfo restored = Base64FolderItem(stored);

    QVERIFY(!IsNil(restored));
    QCOMPARE(restored.absoluteFilePath(), QFileInfo(path).absoluteFilePath());
    QVERIFY(Equals(restored, QFileInfo(path)));
}

void TestMiscHelpers::base64SaveInfo_isOneLineOfBase64()
{
    // Twelve 26-character folder names give over 300 characters of path. Its Base64 runs far past
    // 76 characters, the point where line-wrapping encoders would break.
    const QString path
        = makeFile(QString(QStringLiteral("a-rather-long-folder-name/").repeated(12) + QStringLiteral("n.txt")));
    // A relative spelling is stored as the absolute path.
    const QString relative = QDir::current().relativeFilePath(path);

    const QString stored = Base64SaveInfo(QFileInfo(relative));

    QVERIFY(stored.size() > 76); // longer than a line of wrapping encoders
    QVERIFY(!stored.contains(QChar(13)));
    QVERIFY(!stored.contains(QChar(10)));
    // The expected value is plain, unwrapped Base64 of the UTF-8 bytes of the cleaned absolute
    // path.
    QCOMPARE(stored, QString::fromLatin1(QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toUtf8().toBase64()));
}

void TestMiscHelpers::base64SaveInfo_ofNil_isEmpty()
{
    // QFileInfo() serves as the nil reference throughout, the value IsNil accepts.
    QCOMPARE(Base64SaveInfo(QFileInfo()), QString());
}

void TestMiscHelpers::base64FolderItem_givesNil_data()
{
    QTest::addColumn<QString>("text");

    // Encodes raw bytes as Base64, so each case can be written as the bytes it carries.
    auto encode = [](const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); };
    QTest::newRow("empty") << QString();
    QTest::newRow("not Base64") << QStringLiteral("this is no reference!");
    QTest::newRow("only padding") << QStringLiteral("====");
    QTest::newRow("non-ASCII") << QStringLiteral("L3RtcC\u00e9");
    QTest::newRow("NUL characters") << QString(QChar(0)).repeated(8);
    QTest::newRow("a line break inside") << QStringLiteral("L3Rt\ncA==");
    // These encoded cases are valid Base64 whose content is still unusable: a missing file, a
    // relative path, bytes that are not UTF-8, a NUL inside, or binary.
    QTest::newRow("deleted file") << encode("/nonexistent-quorlin-folder/gone.txt");
    QTest::newRow("relative path") << encode("notes.txt");
    QTest::newRow("not UTF-8") << encode(QByteArray("/tmp/\xff\xfe.txt"));
    // The explicit length 7 keeps the NUL and the bytes after it, which the length-less QByteArray
    // constructor would stop at.
    QTest::newRow("NUL in the path") << encode(QByteArray("/tmp\0/x", 7));
    QTest::newRow("binary") << encode(QByteArray("\x01\x02\x03\x80\x90", 5));
}

void TestMiscHelpers::base64FolderItem_givesNil()
{
    QFETCH(QString, text);
    // Every row must give the nil reference rather than some file.
    QVERIFY(IsNil(Base64FolderItem(text)));
}

void TestMiscHelpers::base64FolderItem_ofAFolder_isTheFolder()
{
    // A folder goes through the same stored text and must come back as a folder.
    const QFileInfo restored = Base64FolderItem(Base64SaveInfo(QFileInfo(mDir->path())));
    QVERIFY(restored.isDir());
    QCOMPARE(restored.absoluteFilePath(), QFileInfo(mDir->path()).absoluteFilePath());
}

void TestMiscHelpers::equals_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("expected");

    // Paths relative to the test's folder; "-" is the nil reference.
    QTest::newRow("nil and nil") << QStringLiteral("-") << QStringLiteral("-") << true;
    QTest::newRow("file and nil") << QStringLiteral("one/a.txt") << QStringLiteral("-") << false;
    QTest::newRow("nil and file") << QStringLiteral("-") << QStringLiteral("one/a.txt") << false;
    QTest::newRow("same file") << QStringLiteral("one/a.txt") << QStringLiteral("one/a.txt") << true;
    // Expected to be equal even where the file system keeps "a.txt" and "A.TXT" as two separate
    // files; makeFile creates both.
    QTest::newRow("names differ in letter case") << QStringLiteral("one/a.txt") << QStringLiteral("one/A.TXT") << true;
    QTest::newRow("same name, other folder") << QStringLiteral("one/a.txt") << QStringLiteral("two/a.txt") << false;
    QTest::newRow("other name, same folder") << QStringLiteral("one/a.txt") << QStringLiteral("one/b.txt") << false;
    // ".." is resolved, so "two/../one/a.txt" names the same file as "one/a.txt".
    QTest::newRow("same folder spelled otherwise")
        << QStringLiteral("one/a.txt") << QStringLiteral("two/../one/a.txt") << true;
}

void TestMiscHelpers::equals()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, expected);
    // All four files exist, so every row compares real files rather than missing ones.
    for (const QString& name : {QStringLiteral("one/a.txt"), QStringLiteral("one/A.TXT"), QStringLiteral("one/b.txt"),
             QStringLiteral("two/a.txt")})
        makeFile(name);
    auto reference = [this](const QString& relative) {
        return relative == u"-" ? QFileInfo() : QFileInfo(mDir->path() + u'/' + relative);
    };

    QCOMPARE(Equals(reference(a), reference(b)), expected);
    // Both argument orders are compared, so Equals must be symmetric in every row.
    QCOMPARE(Equals(reference(b), reference(a)), expected);
}

void TestMiscHelpers::equals_followsTheFolderNotItsSpelling()
{
    const QString path = makeFile(QStringLiteral("real/notes.txt"));
    const QString link = mDir->filePath(QStringLiteral("link"));
    // A symbolic link to the real folder. The path checked next differs from the real one both in
    // folder spelling and in the letter case of the name.
    QVERIFY(QFile::link(mDir->filePath(QStringLiteral("real")), link));

    QVERIFY(Equals(QFileInfo(path), QFileInfo(link + QStringLiteral("/NOTES.txt"))));
    // A deleted file is still the same reference as long as its folder is.
    QVERIFY(QFile::remove(path));
    QVERIFY(Equals(QFileInfo(path), QFileInfo(link + QStringLiteral("/notes.txt"))));
}

void TestMiscHelpers::bottomAndRight()
{
    QWidget window;
    auto* control = new QPushButton(&window);
    control->setGeometry(20, 30, 100, 40);

    // Bottom is top plus height, 30 + 40 = 70, which is one more than QRect::bottom() would give.
    // Right is 20 + 100 = 120.
    QCOMPARE(Bottom(control), 70);
    QCOMPARE(Right(control), 120);
}

void TestMiscHelpers::standardize_windowWithoutControls_doesNothing()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("{AppName}"));
    window.setGeometry(10, 20, 300, 200);

    Standardize(&window);
    // A null pointer must be accepted without effect.
    Standardize(nullptr);

    // The title keeps its placeholder, because Standardize does not replace standard strings.
    QCOMPARE(window.windowTitle(), QStringLiteral("{AppName}"));
    QCOMPARE(window.geometry(), QRect(10, 20, 300, 200));
}

void TestMiscHelpers::standardize_leavesControlsAsTheyAre()
{
    QWidget window;
    auto* label = new QLabel(QStringLiteral("{AppName}"), &window);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    button->setGeometry(5, 6, 70, 20);
    auto* dialog = new QDialog(&window);
    // A child dialog is a separate window, and its title is left alone too.
    dialog->setWindowTitle(QStringLiteral("separate window"));

    Standardize(&window);
    // Called on a control rather than a window, which must also change nothing.
    Standardize(button);

    QCOMPARE(label->text(), QStringLiteral("{AppName}"));
    QCOMPARE(button->geometry(), QRect(5, 6, 70, 20));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("separate window"));
}

void TestMiscHelpers::ignoreUnusedParameter_takesAnything()
{
    int number = 3;
    const QString text = QStringLiteral("x");
    QWidget* widget = nullptr;
    IgnoreUnusedParameter(number);
    IgnoreUnusedParameter(text, widget, 4.5);
    // Takes any number of arguments of any type, none included, and leaves them unchanged.
    IgnoreUnusedParameter();
    QCOMPARE(number, 3);
}

void TestMiscHelpers::showExternally_fileManagerShowsTheFile()
{
    requireBus();
    // Claiming the well-known name on the fake's connection is what makes a file manager answer on
    // the private bus.
    QVERIFY(mFileManagerBus->registerService(FileManagerService));
    const QString path = makeFile(QStringLiteral("shown notes.txt"));

    // The call goes over the caller connection, so the fake receives it asynchronously and the
    // test waits with QTRY.
    ShowExternally(QFileInfo(path), *mCaller);

    QTRY_COMPARE(mFileManager.shown.size(), 1);
    // One URI for the file, percent-encoded except for slashes, so "shown notes.txt" arrives as
    // "shown%20notes.txt".
    QCOMPARE(mFileManager.shown.first(),
        QStringList {QStringLiteral("file://") + QString::fromUtf8(QUrl::toPercentEncoding(path, "/"))});
    // Waits for every reply before checking that no folder-opening fallback followed the
    // successful call.
    settleBus();
    QVERIFY(mUrls.opened.isEmpty());
    QVERIFY(mMessages->messages().isEmpty());
}

void TestMiscHelpers::showExternally_withoutFileManager_opensTheParentFolder()
{
    requireBus();
    // Nothing owns the file manager name and the bus has no service files, so the call finds no
    // file manager.
    const QString path = makeFile(QStringLiteral("folder/notes.txt"));

    ShowExternally(QFileInfo(path), *mCaller);

    QTRY_COMPARE(mUrls.opened.size(), 1);
    // The fallback opens the folder that holds the file, not the file itself.
    QCOMPARE(mUrls.opened.first(), QUrl::fromLocalFile(mDir->filePath(QStringLiteral("folder"))));
    QVERIFY(mFileManager.shown.isEmpty());
    QVERIFY(mMessages->messages().isEmpty());
}

void TestMiscHelpers::showExternally_withoutBus_opensTheParentFolder()
{
    const QString path = makeFile(QStringLiteral("folder/notes.txt"));
    // A socket path where nothing listens, so this connection never connects.
    const QDBusConnection noBus = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=") + mDir->filePath(QStringLiteral("no-bus-here")), QStringLiteral("quorlin-no-bus"));
    QVERIFY(!noBus.isConnected());

    ShowExternally(QFileInfo(path), noBus);

    // Without a bus the fallback happens at once, so no QTRY is needed.
    QCOMPARE(mUrls.opened, QList<QUrl> {QUrl::fromLocalFile(mDir->filePath(QStringLiteral("folder")))});
    QVERIFY(mMessages->messages().isEmpty());
    // Drops the failed named connection so a later test can reuse the name.
    QDBusConnection::disconnectFromBus(QStringLiteral("quorlin-no-bus"));
}

void TestMiscHelpers::showExternally_failure_saysSoInOneMessage_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("explanation");
    QTest::newRow("deleted file") << QStringLiteral("deleted") << QStringLiteral("There is no file at");
    QTest::newRow("no file manager, folder can't be opened")
        << QStringLiteral("no file manager") << QStringLiteral("No file manager answered");
    QTest::newRow("no bus, folder can't be opened")
        << QStringLiteral("no bus") << QStringLiteral("No file manager answered");
}

// Whatever keeps the file from being shown, the user is told once, with the file's name; a
// deleted file reaches neither the file manager nor the desktop's handler.
void TestMiscHelpers::showExternally_failure_saysSoInOneMessage()
{
    QFETCH(QString, situation);
    QFETCH(QString, explanation);
    const QString path = makeFile(QStringLiteral("folder/shown notes.txt"));
    QDBusConnection noBus = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=") + mDir->filePath(QStringLiteral("no-bus-here")), QStringLiteral("quorlin-no-bus"));
    // Removes the named connection on every way out of the test, including early returns from
    // failed checks.
    const auto disconnect = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("quorlin-no-bus")); });
    QList<QUrl> refused;
    // An opener that records each URL and reports failure, as on a desktop where nothing opens the
    // folder.
    SetDesktopOpener([&refused](const QUrl& url) {
        refused.append(url);
        return false;
    });

    if (situation == u"deleted") {
        requireBus();
        QVERIFY(mFileManagerBus->registerService(FileManagerService));
        QVERIFY(QFile::remove(path));
        ShowExternally(QFileInfo(path), *mCaller);
        // The nil reference is shown as well; because exactly one message is expected in total, it
        // must add no message of its own.
        ShowExternally(QFileInfo(), *mCaller);
        settleBus();
        // A deleted file never falls back to the desktop opener.
        QVERIFY(refused.isEmpty());
    } else if (situation == u"no file manager") {
        requireBus();
        ShowExternally(QFileInfo(path), *mCaller);
        // The failed file manager call is answered asynchronously; only after that is the folder
        // tried once and refused.
        QTRY_COMPARE(refused.size(), 1);
        settleBus();
    } else {
        QVERIFY(!noBus.isConnected());
        ShowExternally(QFileInfo(path), noBus);
        QCOMPARE(refused.size(), 1);
    }

    // No case reaches the fake file manager, not even the deleted file, where a file manager is
    // registered.
    QVERIFY(mFileManager.shown.isEmpty());
    QCOMPARE(mMessages->messages().size(), 1);
    const MessageBoxCapture::Message& said = mMessages->messages().first();
    // The message names only the file, not its folder.
    QCOMPARE(said.message, QStringLiteral("The file \"shown notes.txt\" could not be shown."));
    // The explanation's opening words tell the cases apart: a missing file, or no file manager
    // answering, with or without a bus.
    QVERIFY2(said.explanation.startsWith(explanation), qPrintable(said.explanation));
}

void TestMiscHelpers::openUrl_saysWhenNothingOpensIt_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("a browser opens it") << true;
    QTest::newRow("no browser") << false;
}

void TestMiscHelpers::openUrl_saysWhenNothingOpensIt()
{
    QFETCH(bool, opens);
    // The report id holds an escaped blank, "%20", which the message is expected to show decoded.
    const QUrl page(QStringLiteral("https://example.org/feedback/viewreport.php?reportid=12%2034"));
    QList<QUrl> asked;
    SetDesktopOpener([&](const QUrl& url) {
        asked.append(url);
        return opens;
    });

    // OpenUrl passes on the opener's answer as its own result.
    QCOMPARE(OpenUrl(page), opens);

    // The opener is asked exactly once, with the URL unchanged.
    QCOMPARE(asked, QList<QUrl> {page});
    if (opens) {
        QVERIFY(mMessages->messages().isEmpty());
    } else {
        // "12%2034" shows as "12 34" in the quoted address.
        QCOMPARE(mMessages->texts(),
            QStringList {QStringLiteral(
                "The address \"https://example.org/feedback/viewreport.php?reportid=12 34\" could not be "
                "opened.")});
        QVERIFY(!mMessages->messages().first().explanation.isEmpty());
    }
}

void TestMiscHelpers::checkInputFile_data()
{
    QTest::addColumn<QString>("name"); // "-": the nil reference
    QTest::addColumn<bool>("there");
    QTest::addColumn<QString>("explanation");
    QTest::newRow("a file") << QStringLiteral("notes.txt") << true << QString();
    QTest::newRow("no such file") << QStringLiteral("missing.txt") << false << QStringLiteral("There is no file at");
    // The folder exists but is refused as input, with its own explanation.
    QTest::newRow("a folder") << QStringLiteral("folder") << false << QStringLiteral("is a folder");
    // The nil reference gives false without any message.
    QTest::newRow("nil") << QStringLiteral("-") << false << QString();
}

void TestMiscHelpers::checkInputFile()
{
    QFETCH(QString, name);
    QFETCH(bool, there);
    QFETCH(QString, explanation);
    makeFile(QStringLiteral("notes.txt"));
    QVERIFY(QDir(mDir->path()).mkdir(QStringLiteral("folder")));
    const QFileInfo file = name == u"-" ? QFileInfo() : QFileInfo(mDir->filePath(name));

    QCOMPARE(CheckInputFile(file), there);

    if (explanation.isEmpty()) {
        QVERIFY(mMessages->messages().isEmpty());
    } else {
        // The message quotes the name as given, while the explanation must contain the absolute
        // path.
        QCOMPARE(mMessages->texts(), QStringList {u"The file \"" + name + u"\" could not be opened."});
        const QString said = mMessages->messages().first().explanation;
        QVERIFY2(said.contains(explanation) && said.contains(file.absoluteFilePath()), qPrintable(said));
    }
}

QTEST_MAIN(TestMiscHelpers)
#include "tst_mischelpers.moc"
