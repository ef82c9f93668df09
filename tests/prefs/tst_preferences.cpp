// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "FileSystemConditions.h"
#include "MessageBox.h"
#include "MiscHelpers.h"
#include "Preferences.h"
#include "PreferencesModule.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Name of the settings file inside the configuration folder. makeStore and the module tests give
// it to the store, and prefsPath joins it to the folder.
const QString FileName = QStringLiteral("Quorlin Preferences");
// Start of the one message a failed save shows. cantCreate appends the file's whole path in native
// separators to build the exact text the save tests compare against.
const QString CantCreate = QStringLiteral("Can't create the Preferences file as text: ");

// Character 9 is the tab, the delimiter a new store is expected to start with.
QString tab()
{
    return QString(QChar(9));
}

// The result is zero-initialised, so when stat fails (for example, no such path) the caller sees
// uid 0, gid 0 and mode 0 rather than leftover memory. The path goes through QFile::encodeName
// because the C call takes bytes in the file system's encoding.
struct stat statOf(const QString& path)
{
    struct stat info
    { };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

} // namespace

// Each private slot is one test. Qt Test runs initTestCase once, then init, the test and cleanup
// around every test. So each test starts with a fresh home folder and leaves the module's store
// reset.
class TestPreferences final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void constructor_setsTabDelimiter();
    void prefsFolderItem_isInTheConfigurationFolder();
    void roundTrip_everyTypeThroughARealFile();
    // A slot ending in _data fills a table of rows. Qt Test then runs the slot of the same name
    // once per row, and the slot reads the columns with QFETCH.
    void roundTrip_reals_data();
    void roundTrip_reals();
    void save_writesOneLinePerEntry();
    void save_lineBreakInAValue_staysOneLine();
    void save_withoutEntries_writesAnEmptyFile();
    void read_data();
    void read();
    void read_skipsEmptyKeys_laterLineWins();
    void read_emptyFile_leavesStoreEmpty();
    void read_missingFile_keepsEntries();
    void read_fromBytesAndText();
    void badInput_data();
    void badInput();
    void read_knownKeysOnly_data();
    void read_knownKeysOnly();
    void setPref_nilFile_keepsEarlierValue();
    void getPref_file();
    void setPref_colour_writesCapitals();
    void keys_ignoreLetterCase();
    void clear_dropsEntries();
    void windowPos_resizableWindow_restoresBounds();
    void windowPos_fixedSizeWindow_movesButKeepsSize();
    void windowPos_nullWindow_doesNothing();
    void windowPos_bounds();
    void save_failingWrite_keepsThePreviousFile();
    void save_failure_isReportedOnceWithPathAndReason_data();
    void save_failure_isReportedOnceWithPathAndReason();
    void save_whereAPlainWriteWorks_data();
    void save_whereAPlainWriteWorks();
    void save_keepsOwnerGroupAndMode_data();
    void save_keepsOwnerGroupAndMode();
    void changes_areTrackedForTheDelayedSave();
    void fitOnScreens_data();
    void fitOnScreens();
    void getWindowPos_offTheScreen_comesBackOntoIt();
    void getWindowPos_storedSize_isHeldToTheScreenAndTheMinimum_data();
    void getWindowPos_storedSize_isHeldToTheScreenAndTheMinimum();
    void save_withoutName_writesNothing();
    void destructor_saves();
    void destructor_ofAStoreThatOnlyReadTheFile_leavesANewerFile();
    void module_prefsBeforeInitPrefs_showsErrorAndReturnsTheStore();
    void module_initPrefs_emptyName();
    void module_initPrefs_twice();
    void module_initPrefs_readsTheFile();
    void module_store_leavesWhatIsNotASettingBehind();
    void module_reset_savesTheFile();

private:
    // Resolved afresh on each call, so it follows the HOME that init set for the current test.
    QString configFolder() const;
    // The exact text a failed save is expected to show: the fixed prefix followed by the settings
    // file's whole path with native separators.
    QString cantCreate() const { return CantCreate + QDir::toNativeSeparators(prefsPath()); }
    // Lets an ordinary user reach the configuration folder, which root owns in a test run as root.
    void openPathToConfigFolder();
    // Joined with a forward slash, which QFile accepts everywhere; cantCreate converts it for
    // display.
    QString prefsPath() const { return configFolder() + u'/' + FileName; }
    // Writes raw bytes, so the read tests control line ends, encodings and NUL bytes exactly.
    void writePrefsFile(const QByteArray& content);
    QByteArray readPrefsFile() const;
    // Every store made here carries FileName, so its Save and Read use prefsPath; a Preferences
    // without a name writes nothing (see save_withoutName_writesNothing).
    std::unique_ptr<Preferences> makeStore() const;

    // Created in init for each test; resetting it in cleanup deletes the whole temporary tree.
    std::unique_ptr<QTemporaryDir> mHome;
    // The HOME the process started with, put back in cleanup.
    QByteArray mSavedHome;
    // Messages that no test expected; a modal box would hang the run.
    QStringList mStrayMessages;
};

void TestPreferences::initTestCase()
{
    // With test mode on, the standard locations are derived from HOME in a test-only form. That is
    // what lets init move the configuration folder into a temporary folder by changing HOME.
    QStandardPaths::setTestModeEnabled(true);
    mSavedHome = qgetenv("HOME");
    // A message that reaches this hook is recorded, not shown. cleanup fails the current test if
    // any arrived.
    SetMessageBoxHook([this](const QString& message, const QString&) { mStrayMessages.append(message); });
}

void TestPreferences::init()
{
    // Test mode keeps the configuration folder under the home folder, which is a fresh temporary
    // folder for every test: the user's real settings are never touched.
    mHome = std::make_unique<QTemporaryDir>();
    // Without a temporary folder HOME would point nowhere usable, so the test stops here.
    QVERIFY(mHome->isValid());
    // QStandardPaths looks at HOME when asked, so from here on configFolder lies inside the fresh
    // folder.
    qputenv("HOME", QFile::encodeName(mHome->path()));
    // Guard: if the configuration folder did not follow HOME, the tests would read and overwrite
    // the user's real settings, so the test stops.
    QVERIFY(configFolder().startsWith(mHome->path()));
    // Made ahead of time because most tests write the settings file straight into it.
    QVERIFY(QDir().mkpath(configFolder()));
}

void TestPreferences::cleanup()
{
    {
        // Reset makes the module's store save. The capture receives any message from that save, so
        // it is not counted as stray.
        MessageBoxCapture quiet;
        PreferencesModule::Reset();
    }
    const QString config = configFolder();
    // Some tests leave the folder read-only, and QTemporaryDir cannot delete the entries of a
    // folder it may not write. Owner rights are restored first. Where a test replaced the folder
    // by a file, this only sets that file's mode.
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Restored before the temporary folder is deleted, so nothing afterwards resolves paths into a
    // folder that no longer exists.
    qputenv("HOME", mSavedHome);
    mHome.reset();
    // Emptied before the check, so stray messages fail only the test in which they appeared.
    const QStringList stray = std::exchange(mStrayMessages, {});
    QVERIFY2(stray.isEmpty(), qPrintable(stray.join(u'\n')));
}

QString TestPreferences::configFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void TestPreferences::writePrefsFile(const QByteArray& content)
{
    QFile file(prefsPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A short write would leave content other than what the test meant to read, so the byte count
    // is checked too.
    QCOMPARE(file.write(content), content.size());
}

QByteArray TestPreferences::readPrefsFile() const
{
    QFile file(prefsPath());
    // A marker that no content written by these tests equals. An absent file therefore compares
    // differently from an empty one, and the failure tests use it as the expected "before" when no
    // file existed.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return file.readAll();
}

std::unique_ptr<Preferences> TestPreferences::makeStore() const
{
    auto store = std::make_unique<Preferences>();
    store->FolderItemName = FileName;
    return store;
}

void TestPreferences::constructor_setsTabDelimiter()
{
    // A new store has the tab delimiter, no file name and no entries.
    Preferences store;
    QCOMPARE(store.Delimiter, tab());
    QVERIFY(store.FolderItemName.isEmpty());
    QVERIFY(store.Items().empty());
}

void TestPreferences::prefsFolderItem_isInTheConfigurationFolder()
{
    auto store = makeStore();
    // Comparing absolute paths ignores differences in how the two paths are spelled.
    QCOMPARE(store->PrefsFolderItem().absoluteFilePath(), QFileInfo(prefsPath()).absoluteFilePath());
    store->FolderItemName.clear();
    // With the name cleared there is no file to point at, and the item is nil.
    QVERIFY(MiscHelpers::IsNil(store->PrefsFolderItem()));
}

void TestPreferences::roundTrip_everyTypeThroughARealFile()
{
    // A value that itself holds tabs. Reading splits a line at its first tab only, so the rest
    // must come back whole.
    const QString inputFiles = QStringLiteral("L3RtcC9hLnR4dA==\ttrue\tL3RtcC9iLnR4dA==\tfalse");
    // Accented and Japanese letters, quotes and braces must pass through the file's encoding
    // unchanged.
    const QString typed = QStringLiteral("caf\u00e9 \u65e5\u672c \"quoted\" {ID}");
    // The file must exist: a file preference whose file is gone reads back as nil (see
    // getPref_file).
    QFile notes(mHome->filePath(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    {
        // The store is declared after the capture and so is destroyed first. Its save on
        // destruction therefore also lands in this capture, not in the stray list.
        MessageBoxCapture messages;
        auto store = makeStore();
        store->SetPref(QStringLiteral("InputFiles"), inputFiles);
        store->SetPref(QStringLiteral("FilterText"), typed);
        // An empty text is an entry of its own: it counts among the 18 and reads back as empty,
        // not as the default.
        store->SetPref(QStringLiteral("EmptyText"), QString());
        store->SetPref(QStringLiteral("foundTextColor"), QColor(0xAE, 0x03, 0x9C));
        store->SetPref(QStringLiteral("White"), QColor(Qt::white));
        store->SetPref(QStringLiteral("Black"), QColor(Qt::black));
        store->SetPref(QStringLiteral("liveFilter"), true);
        store->SetPref(QStringLiteral("ShowDupes"), false);
        store->SetPref(QStringLiteral("textSize"), 12);
        store->SetPref(QStringLiteral("Negative"), -40);
        // The int limits must survive the round trip through text without being clamped.
        store->SetPref(QStringLiteral("Largest"), std::numeric_limits<int>::max());
        store->SetPref(QStringLiteral("Smallest"), std::numeric_limits<int>::min());
        store->SetPref(QStringLiteral("Real"), 2.5);
        store->SetPref(QStringLiteral("File"), QFileInfo(notes.fileName()));
        // One call writes four entries (Left, Top, Width and Height), and the negative left is
        // kept as given.
        store->SetWindowPos(QStringLiteral("MainWindow"), QRect(-20, 35, 900, 640));
        store->Save();
        QVERIFY(messages.texts().isEmpty());
    }

    // A second store that reads the file proves the values came from disk, not from memory.
    auto store = makeStore();
    store->Read();
    // Each variable starts with a default unlike the stored value, so a getter that left it
    // untouched would fail its compare.
    QString text = QStringLiteral("default");
    store->GetPref(QStringLiteral("InputFiles"), text);
    QCOMPARE(text, inputFiles);
    store->GetPref(QStringLiteral("FilterText"), text);
    QCOMPARE(text, typed);
    store->GetPref(QStringLiteral("EmptyText"), text);
    QCOMPARE(text, QString());
    QColor colour(Qt::green);
    store->GetPref(QStringLiteral("foundTextColor"), colour);
    QCOMPARE(colour, QColor(0xAE, 0x03, 0x9C));
    store->GetPref(QStringLiteral("White"), colour);
    QCOMPARE(colour, QColor(Qt::white));
    store->GetPref(QStringLiteral("Black"), colour);
    QCOMPARE(colour, QColor(Qt::black));
    bool flag = false;
    store->GetPref(QStringLiteral("liveFilter"), flag);
    QCOMPARE(flag, true);
    store->GetPref(QStringLiteral("ShowDupes"), flag);
    QCOMPARE(flag, false);
    int number = 99;
    store->GetPref(QStringLiteral("textSize"), number);
    QCOMPARE(number, 12);
    store->GetPref(QStringLiteral("Negative"), number);
    QCOMPARE(number, -40);
    store->GetPref(QStringLiteral("Largest"), number);
    QCOMPARE(number, std::numeric_limits<int>::max());
    store->GetPref(QStringLiteral("Smallest"), number);
    QCOMPARE(number, std::numeric_limits<int>::min());
    double real = 0;
    store->GetPref(QStringLiteral("Real"), real);
    QCOMPARE(real, 2.5);
    QFileInfo file;
    store->GetPref(QStringLiteral("File"), file);
    QVERIFY(MiscHelpers::Equals(file, QFileInfo(notes.fileName())));
    QRect bounds(1, 2, 3, 4);
    // With true, the stored width and height replace the rect's size as well as its place.
    store->GetWindowPos(QStringLiteral("MainWindow"), bounds, true);
    QCOMPARE(bounds, QRect(-20, 35, 900, 640));
    // 14 SetPref calls plus the 4 entries of the window's place make 18.
    QCOMPARE(int(store->Items().size()), 18);
}

// Reals at the edges of double, subnormals and the largest finite value included, must compare
// equal after a save and a read.
void TestPreferences::roundTrip_reals_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("a tenth") << 0.1;
    QTest::newRow("pi") << 3.141592653589793;
    QTest::newRow("negative") << -1234.5678;
    QTest::newRow("huge") << 1e300;
    QTest::newRow("smallest normal") << std::numeric_limits<double>::min();
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min();
    QTest::newRow("largest") << std::numeric_limits<double>::max();
}

void TestPreferences::roundTrip_reals()
{
    QFETCH(double, value);
    auto store = makeStore();
    store->SetPref(QStringLiteral("Real"), value);
    store->Save();
    auto again = makeStore();
    again->Read();
    // -7 is not among the rows, so a getter that left the default would fail.
    double read = -7;
    again->GetPref(QStringLiteral("Real"), read);
    QCOMPARE(read, value);
}

void TestPreferences::save_writesOneLinePerEntry()
{
    auto store = makeStore();
    // Set out of key order, with a tab inside b's value.
    store->SetPref(QStringLiteral("b"), QStringLiteral("x\ty"));
    store->SetPref(QStringLiteral("a"), 1);
    store->SetPref(QStringLiteral("c"), true);
    store->Save();
    // Lines come out sorted by key, each as key, tab, value and line end. b's own tab is written
    // as is, since reading splits at the first tab only.
    QCOMPARE(readPrefsFile(), QByteArray("a\t1\nb\tx\ty\nc\ttrue\n"));
}

void TestPreferences::save_lineBreakInAValue_staysOneLine()
{
    auto store = makeStore();
    // Each line-break character becomes one space: "\r\n" gives two spaces and "\n" one, so
    // "one\r\ntwo\nthree" is written as "one  two three" and the entry stays on one line.
    store->SetPref(QStringLiteral("FeedbackUrl"), QStringLiteral("one\r\ntwo\nthree"));
    store->Save();
    QCOMPARE(readPrefsFile(), QByteArray("FeedbackUrl\tone  two three\n"));
}

void TestPreferences::save_withoutEntries_writesAnEmptyFile()
{
    // Saving a store with no entries replaces the old content with an empty file; the file is
    // neither left alone nor removed.
    writePrefsFile("old\tcontent\n");
    auto store = makeStore();
    store->Save();
    QCOMPARE(readPrefsFile(), QByteArray());
}

// Each row gives the file's bytes, the getter's type, the value the variable holds before GetPref
// and the value expected after. The key read is always "k".
void TestPreferences::read_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QVariant>("expected");

    const QColor defaultColour(1, 2, 3);
    const QColor found(0xAE, 0x03, 0x9C);
    const int intMax = std::numeric_limits<int>::max();
    const int intMin = std::numeric_limits<int>::min();
    auto row = [](const char* name, const char* file, const char* type, const QVariant& def, const QVariant& expected) {
        QTest::newRow(name) << QByteArray(file) << QString::fromLatin1(type) << def << expected;
    };

    // Only the first tab splits the line, so everything after "k\t" is the value, tabs included.
    row("value with tabs", "k\ta\ttrue\tb\tfalse\n", "text", QString(), QStringLiteral("a\ttrue\tb\tfalse"));
    row("empty value", "k\t\n", "text", QStringLiteral("d"), QString());
    // CR LF, a lone CR and a missing final line end all close a line, so the second line's key is
    // "k" in each case.
    row("line ends with CR LF", "x\t1\r\nk\tv\r\n", "text", QString(), QStringLiteral("v"));
    row("line ends with CR", "x\t1\rk\tv\r", "text", QString(), QStringLiteral("v"));
    row("no final line end", "x\t1\nk\tv", "text", QString(), QStringLiteral("v"));
    // A line without a tab is a key with an empty value, and the empty value replaces the default
    // "d".
    row("line without a tab is a key without value", "k\n", "text", QStringLiteral("d"), QString());
    // A line that begins with a tab has an empty key and is ignored, so the default stays.
    row("line beginning with a tab is skipped", "\tk\tv\n", "text", QStringLiteral("d"), QStringLiteral("d"));
    row("absent text", "other\tv\n", "text", QStringLiteral("d"), QStringLiteral("d"));
    row("UTF-8", "k\tcaf\xc3\xa9\n", "text", QString(), QStringLiteral("caf\u00e9"));
    // Bytes that are not valid UTF-8 are read as Latin-1, where byte E9 is é.
    row("not UTF-8 reads as Latin-1", "k\tcaf\xe9\n", "text", QString(), QStringLiteral("caf\u00e9"));
    // Each line is decoded by itself: one stray byte elsewhere doesn't garble a UTF-8 line.
    row("UTF-8 after a line that is not", "x\tcaf\xe9\nk\tcaf\xc3\xa9\n", "text", QString(),
        QStringLiteral("caf\u00e9"));
    // The invalid byte after the CR LF belongs to the next line only, so the UTF-8 line before it
    // still decodes as UTF-8.
    row("UTF-8 before a line that is not", "k\tcaf\xc3\xa9\r\nx\t\xff\r\n", "text", QString(),
        QStringLiteral("caf\u00e9"));
    // C3 with nothing after it is invalid UTF-8 on its own line, so that line is read as Latin-1
    // and C3 becomes Ã. The A9 on the next line does not complete it.
    row("sequence cut at the line end reads as Latin-1", "k\tcaf\xc3\nx\t\xa9\n", "text", QString(),
        QStringLiteral("caf\u00c3"));
    // The UTF-8 byte-order mark is dropped, so the first key is "k" and not the mark followed by
    // k.
    row("byte-order mark at the start", "\xef\xbb\xbfk\tv\n", "text", QString(), QStringLiteral("v"));

    // Only "true", in any letter case, reads as true. Any other present value, even "yes", "1" or
    // empty, reads as false, and only an absent key keeps the default.
    row("true", "k\ttrue\n", "bool", false, true);
    row("TRUE in capitals", "k\tTRUE\n", "bool", false, true);
    row("yes", "k\tyes\n", "bool", true, false);
    row("1", "k\t1\n", "bool", true, false);
    row("empty boolean", "k\t\n", "bool", true, false);
    row("boolean line without tab", "k\n", "bool", true, false);
    row("absent boolean, default true", "", "bool", true, true);
    row("absent boolean, default false", "", "bool", false, false);

    // A colour is exactly six hex digits in any letter case, with no "#" and no blanks. Anything
    // else leaves the default (1, 2, 3).
    row("colour in capitals", "k\tAE039C\n", "colour", defaultColour, found);
    row("colour in small letters", "k\tae039c\n", "colour", defaultColour, found);
    row("colour in mixed letters", "k\taE039c\n", "colour", defaultColour, found);
    row("colour with #", "k\t#AE039C\n", "colour", defaultColour, defaultColour);
    row("colour of five digits", "k\tAE039\n", "colour", defaultColour, defaultColour);
    row("colour of seven digits", "k\tAE039C0\n", "colour", defaultColour, defaultColour);
    row("colour with a G", "k\tAE0G9C\n", "colour", defaultColour, defaultColour);
    row("colour with a blank", "k\t AE039\n", "colour", defaultColour, defaultColour);
    row("absent colour", "", "colour", defaultColour, defaultColour);

    // Integers read as a leading number: blanks before it are skipped, letters or a fraction after
    // it are dropped, and no digits give 0.
    row("integer", "k\t42\n", "int", 7, 42);
    row("negative integer", "k\t-42\n", "int", 7, -42);
    row("integer after blanks", "k\t  12\n", "int", 7, 12);
    row("leading number", "k\t12abc\n", "int", 7, 12);
    row("only letters read as 0", "k\tabc\n", "int", 7, 0);
    row("empty integer reads as 0", "k\t\n", "int", 7, 0);
    row("fraction is dropped", "k\t3.9\n", "int", 7, 3);
    row("negative fraction is dropped", "k\t-3.9\n", "int", 7, -3);
    // Values out of range saturate: 99999999999 gives 2147483647 and its negative gives
    // -2147483648, as does a run of 400 nines.
    row("too large for 32 bits", "k\t99999999999\n", "int", 7, intMax);
    row("too small for 32 bits", "k\t-99999999999\n", "int", 7, intMin);
    // The temporary holding the 400 nines lives until row returns, and row has copied the bytes by
    // then.
    row("four hundred digits", QByteArray(QByteArray("k\t") + QByteArray(400, '9')).constData(), "int", 7, intMax);
    row("absent integer", "", "int", 7, 7);

    row("real", "k\t2.25\n", "real", 1.0, 2.25);
    // The exponent is not taken: "-0.5e3" reads as -0.5, not -500.
    row("real with letters after", "k\t-0.5e3\n", "real", 1.0, -0.5);
    // A real made only of letters reads as 0, as an integer does.
    row("real of letters", "k\tpi\n", "real", 1.0, 0.0);
    row("absent real", "", "real", 1.0, 1.0);
}

void TestPreferences::read()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, type);
    QFETCH(QVariant, defaultValue);
    QFETCH(QVariant, expected);
    writePrefsFile(file);
    auto store = makeStore();
    store->Read();

    const QString key = QStringLiteral("k");
    // The type column picks which GetPref overload runs; the final branch covers "real".
    if (type == u"text") {
        QString value = defaultValue.toString();
        store->GetPref(key, value);
        QCOMPARE(value, expected.toString());
    } else if (type == u"bool") {
        bool value = defaultValue.toBool();
        store->GetPref(key, value);
        QCOMPARE(value, expected.toBool());
    } else if (type == u"colour") {
        QColor value = defaultValue.value<QColor>();
        store->GetPref(key, value);
        QCOMPARE(value, expected.value<QColor>());
    } else if (type == u"int") {
        int value = defaultValue.toInt();
        store->GetPref(key, value);
        QCOMPARE(value, expected.toInt());
    } else {
        double value = defaultValue.toDouble();
        store->GetPref(key, value);
        QCOMPARE(value, expected.toDouble());
    }
}

void TestPreferences::read_skipsEmptyKeys_laterLineWins()
{
    // The file mixes empty lines, a line with an empty key, a lone CR LF and a key given twice.
    // Only a and b remain, and the later "second" replaces "first".
    writePrefsFile("\n\tvalue without key\na\tfirst\n\n\nb\tonly\na\tsecond\n\r\n");
    auto store = makeStore();
    store->Read();
    QCOMPARE(int(store->Items().size()), 2);
    QString value;
    store->GetPref(QStringLiteral("a"), value);
    QCOMPARE(value, QStringLiteral("second"));
    store->GetPref(QStringLiteral("b"), value);
    QCOMPARE(value, QStringLiteral("only"));
}

void TestPreferences::read_emptyFile_leavesStoreEmpty()
{
    // An existing but empty file is read as no entries at all: what the store held before the Read
    // is dropped.
    writePrefsFile(QByteArray());
    auto store = makeStore();
    store->SetPref(QStringLiteral("before"), QStringLiteral("x"));
    store->Read();
    QVERIFY(store->Items().empty());
}

void TestPreferences::read_missingFile_keepsEntries()
{
    // A missing file leaves the entries as they were.
    auto store = makeStore();
    store->SetPref(QStringLiteral("before"), QStringLiteral("x"));
    QVERIFY(!QFile::exists(prefsPath()));
    store->Read();
    QCOMPARE(int(store->Items().size()), 1);
    // ReadFile returns false both for a path that doesn't exist and for a folder, and neither call
    // touches the entries.
    QVERIFY(!store->ReadFile(mHome->filePath(QStringLiteral("nothing here"))));
    QVERIFY(!store->ReadFile(mHome->path()));
    QCOMPARE(int(store->Items().size()), 1);
    store->Clear();
    store.reset();

    // Nor is there a file where the configuration folder is a file: that is no file to keep.
    QVERIFY(QDir(configFolder()).removeRecursively());
    QVERIFY(QFile(configFolder()).open(QIODevice::WriteOnly));
    auto again = makeStore();
    again->Read();
    QCOMPARE(again->ReadError(), QString());
    QVERIFY(!again->KeepsUnreadFile());
}

void TestPreferences::read_fromBytesAndText()
{
    Preferences store;
    // ReadBytes decodes per line as Read does, and the last line needs no line end.
    store.ReadBytes(QByteArray("a\t1\nb\tcaf\xc3\xa9"));
    QString value;
    store.GetPref(QStringLiteral("b"), value);
    QCOMPARE(value, QStringLiteral("caf\u00e9"));
    // ReadText replaces the entries rather than adding to them, so only c remains.
    store.ReadText(QStringLiteral("c\tx"));
    QCOMPARE(int(store.Items().size()), 1);
    const QString other = mHome->filePath(QStringLiteral("elsewhere"));
    // SaveFile and ReadFile take any path and don't need FolderItemName, which this store lacks.
    QVERIFY(store.SaveFile(other));
    Preferences again;
    QVERIFY(again.ReadFile(other));
    again.GetPref(QStringLiteral("c"), value);
    QCOMPARE(value, QStringLiteral("x"));
}

void TestPreferences::badInput_data()
{
    QTest::addColumn<QByteArray>("file");

    // A quarter megabyte of random bytes from a fixed seed, so every run feeds the same input and
    // a failure can be repeated.
    QByteArray garbage(256 * 1024, '\0');
    QRandomGenerator random(20260101);
    for (char& c : garbage)
        c = char(random.bounded(256));
    QTest::newRow("binary garbage") << garbage;
    // The length is given because the literal holds NUL bytes; without it QByteArray would stop at
    // the first one.
    QTest::newRow("NUL bytes") << QByteArray("live\0Filter\ttr\0ue\n\0\0\0\n\0\tx\n", 25);
    QTest::newRow("only NUL bytes") << QByteArray(4096, '\0');
    QTest::newRow("lines without a tab") << QByteArray("liveFilter\ntextSize\nfoundTextColor\nMainWindowLeft\n");
    QTest::newRow("only tabs") << QByteArray(1000, '\t');
    QTest::newRow("only line ends") << QByteArray("\r\n\r\r\n\n\n\r");
    // Eight hex digits instead of the six a colour needs.
    QTest::newRow("colour of the wrong length") << QByteArray("foundTextColor\tAE039C00\n");
    QTest::newRow("number too large for 32 bits") << QByteArray("textSize\t12345678901234567890\n");
    // Malformed UTF-8 sequences, so the line has to be read as Latin-1.
    QTest::newRow("broken UTF-8") << QByteArray("k\t\xc3\x28\xa0\xa1\xe2\x28\xa1\xf0\x90\x28\xbc\n");
    QByteArray repeated;
    // The same key with values 0 to 999; the later line wins, so "999" is expected.
    for (int i = 0; i < 1000; ++i)
        repeated += "liveFilter\t" + QByteArray::number(i) + '\n';
    QTest::newRow("key repeated a thousand times") << repeated;
}

void TestPreferences::badInput()
{
    QFETCH(QByteArray, file);
    writePrefsFile(file);
    MessageBoxCapture messages;
    auto store = makeStore();
    store->Read();

    // Every getter on every key that was read, and on the application's own keys.
    QStringList keys;
    // Which keys garbage produces varies by row, so the loop covers whatever was read plus the
    // application's own keys.
    for (const auto& entry : store->Items())
        keys.append(entry.first);
    keys << QStringLiteral("liveFilter") << QStringLiteral("textSize") << QStringLiteral("foundTextColor")
         << QStringLiteral("InputFiles");
    // Every getter runs on every key, so no stored text of any shape may crash a getter or raise a
    // message.
    for (const QString& key : std::as_const(keys)) {
        QString text;
        store->GetPref(key, text);
        int number = 10;
        store->GetPref(key, number);
        double real = 1.5;
        store->GetPref(key, real);
        bool flag = true;
        store->GetPref(key, flag);
        QColor colour(1, 2, 3);
        store->GetPref(key, colour);
        QFileInfo file;
        store->GetPref(key, file);
    }
    QRect bounds(1, 2, 3, 4);
    store->GetWindowPos(QStringLiteral("MainWindow"), bounds, true);

    QString text;
    store->GetPref(QStringLiteral("liveFilter"), text);
    // Checks that apply to one row only, chosen by the row's data tag.
    if (QTest::currentDataTag() == QByteArrayLiteral("key repeated a thousand times"))
        QCOMPARE(text, QStringLiteral("999"));
    QColor colour(1, 2, 3);
    store->GetPref(QStringLiteral("foundTextColor"), colour);
    // No row holds a valid six-digit value for foundTextColor, so the default remains.
    QCOMPARE(colour, QColor(1, 2, 3));
    int textSize = 10;
    store->GetPref(QStringLiteral("textSize"), textSize);
    if (QTest::currentDataTag() == QByteArrayLiteral("number too large for 32 bits"))
        QCOMPARE(textSize, std::numeric_limits<int>::max());
    if (QTest::currentDataTag() == QByteArrayLiteral("lines without a tab"))
        QCOMPARE(textSize, 0);

    // What was read can be written and read back.
    store->Save();
    QVERIFY(messages.texts().isEmpty());
    auto again = makeStore();
    again->Read();
    QCOMPARE(int(again->Items().size()), int(store->Items().size()));
}

void TestPreferences::read_knownKeysOnly_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");
    // In a kept row the save must write the line back unchanged; in a dropped row it must write an
    // empty file.
    const auto kept = [](const char* name, const QByteArray& line) {
        QTest::newRow(name) << line + '\n' << line + '\n';
    };
    const auto dropped = [](const char* name, const QByteArray& line) {
        QTest::newRow(name) << line + '\n' << QByteArray();
    };

    kept("text", "FilterText\tcaf\xc3\xa9 -mac");
    kept("empty text", "FilterText\t");
    kept("text with tabs", "InputFiles\tL3RtcC9hLnR4dA==\ttrue");
    kept("boolean", "liveFilter\ttrue");
    kept("boolean in capitals", "SHOWDUPES\tFALSE");
    kept("integer", "textSize\t12");
    // The smallest int, -2147483648, is still a valid integer value.
    kept("negative integer", "InputNubTop\t-2147483648");
    kept("colour in small letters", "foundTextColor\tae039c");
    kept("the main window's place", "MainWindowLeft\t-20");
    kept("the Preferences window's place", "PreferencesWindowTop\t40");
    kept("the Help window's size", "HelpWindowHeight\t500");
    // A column key is "Show" followed by a column heading, slash included.
    kept("a column", "ShowCase/Topic\tfalse");
    kept("the product column", "ShowProduct\ttrue");
    kept("the version range", "VersionSince\t2008r2");
    // With only known keys read, a known key without a tab is written back as key, tab and an
    // empty value.
    QTest::newRow("known key without a tab is an empty text")
        << QByteArray("PartialPathMatch\n") << QByteArray("PartialPathMatch\t\n");

    // Keys the application doesn't know are left behind, as are values that don't parse completely
    // as their key's type.
    dropped("another program's key", "colorScheme\tdark");
    dropped("a window that stores no place", "AboutBoxLeft\t10");
    dropped("a column that doesn't exist", "ShowNothing\ttrue");
    dropped("integer of letters", "rowHeight\tabc");
    // Unlike the plain getter, which reads "12pt" as 12 and skips leading blanks, this mode drops
    // these values entirely.
    dropped("integer followed by letters", "textSize\t12pt");
    dropped("integer with a fraction", "textSize\t12.5");
    dropped("integer with a blank", "textSize\t 12");
    dropped("empty integer", "textSize\t");
    // 2147483648 is one past the largest int. Here the line is dropped rather than saturated as
    // the plain getter does.
    dropped("integer beyond 32 bits", "MainWindowWidth\t2147483648");
    dropped("integer of four hundred digits", "MainWindowWidth\t" + QByteArray(400, '9'));
    dropped("boolean yes", "showFullNote\tyes");
    dropped("boolean 1", "showFullNote\t1");
    dropped("empty boolean", "showFullNote\t");
    dropped("colour with #", "foundTextColor\t#AE039C");
    dropped("colour of five digits", "foundTextColor\tAE039");
    dropped("colour with a G", "foundTextColor\tAE0G9C");

    QByteArray junk(1024 * 1024, '\0');
    QRandomGenerator random(33);
    for (char& c : junk)
        c = char(random.bounded(256));
    // One setting line between two megabytes of random bytes; the setting must survive and the
    // junk must leave nothing in the saved file.
    QTest::newRow("a megabyte of binary around a setting")
        << junk + "\nliveFilter\tfalse\n" + junk << QByteArray("liveFilter\tfalse\n");
}

// What the file holds beyond the application's settings, and values that aren't of their key's
// type, are not read: the default applies, and the next save leaves them behind.
void TestPreferences::read_knownKeysOnly()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    writePrefsFile(file);
    auto store = makeStore();
    // Set before Read, so the filter applies while the file is read.
    store->SetKnownKeysOnly(true);
    store->Read();
    // Lines that are dropped count as no read error.
    QVERIFY(store->ReadError().isEmpty());
    store->Save();
    QCOMPARE(readPrefsFile(), saved);
}

void TestPreferences::setPref_nilFile_keepsEarlierValue()
{
    Preferences store;
    store.SetPref(QStringLiteral("File"), QStringLiteral("earlier"));
    // Storing a nil file info leaves the earlier text in place.
    store.SetPref(QStringLiteral("File"), QFileInfo());
    QString value;
    store.GetPref(QStringLiteral("File"), value);
    QCOMPARE(value, QStringLiteral("earlier"));
    // Nor does a nil file info create an entry: "Other" never appears, so one entry remains.
    store.SetPref(QStringLiteral("Other"), QFileInfo());
    QCOMPARE(int(store.Items().size()), 1);
}

void TestPreferences::getPref_file()
{
    const QString path = mHome->filePath(QStringLiteral("stored.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QFileInfo fallback(mHome->path());

    Preferences store;
    store.SetPref(QStringLiteral("File"), QFileInfo(path));
    QString stored;
    store.GetPref(QStringLiteral("File"), stored);
    // A file preference is stored as the text MiscHelpers::Base64SaveInfo produces for that file.
    QCOMPARE(stored, MiscHelpers::Base64SaveInfo(QFileInfo(path)));

    QFileInfo value = fallback;
    store.GetPref(QStringLiteral("File"), value);
    QCOMPARE(value.absoluteFilePath(), QFileInfo(path).absoluteFilePath());

    // Absent and empty keys keep the default; a reference that no longer resolves gives nil.
    value = fallback;
    store.GetPref(QStringLiteral("Absent"), value);
    QCOMPARE(value, fallback);
    store.SetPref(QStringLiteral("Empty"), QString());
    store.GetPref(QStringLiteral("Empty"), value);
    QCOMPARE(value, fallback);
    // Once the file is removed the stored reference no longer resolves, and the getter sets nil
    // instead of keeping the default.
    QVERIFY(QFile::remove(path));
    store.GetPref(QStringLiteral("File"), value);
    QVERIFY(MiscHelpers::IsNil(value));
    value = fallback;
    // Text that is not Base64 also gives nil, not the default.
    store.SetPref(QStringLiteral("Garbage"), QStringLiteral("%%% not base64 %%%"));
    store.GetPref(QStringLiteral("Garbage"), value);
    QVERIFY(MiscHelpers::IsNil(value));
}

void TestPreferences::setPref_colour_writesCapitals()
{
    Preferences store;
    // Colours are written as six capital hex digits: (0xAE, 0x03, 0x9C) gives "AE039C".
    store.SetPref(QStringLiteral("c"), QColor(0xAE, 0x03, 0x9C));
    store.SetPref(QStringLiteral("w"), QColor(255, 255, 255));
    // A colour made in HSV is written as its RGB value: hue 0 at full saturation and value is pure
    // red, "FF0000".
    store.SetPref(QStringLiteral("h"), QColor::fromHsv(0, 255, 255));
    QString text;
    store.GetPref(QStringLiteral("c"), text);
    QCOMPARE(text, QStringLiteral("AE039C"));
    store.GetPref(QStringLiteral("w"), text);
    QCOMPARE(text, QStringLiteral("FFFFFF"));
    store.GetPref(QStringLiteral("h"), text);
    QCOMPARE(text, QStringLiteral("FF0000"));
}

void TestPreferences::keys_ignoreLetterCase()
{
    Preferences store;
    store.SetPref(QStringLiteral("liveFilter"), true);
    // Keys match regardless of letter case: this overwrites liveFilter's entry, leaving one entry,
    // and "LiveFilter" then reads false.
    store.SetPref(QStringLiteral("LIVEFILTER"), false);
    QCOMPARE(int(store.Items().size()), 1);
    bool live = true;
    store.GetPref(QStringLiteral("LiveFilter"), live);
    QVERIFY(!live);
}

void TestPreferences::clear_dropsEntries()
{
    auto store = makeStore();
    store->SetPref(QStringLiteral("a"), 1);
    store->Save();
    // Clear empties the store at once, so the getter keeps its default 5.
    store->Clear();
    int value = 5;
    store->GetPref(QStringLiteral("a"), value);
    QCOMPARE(value, 5);
    // The file changes only at the next save.
    QCOMPARE(readPrefsFile(), QByteArray("a\t1\n"));
    QVERIFY(store->Items().empty());
    store->Save();
    QCOMPARE(readPrefsFile(), QByteArray());
}

void TestPreferences::windowPos_resizableWindow_restoresBounds()
{
    Preferences store;
    QWidget window;
    // A plain widget is resizable, so both place and size are stored and later restored onto
    // another widget.
    window.setGeometry(30, 40, 500, 300);
    store.SetWindowPos(QStringLiteral("MainWindow"), &window);

    int value = 0;
    store.GetPref(QStringLiteral("MainWindowLeft"), value);
    QCOMPARE(value, 30);
    store.GetPref(QStringLiteral("MainWindowHeight"), value);
    QCOMPARE(value, 300);

    QWidget other;
    other.setGeometry(0, 0, 100, 100);
    store.GetWindowPos(QStringLiteral("MainWindow"), &other);
    QCOMPARE(other.geometry(), QRect(30, 40, 500, 300));
}

void TestPreferences::windowPos_fixedSizeWindow_movesButKeepsSize()
{
    Preferences store;
    store.SetWindowPos(QStringLiteral("PreferencesWindow"), QRect(70, 80, 900, 700));
    QWidget window;
    // A fixed size makes minimum and maximum equal. Only the stored place (70, 80) is applied, and
    // the stored 900x700 is ignored.
    window.setFixedSize(438, 433);
    window.move(0, 0);
    store.GetWindowPos(QStringLiteral("PreferencesWindow"), &window);
    QCOMPARE(window.geometry().topLeft(), QPoint(70, 80));
    QCOMPARE(window.size(), QSize(438, 433));
}

void TestPreferences::windowPos_nullWindow_doesNothing()
{
    Preferences store;
    // A null window is accepted by both calls: SetWindowPos stores nothing, and GetWindowPos with
    // a null window must simply return.
    store.SetWindowPos(QStringLiteral("HelpWindow"), static_cast<QWidget*>(nullptr));
    QVERIFY(store.Items().empty());
    store.SetWindowPos(QStringLiteral("HelpWindow"), QRect(1, 2, 3, 4));
    store.GetWindowPos(QStringLiteral("HelpWindow"), static_cast<QWidget*>(nullptr));
}

void TestPreferences::windowPos_bounds()
{
    Preferences store;
    QRect bounds(5, 6, 7, 8);
    // With no keys stored, every field of the rect keeps its value.
    store.GetWindowPos(QStringLiteral("HelpWindow"), bounds, true);
    QCOMPARE(bounds, QRect(5, 6, 7, 8));
    store.SetPref(QStringLiteral("HelpWindowTop"), 60);
    store.SetPref(QStringLiteral("HelpWindowWidth"), 700);
    // Only Top and Width are stored, so Left stays 5 and Height stays 8.
    store.GetWindowPos(QStringLiteral("HelpWindow"), bounds, true);
    QCOMPARE(bounds, QRect(5, 60, 700, 8));
    store.SetPref(QStringLiteral("HelpWindowHeight"), 800);
    // With false the size is not taken from the store: the stored height 800 is not applied and
    // the height stays 8.
    store.GetWindowPos(QStringLiteral("HelpWindow"), bounds, false);
    QCOMPARE(bounds, QRect(5, 60, 700, 8));
}

void TestPreferences::save_failingWrite_keepsThePreviousFile()
{
    auto store = makeStore();
    store->SetPref(QStringLiteral("liveFilter"), true);
    store->SetPref(QStringLiteral("textSize"), 12);
    store->Save();
    const QByteArray before = readPrefsFile();
    QCOMPARE(before, QByteArray("liveFilter\ttrue\ntextSize\t12\n"));

    // 20000 lines of about 45 bytes each (key, tab, the 36-character value, line end) come to
    // roughly 900 KB, far beyond the 64 KiB limit, so the write fails part-way.
    for (int i = 0; i < 20000; ++i)
        store->SetPref(QStringLiteral("Key%1").arg(i), QStringLiteral("a value long enough to fill the disk"));
    MessageBoxCapture messages;
    {
        // The disk "fills up" after 64 KiB: the write fails half-way.
        FileSizeLimit limit(64 * 1024);
        // The limit is lifted when this block ends, before the file is read back.
        store->Save();
    }

    // Exactly one message, naming the whole path.
    QCOMPARE(messages.texts(), QStringList {cantCreate()});
    QCOMPARE(readPrefsFile(), before);
    // Only the settings file remains: the failed save leaves no temporary file beside it.
    QCOMPARE(QDir(configFolder()).entryList(QDir::Files | QDir::Hidden), QStringList {FileName});
    // A failed save drops no entries: the 2 first entries plus the 20000 remain.
    QCOMPARE(int(store->Items().size()), 20002);
    auto again = makeStore();
    again->Read();
    int textSize = 0;
    again->GetPref(QStringLiteral("textSize"), textSize);
    QCOMPARE(textSize, 12);
    store->Clear();
    again->Clear();
}

void TestPreferences::openPathToConfigFolder()
{
    // Owner rights plus read and search for others, so a user other than the owner, such as nobody
    // under root, can list and enter each folder.
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    // Walks up from the configuration folder one parent at a time and stops once the path leaves
    // the temporary home, so no folder outside it is changed.
    for (QString folder = configFolder(); folder.startsWith(mHome->path()); folder = QFileInfo(folder).path())
        QVERIFY(QFile::setPermissions(folder, open));
}

void TestPreferences::save_failure_isReportedOnceWithPathAndReason_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("configuration folder is a file") << QStringLiteral("folder is a file");
    QTest::newRow("disk full") << QStringLiteral("disk full");
    QTest::newRow("folder and file read-only") << QStringLiteral("read-only");
}

// One failure, one message: not again for the same failure, not again when the store goes. The
// message names the file by its whole path and gives the system's reason.
void TestPreferences::save_failure_isReportedOnceWithPathAndReason()
{
    QFETCH(QString, cause);
    auto store = makeStore();
    store->SetPref(QStringLiteral("liveFilter"), true);
    MessageBoxCapture messages;
    // Held in pointers so each cause sets up only what it needs, and each can be released at a
    // chosen point below.
    std::unique_ptr<FileSizeLimit> limit;
    std::unique_ptr<OrdinaryUser> user;
    QByteArray before = "<missing>";
    // A file where the folder should be makes the settings path unreachable; no earlier settings
    // file exists, so "before" stays "<missing>".
    if (cause == u"folder is a file") {
        QVERIFY(QDir(configFolder()).removeRecursively());
        QFile blocker(configFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else if (cause == u"disk full") {
        // The first save runs without a limit and leaves a small file, which the failing save must
        // not change.
        store->Save();
        before = readPrefsFile();
        for (int i = 0; i < 20000; ++i)
            store->SetPref(QStringLiteral("Key%1").arg(i), QStringLiteral("a value long enough to fill the disk"));
        limit = std::make_unique<FileSizeLimit>(64 * 1024);
    } else {
        store->Save();
        before = readPrefsFile();
        // The file becomes read-only for everyone and the folder loses write permission, so the
        // file can neither be written in place nor replaced. OrdinaryUser makes these permissions
        // bind when the run is root.
        openPathToConfigFolder();
        QVERIFY(QFile::setPermissions(prefsPath(), QFile::ReadOwner | QFile::ReadOther));
        QVERIFY(QFile::setPermissions(
            configFolder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        user = std::make_unique<OrdinaryUser>();
        // A change made after the switch, so the next save has something to write.
        store->SetPref(QStringLiteral("liveFilter"), false);
    }
    // Setting up the cause must raise no message of its own.
    QVERIFY(messages.texts().isEmpty());

    store->Save();
    QCOMPARE(messages.texts(), QStringList {cantCreate()});
    // The explanation carries the system's reason; the generic "Unknown error" would mean the
    // reason was lost on the way.
    const QString reason = messages.messages().constFirst().explanation;
    QVERIFY2(!reason.isEmpty() && reason != u"Unknown error", qPrintable(reason));
    // Saving again into the same failure must not report it a second time.
    store->Save();
    QCOMPARE(messages.texts().size(), 1);
    // The store goes while the failing conditions still hold, so any save it makes on destruction
    // meets the same failure, and the count must stay at one.
    store.reset();
    limit.reset();
    user.reset();
    QCOMPARE(messages.texts().size(), 1);
    // Whatever existed before, no failed save changed it.
    QCOMPARE(readPrefsFile(), before);
}

void TestPreferences::save_whereAPlainWriteWorks_data()
{
    QTest::addColumn<bool>("folderOpen");
    QTest::addColumn<bool>("fileOurs");
    // No temporary file can be made beside the file: it is written where it is.
    QTest::newRow("folder closed, file open") << false << true;
    // Left by a run with sudo: the file can't be written, but the folder lets it be replaced.
    QTest::newRow("another user's file in the user's folder") << true << false;
}

void TestPreferences::save_whereAPlainWriteWorks()
{
    QFETCH(bool, folderOpen);
    QFETCH(bool, fileOurs);
    const bool root = geteuid() == 0;
    if (!fileOurs && !root)
        QSKIP("only root can leave a file of another user");
    auto store = makeStore();
    store->SetPref(QStringLiteral("a"), 1);
    store->Save();
    openPathToConfigFolder();
    // Encoded for chown and chmod, which take bytes.
    const QByteArray file = QFile::encodeName(prefsPath());
    const QByteArray folder = QFile::encodeName(configFolder());
    // As root the user is nobody: the user's file or folder is given to him.
    if (root && fileOurs)
        QCOMPARE(::chown(file.constData(), Nobody, NoGroup), 0);
    if (root && folderOpen)
        QCOMPARE(::chown(folder.constData(), Nobody, NoGroup), 0);
    // The file is 0644 in both rows. That mode is checked again after the save.
    QCOMPARE(::chmod(file.constData(), 0644), 0);
    // 0755 lets the folder's owner create entries in it; 0555 lets nobody do so, so in the first
    // row no temporary file can be made beside the settings file.
    QCOMPARE(::chmod(folder.constData(), folderOpen ? 0755 : 0555), 0);

    MessageBoxCapture messages;
    {
        OrdinaryUser user;
        QFile probe(prefsPath());
        // The probe checks the setup: the file opens for writing exactly when the row says it
        // belongs to the user.
        QCOMPARE(probe.open(QIODevice::ReadWrite), fileOurs);
        store->SetPref(QStringLiteral("a"), 2);
        store->Save();
    }
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(readPrefsFile(), QByteArray("a\t2\n"));
    // Only the settings file remains, with its content changed; no temporary file was left.
    QCOMPARE(QDir(configFolder()).entryList(QDir::Files | QDir::Hidden), QStringList {FileName});
    // The mode stays 0644 whether the file was written in place or replaced.
    QCOMPARE(statOf(prefsPath()).st_mode & 0777, mode_t(0644));
    // As root the owner is nobody in both rows: in the first the file was already his, in the
    // second he made the replacement.
    if (root)
        QCOMPARE(statOf(prefsPath()).st_uid, Nobody);
}

void TestPreferences::save_keepsOwnerGroupAndMode_data()
{
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<int>("mode");
    QTest::newRow("own file, owner only") << false << 0600;
    QTest::newRow("own file, group and others read") << false << 0644;
    // Root saving a user's file, as a run with sudo does.
    QTest::newRow("another user's file") << true << 0640;
}

void TestPreferences::save_keepsOwnerGroupAndMode()
{
    QFETCH(bool, otherOwner);
    QFETCH(int, mode);
    if (otherOwner && geteuid() != 0)
        QSKIP("only root can give a file to another user");
    writePrefsFile("a\t1\n");
    const QByteArray path = QFile::encodeName(prefsPath());
    if (otherOwner)
        QCOMPARE(::chown(path.constData(), Nobody, NoGroup), 0);
    QCOMPARE(::chmod(path.constData(), mode_t(mode)), 0);
    // Taken before the save, so owner, group and mode can be compared after it.
    const struct stat before = statOf(prefsPath());

    auto store = makeStore();
    store->Read();
    store->SetPref(QStringLiteral("a"), 2);
    MessageBoxCapture messages;
    store->Save();
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(readPrefsFile(), QByteArray("a\t2\n"));
    const struct stat after = statOf(prefsPath());
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    // The 07777 mask also covers the set-id and sticky bits, so the whole mode must match; 0640 on
    // nobody's file stays 0640.
    QCOMPARE(after.st_mode & 07777, mode_t(mode));
}

void TestPreferences::changes_areTrackedForTheDelayedSave()
{
    writePrefsFile("a\t1\n");
    auto store = makeStore();
    int calls = 0;
    // Counts each call that marks the store as changed.
    store->SetChangeHook([&calls] { ++calls; });
    store->Read();
    QVERIFY(!store->HasUnsavedChanges());
    // Zeroed after Read, so only the calls below count.
    calls = 0;
    // Setting the value the entry already has is no change, even through the key "A" and as the
    // text "1": no call, and nothing unsaved.
    store->SetPref(QStringLiteral("a"), 1);
    store->SetPref(QStringLiteral("A"), QStringLiteral("1"));
    QCOMPARE(calls, 0);
    QVERIFY(!store->HasUnsavedChanges());
    store->SetPref(QStringLiteral("a"), 2);
    QCOMPARE(calls, 1);
    QVERIFY(store->HasUnsavedChanges());
    store->Save();
    QVERIFY(!store->HasUnsavedChanges());
    // Clearing a filled store is one change. Clearing it again when it is empty is none, so the
    // count stays 2.
    store->Clear();
    QCOMPARE(calls, 2);
    QVERIFY(store->HasUnsavedChanges());
    store->Clear();
    QCOMPARE(calls, 2);
    // calls is declared after store and so is destroyed before it. Removing the hook keeps
    // anything the store does while being destroyed from reaching a variable that is gone.
    store->SetChangeHook({});
}

void TestPreferences::fitOnScreens_data()
{
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<QRect>("expected");

    // Two screens side by side; the primary one has a panel of 30 pixels at its top.
    QTest::newRow("on the screen stays") << QRect(100, 100, 400, 300) << true << QRect(100, 100, 400, 300);
    QTest::newRow("on the second screen stays") << QRect(2000, 100, 400, 300) << true << QRect(2000, 100, 400, 300);
    // On neither screen, so it is centred in the primary's available area: x = (1920 − 400) / 2 =
    // 760, y = 30 + (1050 − 300) / 2 = 405.
    QTest::newRow("far away is centred on the primary screen")
        << QRect(-32767, 32767, 400, 300) << true << QRect(760, 405, 400, 300);
    // The top 30 pixels of the primary are outside its available area, so y 0 moves down to 30.
    QTest::newRow("under the panel moves down") << QRect(100, 0, 400, 300) << true << QRect(100, 30, 400, 300);
    // The right edge at 3640 + 400 = 4040 lies past the second screen's 3840, so the rect moves
    // left to 3840 − 400 = 3440.
    QTest::newRow("half past the right edge moves in")
        << QRect(3640, 500, 400, 300) << true << QRect(3440, 500, 400, 300);
    // From x 1800 to 2200, 120 pixels lie on the primary and 280 on the second, so the rect moves
    // wholly onto the second screen at x 1920.
    QTest::newRow("mostly on the second screen goes there")
        << QRect(1800, 100, 400, 300) << true << QRect(1920, 100, 400, 300);
    // From 3830 only 10 pixels lie on a screen. That counts as off screen, so the rect is centred
    // on the primary as in the far-away row.
    QTest::newRow("a sliver is not enough") << QRect(3830, 500, 400, 300) << true << QRect(760, 405, 400, 300);
    // Resizable and larger than the screen, so it becomes the primary's whole available area.
    QTest::newRow("larger than the screen is shrunk")
        << QRect(-100, -100, 2200, 1500) << true << QRect(0, 30, 1920, 1050);
    // Not resizable, so the size is kept and the rect moves to the primary's available top-left
    // corner (0, 30).
    QTest::newRow("larger and fixed keeps its size") << QRect(10, 40, 2000, 1200) << false << QRect(0, 30, 2000, 1200);
}

void TestPreferences::fitOnScreens()
{
    QFETCH(QRect, bounds);
    QFETCH(bool, resizable);
    QFETCH(QRect, expected);
    // The primary's available area starts below a 30-pixel panel; the second screen has no panel
    // and lies to its right.
    const QRect primary(0, 30, 1920, 1050);
    const QList<QRect> screens {primary, QRect(1920, 0, 1920, 1080)};
    // FitOnScreens is static and takes the screens as rects, so these rows don't depend on the
    // machine's real screens.
    QCOMPARE(Preferences::FitOnScreens(bounds, screens, primary, resizable), expected);
}

// A stored place off every screen would open the window where nobody can reach it.
void TestPreferences::getWindowPos_offTheScreen_comesBackOntoIt()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Preferences store;
    store.SetWindowPos(QStringLiteral("HelpWindow"), QRect(-32767, 32767, 300, 200));
    QWidget window;
    store.GetWindowPos(QStringLiteral("HelpWindow"), &window);
    QVERIFY2(screen.contains(window.geometry()), qPrintable(QStringLiteral("%1,%2").arg(window.x()).arg(window.y())));
    // The window comes back onto the screen, and only its place changes, since 300x200 already
    // fits.
    QCOMPARE(window.size(), QSize(300, 200));
}

void TestPreferences::getWindowPos_storedSize_isHeldToTheScreenAndTheMinimum_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    // 16777215 is Qt's largest widget size. Each row stores a place or size the window can't take
    // as it stands.
    QTest::newRow("as wide as a widget can be") << 0 << 0 << 16777215 << 400;
    QTest::newRow("as wide as a widget can be, negative height") << 0 << 0 << 16777215 << -400;
    QTest::newRow("negative height") << 50 << 50 << 400 << -1;
    QTest::newRow("no size") << 50 << 50 << 0 << 0;
    QTest::newRow("taller than the screen") << 0 << 0 << 400 << 100000;
    QTest::newRow("largest numbers") << most << most << most << most;
    QTest::newRow("smallest numbers") << least << least << least << least;
}

// Sizes are held to the screen as places are, and to what the window allows; what is stored back is
// what the window became.
void TestPreferences::getWindowPos_storedSize_isHeldToTheScreenAndTheMinimum()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, width);
    QFETCH(int, height);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize minimum(320, 240);
    // Without room for the minimum on the screen, no placement could meet both checks.
    QVERIFY(screen.width() >= minimum.width() && screen.height() >= minimum.height());
    Preferences store;
    // Writes all four keys first; each is then overwritten with the row's value.
    store.SetWindowPos(QStringLiteral("MainWindow"), QRect(0, 0, 1, 1));
    store.SetPref(QStringLiteral("MainWindowLeft"), left);
    store.SetPref(QStringLiteral("MainWindowTop"), top);
    store.SetPref(QStringLiteral("MainWindowWidth"), width);
    store.SetPref(QStringLiteral("MainWindowHeight"), height);
    QWidget window;
    window.setMinimumSize(minimum);
    store.GetWindowPos(QStringLiteral("MainWindow"), &window);
    const QRect placed = window.geometry();
    QVERIFY2(screen.contains(placed),
        qPrintable(
            QStringLiteral("%1,%2 %3x%4").arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())));
    QVERIFY(placed.width() >= minimum.width() && placed.height() >= minimum.height());

    // What the window became is stored back, and reading it gives the same rect.
    store.SetWindowPos(QStringLiteral("MainWindow"), &window);
    QRect stored;
    store.GetWindowPos(QStringLiteral("MainWindow"), stored, true);
    QCOMPARE(stored, placed);
}

void TestPreferences::save_withoutName_writesNothing()
{
    MessageBoxCapture messages;
    Preferences store;
    store.SetPref(QStringLiteral("a"), 1);
    // Without a name, Save writes nothing and Read leaves the entries alone. The configuration
    // folder stays empty and no message appears.
    store.Save();
    store.Read();
    QCOMPARE(int(store.Items().size()), 1);
    QVERIFY(QDir(configFolder()).isEmpty());
    QVERIFY(messages.texts().isEmpty());
}

void TestPreferences::destructor_saves()
{
    {
        // The store goes out of scope with an unsaved change, and its destruction writes the file.
        auto store = makeStore();
        store->SetPref(QStringLiteral("ShowInput"), false);
    }
    QCOMPARE(readPrefsFile(), QByteArray("ShowInput\tfalse\n"));
}

void TestPreferences::destructor_ofAStoreThatOnlyReadTheFile_leavesANewerFile()
{
    writePrefsFile("ShowInput\tfalse\n");
    // This store only read the file and changed nothing, so it has no unsaved changes.
    auto look = makeStore();
    QVERIFY(look->ReadFile(prefsPath()));
    QVERIFY(!look->HasUnsavedChanges());
    {
        auto store = makeStore();
        store->Read();
        store->SetPref(QStringLiteral("ShowInput"), true);
        store->Save();
    }
    // Destroyed after the other store saved a newer value; it must not write its older content
    // over that file.
    look.reset();
    QCOMPARE(readPrefsFile(), QByteArray("ShowInput\ttrue\n"));
}

void TestPreferences::module_prefsBeforeInitPrefs_showsErrorAndReturnsTheStore()
{
    MessageBoxCapture messages;
    // Before InitPrefs, Prefs shows an error and still returns a usable store.
    Preferences& store = PreferencesModule::Prefs();
    QCOMPARE(
        messages.texts(), QStringList {QStringLiteral("Error - Prefs was called but InitPrefs wasn't called first.")});
    // Each call returns the same object.
    QCOMPARE(&PreferencesModule::Prefs(), &store);
    store.SetPref(QStringLiteral("early"), true);

    // The later InitPrefs names the same store and reads its file.
    writePrefsFile("textSize\t14\n");
    // Earlier messages are dropped so the next check covers InitPrefs alone.
    messages.clear();
    PreferencesModule::InitPrefs(FileName);
    QVERIFY(messages.texts().isEmpty());
    // InitPrefs keeps the store already handed out, names it and reads the file into it.
    QCOMPARE(&PreferencesModule::Prefs(), &store);
    QCOMPARE(store.FolderItemName, FileName);
    int size = 0;
    store.GetPref(QStringLiteral("textSize"), size);
    QCOMPARE(size, 14);
}

void TestPreferences::module_initPrefs_emptyName()
{
    MessageBoxCapture messages;
    // An empty name gives two messages, and afterwards the store has no file.
    PreferencesModule::InitPrefs(QString());
    QCOMPARE(messages.texts(),
        (QStringList {QStringLiteral("Error - InitPrefs was called with an empty folder name."),
            QStringLiteral("Error - Prefs was called but InitPrefs wasn't called first.")}));
    QVERIFY(MiscHelpers::IsNil(PreferencesModule::Prefs().PrefsFolderItem()));
}

void TestPreferences::module_initPrefs_twice()
{
    MessageBoxCapture messages;
    PreferencesModule::InitPrefs(FileName);
    PreferencesModule::Prefs().SetPref(QStringLiteral("changed"), true);
    // A second InitPrefs reports the name already in use and changes nothing: the name and the
    // values stay.
    PreferencesModule::InitPrefs(QStringLiteral("Other Preferences"));
    QCOMPARE(messages.texts(),
        QStringList {
            QStringLiteral("Error - InitPrefs was already called with 'Quorlin Preferences' as the folder name.")});
    QCOMPARE(PreferencesModule::Prefs().FolderItemName, FileName);
    bool changed = false;
    PreferencesModule::Prefs().GetPref(QStringLiteral("changed"), changed);
    QVERIFY(changed);
}

void TestPreferences::module_initPrefs_readsTheFile()
{
    writePrefsFile("MainWindowLeft\t12\nfoundTextColor\tae039c\n");
    MessageBoxCapture messages;
    PreferencesModule::InitPrefs(FileName);
    Preferences& store = PreferencesModule::Prefs();
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(store.PrefsFolderItem().absoluteFilePath(), QFileInfo(prefsPath()).absoluteFilePath());
    QColor colour;
    store.GetPref(QStringLiteral("foundTextColor"), colour);
    QCOMPARE(colour, QColor(0xAE, 0x03, 0x9C));
}

void TestPreferences::module_store_leavesWhatIsNotASettingBehind()
{
    // Besides the known textSize, the file holds an unknown key, an integer key with letters as
    // its value, and a line of control bytes with no tab.
    writePrefsFile("textSize\t14\nsomeoneElses\tvalue\nrowHeight\ttall\n\x01\x02\x03\n");
    MessageBoxCapture messages;
    PreferencesModule::InitPrefs(FileName);
    Preferences& store = PreferencesModule::Prefs();
    int height = 20;
    // "tall" isn't read for rowHeight, so the default 20 stays.
    store.GetPref(QStringLiteral("rowHeight"), height);
    QCOMPARE(height, 20);
    store.SetPref(QStringLiteral("liveFilter"), true);
    PreferencesModule::Reset();
    // Reset saves the file with only settings in it, sorted by key: the new liveFilter and the
    // kept textSize.
    QCOMPARE(readPrefsFile(), QByteArray("liveFilter\ttrue\ntextSize\t14\n"));
    QVERIFY(messages.texts().isEmpty());
}

void TestPreferences::module_reset_savesTheFile()
{
    MessageBoxCapture messages;
    PreferencesModule::InitPrefs(FileName);
    PreferencesModule::Prefs().SetPref(QStringLiteral("liveFilter"), false);
    PreferencesModule::Reset();
    QCOMPARE(readPrefsFile(), QByteArray("liveFilter\tfalse\n"));
    // After a reset the module starts over.
    PreferencesModule::InitPrefs(FileName);
    QVERIFY(messages.texts().isEmpty());
    bool live = true;
    PreferencesModule::Prefs().GetPref(QStringLiteral("liveFilter"), live);
    QVERIFY(!live);
}

// QTEST_MAIN creates the application object before any test runs; the widgets and screens these
// tests use need one.
QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
