// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "BrowserWindowDouble.h"
#include "ColorButton.h"
#include "MenuDispatch.h"
#include "MessageBox.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Tests the preferences window against a recording double of the browser window. Each test starts
// with an empty preference store in a throwaway home folder, opens the window or applies its
// settings, drives its controls, then checks what was stored, which browser-window operations the
// double recorded and how the controls are laid out. open() registers each window in mWindows and
// clears the double's call log, so only calls made after opening count; tests that need the calls
// made while opening call Instance directly. cleanup deletes every window, runs deferred
// deletions, requires that no window is left current and that no message box came up, then
// restores HOME. Absent marks a key the store does not hold.
const QString Absent = QStringLiteral("<absent>");

// A click on a check box's square, which hits it whatever its caption's width.
const QPoint OnTheBox(7, 8);

// Reads a key as text, starting from Absent, so a key that GetPref does not fill comes back as
// Absent rather than an empty string. An empty string is therefore a real stored value, as in the
// feedback URL test.
QString stored(const QString& key)
{
    QString value = Absent;
    PreferencesModule::Prefs().GetPref(key, value);
    return value;
}

// Writes straight to the shared store, before a window exists, to stand in for settings left by an
// earlier run.
void store(const QString& key, const QString& value)
{
    PreferencesModule::Prefs().SetPref(key, value);
}

// Every key that the window writes, whichever control changed, with the six columns of the notes list.
QStringList windowKeys()
{
    // Twelve fixed keys. The loop below adds one "Show" key for each of the double's six headings,
    // so a full list has eighteen entries. Window size and position keys are left out because a
    // control change is not expected to write them.
    QStringList keys
        = {QStringLiteral("liveFilter"), QStringLiteral("showInputItemPaths"), QStringLiteral("PartialPathMatch"),
            QStringLiteral("FeedbackUrl"), QStringLiteral("foundTextColor"), QStringLiteral("foundTextInColor"),
            QStringLiteral("foundTextInBold"), QStringLiteral("customTextSize"), QStringLiteral("textSize"),
            QStringLiteral("customRowHeight"), QStringLiteral("rowHeight"), QStringLiteral("showFullNote")};
    // The column keys are "Show" followed by the heading text as it stands, slash included, for
    // example "ShowCase/Topic".
    for (const QString& heading : BrowserWindowDouble::sixHeadings())
        keys.append(QStringLiteral("Show") + heading);
    return keys;
}

// The operations that one application of the settings asks of the browser window, in order; the
// filter is updated only by the change that turns live filtering on.
const QStringList OneUpdateTurningLiveFilterOn
    = {QStringLiteral("UpdateLayout"), QStringLiteral("UpdateInputItemnames"), QStringLiteral("UpdateLayout"),
        QStringLiteral("UpdateFilter"), QStringLiteral("Refresh")};
// Same as the list above without UpdateFilter. UpdateLayout appears twice, once before and once
// after the input names are updated; the live filter test reads the second layout call at index 2.
const QStringList OneUpdate = {QStringLiteral("UpdateLayout"), QStringLiteral("UpdateInputItemnames"),
    QStringLiteral("UpdateLayout"), QStringLiteral("Refresh")};

} // namespace

// One Qt Test case. Each private slot that does not end in _data is run once per row of its _data
// slot, and init and cleanup run around every one of those runs.
class TestPreferencesWindow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void firstStart_writesEveryKeyWithItsDefault_data();
    void firstStart_writesEveryKeyWithItsDefault();
    void firstStart_appliesDefaultsToBrowserWindowAndCloses();
    void open_storedSettings_reachControlsAndBrowserWindowInOneUpdate();
    void open_suspendsProcessingAndPutsItBack_data();
    void open_suspendsProcessingAndPutsItBack();
    void open_storedNumbersOutsideTheSliders_areHeldToTheirRange();
    void open_secondTime_showsTheStore();

    void geometry_controls_data();
    void geometry_controls();
    void geometry_window();
    void geometry_columnCount_data();
    void geometry_columnCount();

    void textSize_data();
    void textSize();
    void rowHeight_data();
    void rowHeight();
    void liveFilter_togglesOkButtonAndUpdatesFilter();
    void fullNote_hidesPaneThenLaysOut();
    void inputNames_storedAndRefreshed_data();
    void inputNames_storedAndRefreshed();
    void feedbackUrl_storedAsTyped_ReturnDoesNotBreakIt();
    void foundText_colourBoldAndColourFlag();
    void columnCheckBox_hidesAndRestoresColumn_data();
    void columnCheckBox_hidesAndRestoresColumn();
    void everyChange_writesEveryKey_data();
    void everyChange_writesEveryKey();
    void change_keepsTheNotesListAndRemarksOnlyForMarking_data();
    void change_keepsTheNotesListAndRemarksOnlyForMarking();
    void nullTarget_writesTheStoreAndAppliesNothing();

    void menuCommand_closesOrPassesOn_data();
    void menuCommand_closesOrPassesOn();
    void position_storedOnCloseAndRestoredOnOpen();

private:
    // Opens the window through its Instance factory for the given browser double, tracks it for
    // cleanup, and discards the calls the opening made.
    PreferencesWindow* open(BrowserWindowDouble& browser);

    // The temporary folder that HOME points at during one test. Resetting it removes the folder
    // together with the preference file written into it.
    std::unique_ptr<QTemporaryDir> mHome;
    // HOME as it was before the first test, put back after each test.
    QByteArray mSavedHome;
    // Text of every message box raised during a test, gathered by the hook set in initTestCase.
    // cleanup fails the test if any were gathered.
    QStringList mStrayMessages;
    // Guarded pointers, so a window that deleted itself after closing reads as null and is not
    // deleted twice.
    QList<QPointer<PreferencesWindow>> mWindows;
};

// Runs once, before any window is built, so every layout and caption-width check below sees the
// same font.
void TestPreferencesWindow::initTestCase()
{
    // The layout's numbers below are the design's: at text of the design's size nothing is scaled.
    QFont designSized = QApplication::font();
    designSized.setPointSizeF(7.5);
    QApplication::setFont(designSized);
    // Test mode makes QStandardPaths return test-only locations. The check in init confirms the
    // config location lies under the temporary HOME.
    QStandardPaths::setTestModeEnabled(true);
    mSavedHome = qgetenv("HOME");
    // Replaces the message box with a recorder, so a stray message neither blocks the run nor goes
    // unseen.
    SetMessageBoxHook([this](const QString& message, const QString&) { mStrayMessages.append(message); });
}

// Setup for each test, so no test sees another test's settings.
void TestPreferencesWindow::init()
{
    // A fresh home folder per test: the store starts empty and the user's settings are never touched.
    mHome = std::make_unique<QTemporaryDir>();
    QVERIFY(mHome->isValid());
    qputenv("HOME", QFile::encodeName(mHome->path()));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // If the config location did not follow HOME, the store would land in the real user folder.
    // The test stops here instead.
    QVERIFY(config.startsWith(mHome->path()));
    QVERIFY(QDir().mkpath(config));
    // The store is initialised after HOME moves, so it opens its file in the fresh folder. The
    // check below requires it to start empty.
    PreferencesModule::InitPrefs(QStringLiteral("Quorlin Preferences"));
    QVERIFY(PreferencesModule::Prefs().Items().empty());
}

// Teardown order matters. Windows are deleted and pending deferred deletions are run before the
// Current() check, because a closed window may only have been scheduled for deletion. The store is
// reset before the folder holding its file is removed.
void TestPreferencesWindow::cleanup()
{
    // Deleting a null QPointer's data is a no-op, which covers windows that have already gone.
    for (const QPointer<PreferencesWindow>& window : std::as_const(mWindows))
        delete window.data();
    mWindows.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After every window is gone, the window's own record of the open instance must be cleared
    // too. A leak would otherwise carry one test's window into the next.
    QCOMPARE(PreferencesWindow::Current(), nullptr);
    PreferencesModule::Reset();
    qputenv("HOME", mSavedHome);
    mHome.reset();
    // std::exchange empties the list before the check, so a failure here does not spill its
    // messages into the next test.
    const QStringList stray = std::exchange(mStrayMessages, {});
    QVERIFY2(stray.isEmpty(), qPrintable(stray.join(u'\n')));
}

PreferencesWindow* TestPreferencesWindow::open(BrowserWindowDouble& browser)
{
    auto* window = PreferencesWindow::Instance(&browser);
    mWindows.append(window);
    // Opening fills the controls and applies the settings once. Clearing here lets the tests count
    // only what their own change causes.
    browser.calls.clear();
    return window;
}

// --- first start and opening

void TestPreferencesWindow::firstStart_writesEveryKeyWithItsDefault_data()
{
    // One row per key, with the text that applying the settings to an empty store must write. The
    // six column rows take their names from the double's headings.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("live filtering") << QStringLiteral("liveFilter") << QStringLiteral("true");
    QTest::newRow("smart names") << QStringLiteral("showInputItemPaths") << QStringLiteral("true");
    QTest::newRow("look for") << QStringLiteral("PartialPathMatch") << QStringLiteral("REALbasic");
    QTest::newRow("feedback url") << QStringLiteral(
        "FeedbackUrl") << QStringLiteral("https://feedback.quorlin.app/feedback/viewreport.php?reportid={ID}");
    QTest::newRow("found colour") << QStringLiteral("foundTextColor") << QStringLiteral("AE039C");
    QTest::newRow("found in colour") << QStringLiteral("foundTextInColor") << QStringLiteral("true");
    QTest::newRow("found in bold") << QStringLiteral("foundTextInBold") << QStringLiteral("true");
    QTest::newRow("custom text size") << QStringLiteral("customTextSize") << QStringLiteral("false");
    QTest::newRow("text size") << QStringLiteral("textSize") << QStringLiteral("10");
    QTest::newRow("custom row height") << QStringLiteral("customRowHeight") << QStringLiteral("false");
    QTest::newRow("row height") << QStringLiteral("rowHeight") << QStringLiteral("10");
    QTest::newRow("full note") << QStringLiteral("showFullNote") << QStringLiteral("true");
    for (const QString& heading : BrowserWindowDouble::sixHeadings())
        QTest::newRow(qPrintable(heading)) << QStringLiteral("Show") + heading << QStringLiteral("true");
    // Window size is also written on first start, at the fixed 438 by 433 that geometry_window
    // checks.
    QTest::newRow("window width") << QStringLiteral("PreferencesWindowWidth") << QStringLiteral("438");
    QTest::newRow("window height") << QStringLiteral("PreferencesWindowHeight") << QStringLiteral("433");
}

// ApplySettings is called on an empty store, so each key's stored value is the window's default.
void TestPreferencesWindow::firstStart_writesEveryKeyWithItsDefault()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    BrowserWindowDouble browser;
    // ApplySettings is the path the browser window takes at start-up, with no window shown.
    PreferencesWindow::ApplySettings(&browser);
    QCOMPARE(stored(key), expected);
}

// ApplySettings builds the window, applies the defaults and closes it again. The store then holds
// the closing position, and no window is left current.
void TestPreferencesWindow::firstStart_appliesDefaultsToBrowserWindowAndCloses()
{
    BrowserWindowDouble browser;
    browser.ProcessingIsSuspended = true; // as while the browser window opens
    PreferencesWindow::ApplySettings(&browser);

    // No window remains current once ApplySettings returns.
    QCOMPARE(PreferencesWindow::Current(), nullptr);
    // Left and Top are written only when the window closes, as menuCommand_closesOrPassesOn shows,
    // so their presence proves a close happened.
    QVERIFY(stored(QStringLiteral("PreferencesWindowLeft")) != Absent);
    QVERIFY(stored(QStringLiteral("PreferencesWindowTop")) != Absent);

    // One application of the settings, after every control was filled.
    QCOMPARE(browser.callNames(), OneUpdate);
    // Every recorded call happened while processing was still suspended, so the browser window
    // never worked on a half-applied state.
    for (const BrowserWindowDouble::Call& call : std::as_const(browser.calls))
        QVERIFY2(call.suspended, qPrintable(call.name));

    QCOMPARE(browser.boxContents->TextSize(), 10);
    QCOMPARE(browser.paneTextSize(), 10);
    // -1 is the automatic row height, because the custom row height is off by default.
    QCOMPARE(browser.boxContents->DefaultRowHeight(), -1);
    // Design widths at the default text size of 10. The last column takes the rest of the width,
    // shown as "*".
    QCOMPARE(browser.boxContents->ColumnWidths(), QStringLiteral("60,40,40,65,80,*"));
    for (int column = 0; column < 6; ++column)
        QVERIFY(browser.boxContents->ColumnResizable(column));
    QVERIFY(!browser.txtSelected->isHidden());
    // Live filtering is on by default, so the OK button is hidden while the full-note pane stays
    // shown.
    QVERIFY(browser.btnOk->isHidden());
}

// Every key is stored with a value unlike its default. The window must show each value in its
// control and hand the browser window the result in one application.
void TestPreferencesWindow::open_storedSettings_reachControlsAndBrowserWindowInOneUpdate()
{
    const QList<std::pair<QString, QString>> settings = {
        {QStringLiteral("liveFilter"), QStringLiteral("false")},
        {QStringLiteral("showInputItemPaths"), QStringLiteral("false")},
        {QStringLiteral("PartialPathMatch"), QStringLiteral("Xojo")},
        {QStringLiteral("FeedbackUrl"), QStringLiteral("https://example.org/case?n={ID}")},
        {QStringLiteral("foundTextColor"), QStringLiteral("123456")},
        {QStringLiteral("foundTextInColor"), QStringLiteral("false")},
        {QStringLiteral("foundTextInBold"), QStringLiteral("false")},
        {QStringLiteral("customTextSize"), QStringLiteral("true")},
        {QStringLiteral("textSize"), QStringLiteral("14")},
        {QStringLiteral("customRowHeight"), QStringLiteral("true")},
        {QStringLiteral("rowHeight"), QStringLiteral("22")},
        {QStringLiteral("showFullNote"), QStringLiteral("false")},
        {QStringLiteral("ShowVersion"), QStringLiteral("true")},
        {QStringLiteral("ShowType"), QStringLiteral("false")},
        {QStringLiteral("ShowMisc"), QStringLiteral("true")},
        {QStringLiteral("ShowFeedback"), QStringLiteral("true")},
        {QStringLiteral("ShowCase/Topic"), QStringLiteral("false")},
        {QStringLiteral("ShowNote"), QStringLiteral("true")},
    };
    // Structured bindings split each pair into key and value.
    for (const auto& [key, value] : settings)
        store(key, value);

    BrowserWindowDouble browser;
    // Instance is called directly rather than through open(), so the calls made while opening are
    // kept for the check below.
    auto* window = PreferencesWindow::Instance(&browser);
    mWindows.append(window);

    // Filling the controls fired their events, yet the settings were applied once, at the end.
    QCOMPARE(browser.callNames(), OneUpdate);
    // mtInited being set shows the window finished filling its controls.
    QVERIFY(window->mtInited);

    QVERIFY(!window->btnLiveFilter->isChecked());
    QVERIFY(!window->btnShowInputItemPaths->isChecked());
    QCOMPARE(window->txtPartialPathMatch->text(), QStringLiteral("Xojo"));
    QCOMPARE(window->txtFeedbackUrl->toPlainText(), QStringLiteral("https://example.org/case?n={ID}"));
    // The colour is stored as six hex digits and read back as red 0x12, green 0x34, blue 0x56.
    QCOMPARE(window->btnFoundTextColor->FillColor(), QColor(0x12, 0x34, 0x56));
    QVERIFY(!window->btnFoundTextInColor->isChecked());
    QVERIFY(!window->btnFoundTextInBold->isChecked());
    QVERIFY(window->btnTextSize->isChecked());
    QCOMPARE(window->barTextSize->value(), 14);
    QCOMPARE(window->txtTextSize->text(), QStringLiteral("14"));
    QVERIFY(window->btnRowHeight->isChecked());
    QCOMPARE(window->barRowHeight->value(), 22);
    QCOMPARE(window->txtRowHeight->text(), QStringLiteral("22"));
    QVERIFY(!window->btnShowFullNote->isChecked());
    // One box per heading of the double, and six headings give six boxes. Index 1 is Type and
    // index 4 is Case/Topic, both stored as false.
    QCOMPARE(window->btnShowCol.size(), size_t(6));
    QVERIFY(!window->btnShowCol[1]->isChecked());
    QVERIFY(!window->btnShowCol[4]->isChecked());

    QCOMPARE(browser.boxContents->TextSize(), 14);
    QCOMPARE(browser.paneTextSize(), 14);
    QCOMPARE(browser.boxContents->DefaultRowHeight(), 22);
    // At text size 14 the design widths scale by 14/10: 60 becomes 84, 40 becomes 56 and 65
    // becomes 91. Hidden columns 1 and 4 get width 0, and the last column stays "*".
    QCOMPARE(browser.boxContents->ColumnWidths(), QStringLiteral("84,0,56,91,0,*"));
    QVERIFY(!browser.boxContents->ColumnResizable(1));
    QVERIFY(!browser.boxContents->ColumnResizable(4));
    QVERIFY(browser.txtSelected->isHidden());
    QVERIFY(!browser.btnOk->isHidden());

    // The store still holds exactly what it held.
    for (const auto& [key, value] : settings)
        QCOMPARE(stored(key), value);
}

// Runs opening with the browser window both idle and already suspended.
void TestPreferencesWindow::open_suspendsProcessingAndPutsItBack_data()
{
    QTest::addColumn<bool>("suspendedBefore");
    QTest::newRow("idle browser window") << false;
    // While the browser window opens, or in the middle of a drop, it stays suspended.
    QTest::newRow("suspended browser window") << true;
}

void TestPreferencesWindow::open_suspendsProcessingAndPutsItBack()
{
    QFETCH(bool, suspendedBefore);
    BrowserWindowDouble browser;
    browser.ProcessingIsSuspended = suspendedBefore;
    mWindows.append(PreferencesWindow::Instance(&browser));
    // Guards the loop below from passing with no calls to check.
    QVERIFY(!browser.calls.isEmpty());
    for (const BrowserWindowDouble::Call& call : std::as_const(browser.calls))
        QVERIFY2(call.suspended, qPrintable(call.name));
    // The window puts the flag back as it found it. It does not clear a suspension that it did not
    // start.
    QCOMPARE(browser.ProcessingIsSuspended, suspendedBefore);
}

// Stored numbers lie outside the slider ranges (8 to 16 for text, 10 to 30 for rows). The slider
// clamps 40 to 16 and 3 to 10.
void TestPreferencesWindow::open_storedNumbersOutsideTheSliders_areHeldToTheirRange()
{
    store(QStringLiteral("customTextSize"), QStringLiteral("true"));
    store(QStringLiteral("textSize"), QStringLiteral("40"));
    store(QStringLiteral("customRowHeight"), QStringLiteral("true"));
    store(QStringLiteral("rowHeight"), QStringLiteral("3"));
    BrowserWindowDouble browser;
    PreferencesWindow* window = open(browser);
    QCOMPARE(window->barTextSize->value(), 16);
    QCOMPARE(window->barRowHeight->value(), 10);
    // The clamped value is written back over the out-of-range one, and the browser window gets the
    // clamped size too.
    QCOMPARE(stored(QStringLiteral("textSize")), QStringLiteral("16"));
    QCOMPARE(stored(QStringLiteral("rowHeight")), QStringLiteral("10"));
    QCOMPARE(browser.boxContents->TextSize(), 16);
    QCOMPARE(browser.boxContents->DefaultRowHeight(), 10);
}

// Changes made in one window must survive a close and come back in a new instance, read from the
// store.
void TestPreferencesWindow::open_secondTime_showsTheStore()
{
    BrowserWindowDouble browser;
    QPointer<PreferencesWindow> first = open(browser);
    first->show();
    first->btnTextSize->setChecked(true);
    first->barTextSize->setValue(12);
    first->btnShowCol[2]->setChecked(false);
    first->txtPartialPathMatch->setText(QStringLiteral("2008"));
    // close() returns true only if the close was accepted.
    QVERIFY(first->close());
    QCOMPARE(PreferencesWindow::Current(), nullptr);

    // A new instance, distinct from the first, since closing cleared the current window.
    PreferencesWindow* second = open(browser);
    QVERIFY(second != first);
    QVERIFY(second->mtInited);
    // Text size 12 with the custom box on, column 2 off, column 1 untouched and the new look-for
    // text, all read from the store.
    QVERIFY(second->btnTextSize->isChecked());
    QCOMPARE(second->barTextSize->value(), 12);
    QVERIFY(!second->btnShowCol[2]->isChecked());
    QVERIFY(second->btnShowCol[1]->isChecked());
    QCOMPARE(second->txtPartialPathMatch->text(), QStringLiteral("2008"));
    // The first window is gone once the event loop has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
}

// --- geometry

void TestPreferencesWindow::geometry_controls_data()
{
    // Each row gives a control's object name, its expected geometry in window coordinates and its
    // caption. An empty caption means a control with no text, such as a separator, slider or
    // colour button.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("text");
    // The row name doubles as the object name to look up.
    const auto row = [](const char* name, QRect rect, const QString& text = {}) {
        QTest::newRow(name) << QString::fromLatin1(name) << rect << text;
    };
    row("txtBehaviorLabel", {20, 18, 100, 20}, QStringLiteral("Behavior"));
    row("Separator3", {20, 39, 383, 4});
    row("btnLiveFilter", {47, 52, 179, 16}, QStringLiteral("\"Live\" filtering as you type"));
    row("btnShowInputItemPaths", {47, 79, 185, 16}, QStringLiteral("Smart input file version display"));
    row("StaticText1", {244, 77, 56, 20}, QStringLiteral("(Look for:"));
    row("txtPartialPathMatch", {302, 78, 87, 17}, QStringLiteral("REALbasic"));
    row("StaticText2", {392, 77, 11, 20}, QStringLiteral(")"));
    row("txtFeedbackUrlLabel", {67, 106, 96, 16}, QStringLiteral("Feedback ID URL:"));
    row("txtFeedbackUrl", {166, 105, 237, 30},
        QStringLiteral("https://feedback.quorlin.app/feedback/viewreport.php?reportid={ID}"));
    row("txtCustomizeLabel", {20, 148, 100, 20}, QStringLiteral("Format"));
    row("Separator2", {20, 169, 383, 4});
    row("btnTextSize", {47, 180, 150, 20}, QStringLiteral("Use custom text size:"));
    row("barTextSize", {203, 184, 160, 16});
    row("txtTextSize", {375, 180, 28, 20}, QStringLiteral("10"));
    row("btnRowHeight", {47, 207, 150, 20}, QStringLiteral("Use custom row height:"));
    row("barRowHeight", {203, 211, 160, 16});
    row("txtRowHeight", {375, 207, 28, 20}, QStringLiteral("10"));
    row("btnFoundTextInColor", {47, 239, 150, 20}, QStringLiteral("Show found text in color:"));
    row("btnFoundTextColor", {203, 239, 20, 20});
    row("btnFoundTextInBold", {47, 265, 150, 20}, QStringLiteral("Show found text in bold"));
    row("txtShowLabel", {20, 308, 100, 20}, QStringLiteral("Content"));
    row("Separator1", {20, 330, 383, 4});
    // The column check boxes fill rows of three, 100 pixels apart and 27 pixels down.
    const QStringList headings = BrowserWindowDouble::sixHeadings();
    // Column box i sits at column i % 3 and row i / 3. For example, box 4 lands at 47 + 100 = 147
    // across and 340 + 27 = 367 down.
    for (int i = 0; i < 6; ++i) {
        // The name "btnShowCol(i)" is for this test only. geometry_controls parses it back rather
        // than looking up an object name.
        const QByteArray name = "btnShowCol(" + QByteArray::number(i) + ')';
        QTest::newRow(name.constData()) << QString::fromLatin1(name)
                                        << QRect(47 + 100 * (i % 3), 340 + 27 * (i / 3), 100, 16) << headings[i];
    }
    row("btnShowFullNote", {47, 394, 100, 16}, QStringLiteral("Full Note"));
}

// Finds one control, then checks its geometry, that it is not hidden, and its caption according to
// its widget type.
void TestPreferencesWindow::geometry_controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(QString, text);
    BrowserWindowDouble browser;
    PreferencesWindow* window = open(browser);

    QWidget* control = nullptr;
    if (name.startsWith(u"btnShowCol(")) {
        // "btnShowCol(" is 11 characters long, so "btnShowCol(4)" gives "4)", and chopping the
        // last character gives 4.
        const int index = name.mid(11).chopped(1).toInt();
        QCOMPARE(window->btnShowCol.size(), size_t(6));
        control = window->btnShowCol[size_t(index)];
    } else {
        // The remaining controls are found by object name.
        control = window->findChild<QWidget*>(name);
    }
    QVERIFY(control);
    QCOMPARE(control->geometry(), rect);
    // isHidden tests the widget's own hidden flag, which works while the window itself is not
    // shown.
    QVERIFY(!control->isHidden());
    // Text is read the way each widget type holds it. Any other widget must have been given an
    // empty caption.
    if (auto* label = qobject_cast<QLabel*>(control))
        QCOMPARE(label->text(), text);
    else if (auto* box = qobject_cast<QCheckBox*>(control))
        QCOMPARE(box->text(), text);
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        QCOMPARE(line->text(), text);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        QCOMPARE(edit->toPlainText(), text);
    else
        QVERIFY(text.isEmpty());
}

// Checks the window's fixed frame, title, title-bar buttons and slider ranges, and that no caption
// is truncated at the font set in initTestCase.
void TestPreferencesWindow::geometry_window()
{
    BrowserWindowDouble browser;
    PreferencesWindow* window = open(browser);
    // A window that has never been shown already has its laid-out size.
    QCOMPARE(window->size(), QSize(438, 433));
    // Not resizable: its size is fixed.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->windowTitle(), QStringLiteral("Quorlin Preferences"));
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    // A minimize button is offered, but no maximize button, because the size is fixed.
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!window->isVisible());

    // Page steps of 2 and 5 are the amounts a click on a slider's track moves it.
    QCOMPARE(window->barTextSize->minimum(), 8);
    QCOMPARE(window->barTextSize->maximum(), 16);
    QCOMPARE(window->barTextSize->pageStep(), 2);
    QCOMPARE(window->barRowHeight->minimum(), 10);
    QCOMPARE(window->barRowHeight->maximum(), 30);
    QCOMPARE(window->barRowHeight->pageStep(), 5);
    QVERIFY(window->txtBehaviorLabel->font().bold());
    QVERIFY(!window->btnLiveFilter->font().bold());

    // Nothing is cut off: every caption fits its control.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Only labels and check boxes are checked; a caption wider than its control would be cut
        // off.
        if (qobject_cast<QLabel*>(control) || qobject_cast<QCheckBox*>(control))
            QVERIFY2(control->sizeHint().width() <= control->width(), qPrintable(control->objectName()));
    }
}

// The window adapts its column rows to how many headings the browser window has.
void TestPreferencesWindow::geometry_columnCount_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("lastLeft");
    QTest::addColumn<int>("lastTop");
    QTest::addColumn<int>("fullNoteTop");
    QTest::addColumn<int>("height");
    // Fewer than two columns keep the laid-out "Full Note" and height.
    QTest::newRow("none: no column box shown") << 0 << 47 << 340 << 407 << 443;
    QTest::newRow("one") << 1 << 47 << 340 << 407 << 443;
    // Two or three columns fit on one row, so Full Note moves up to 340 + 27 = 367 and the height
    // shrinks by 27, from 433 to 406.
    QTest::newRow("two") << 2 << 147 << 340 << 367 << 406;
    QTest::newRow("three") << 3 << 247 << 340 << 367 << 406;
    // Four columns make a second row: the fourth box starts it at 47 across, 367 down. Full Note
    // follows 27 below at 394, with the laid-out height of 433.
    QTest::newRow("four") << 4 << 47 << 367 << 394 << 433;
    // Seven columns make three rows: the last box is at 340 + 27 * 2 = 394, Full Note at 421, and
    // the height is 433 + 27 = 460.
    QTest::newRow("seven") << 7 << 47 << 394 << 421 << 460;
}

// Builds a double with the given number of headings and checks where the last column box, Full
// Note and the window's bottom end up.
void TestPreferencesWindow::geometry_columnCount()
{
    QFETCH(int, columns);
    QFETCH(int, lastLeft);
    QFETCH(int, lastTop);
    QFETCH(int, fullNoteTop);
    QFETCH(int, height);
    QStringList headings;
    // Headings are named Col0, Col1 and so on, so the stored keys become ShowCol0 and onwards.
    for (int i = 0; i < columns; ++i)
        headings.append(QStringLiteral("Col") + QString::number(i));
    // The width list has more entries than the test's columns use.
    BrowserWindowDouble browser(headings, QStringLiteral("50,50,50,50,50,50,*"));
    PreferencesWindow* window = open(browser);

    // Even with no headings, one box is built. It stays hidden, as the check on the front box
    // shows.
    QCOMPARE(window->btnShowCol.size(), size_t(std::max(columns, 1)));
    const QCheckBox* last = window->btnShowCol.back();
    QCOMPARE(last->pos(), QPoint(lastLeft, lastTop));
    if (columns > 0)
        QCOMPARE(last->text(), headings.last());
    QCOMPARE(window->btnShowCol.front()->isHidden(), columns == 0);
    QCOMPARE(window->btnShowFullNote->y(), fullNoteTop);
    QCOMPARE(window->height(), height);
    // Every heading gets a stored default of true once the window opens.
    for (const QString& heading : std::as_const(headings))
        QCOMPARE(stored(QStringLiteral("Show") + heading), QStringLiteral("true"));
}

// --- each control's effect

void TestPreferencesWindow::textSize_data()
{
    // Checks the custom text size switch and slider together: enabling, the number beside the
    // slider, the stored keys and the size and widths that reach the browser window.
    QTest::addColumn<bool>("custom");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expectedSize");
    QTest::addColumn<QString>("expectedWidths");
    // Off: the design size and widths, while the slider's value is still stored.
    QTest::newRow("off, slider at 14") << false << 14 << 10 << QStringLiteral("60,40,40,65,80,*");
    // Widths scale by size/10: at 12, 60 becomes 72 and 65 becomes 78.
    QTest::newRow("on, 12") << true << 12 << 12 << QStringLiteral("72,48,48,78,96,*");
    // At 11, 65 * 1.1 gives 71.5. The width list keeps the fraction instead of rounding.
    QTest::newRow("on, 11: fractions") << true << 11 << 11 << QStringLiteral("66,44,44,71.5,88,*");
    QTest::newRow("on, 8") << true << 8 << 8 << QStringLiteral("48,32,32,52,64,*");
    QTest::newRow("on, 10") << true << 10 << 10 << QStringLiteral("60,40,40,65,80,*");
}

// Each row's switch state and slider value must be reached by a real change, so the test first
// sets the opposite values.
void TestPreferencesWindow::textSize()
{
    QFETCH(bool, custom);
    QFETCH(int, value);
    QFETCH(int, expectedSize);
    QFETCH(QString, expectedWidths);
    BrowserWindowDouble browser;
    PreferencesWindow* window = open(browser);
    // Go through the other state first, so that both settings are changes.
    window->btnTextSize->setChecked(!custom);
    // A value different from the target, so the later setValue emits a change. When the target is
    // 9, 15 is used instead.
    window->barTextSize->setValue(value == 9 ? 15 : 9);
    // The switch is set before the final slider value, so the slider change happens with the final
    // switch state in force.
    window->btnTextSize->setChecked(custom);
    window->barTextSize->setValue(value);

    // With the custom size off, the slider and its number are disabled, yet the value is still
    // stored.
    QCOMPARE(window->barTextSize->isEnabled(), custom);
    QCOMPARE(window->txtTextSize->isEnabled(), custom);
    QCOMPARE(window->txtTextSize->text(), QString::number(value));
    QCOMPARE(stored(QStringLiteral("customTextSize")), custom ? QStringLiteral("true") : QStringLiteral("false"));
    QCOMPARE(stored(QStringLiteral("textSize")), QString::number(value));
    QCOMPARE(browser.boxContents->TextSize(), expectedSize);
    QCOMPARE(browser.paneTextSize(), expectedSize);
    // When the custom size is off, the browser window gets size 10 and the design widths, whatever
    // the slider holds.
    QCOMPARE(browser.boxContents->ColumnWidths(), expectedWidths);
}

void TestPreferencesWindow::rowHeight_data()
{
    QTest::addColumn<bool>("custom");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    // With the custom height off, the browser window gets -1, the automatic height, while 20 is
    // still stored.
    QTest::newRow("off: automatic") << false << 20 << -1;
    QTest::newRow("on, 20") << true << 20 << 20;
    QTest::newRow("on, 30") << true << 30 << 30;
}

// Works like textSize for the row height switch and slider.
void TestPreferencesWindow::rowHeight()
{
    QFETCH(bool, custom);
    QFETCH(int, value);
    QFETCH(int, expected);
    BrowserWindowDouble browser;
    PreferencesWindow* window = open(browser);
    window->btnRowHeight->setChecked(!custom);
    // 11 is the detour value. When the target is 11, 12 is used instead, so the final setValue is
    // still a change.
    window->barRowHeight->setValue(value == 11 ? 12 : 11);
    window->btnRowHeight->setChecked(custom);
    window->barRowHeight->setValue(value);

    QCOMPARE(window->barRowHeight->isEnabled(), custom);
    QCOMPARE(window->txtRowHeight->isEnabled(), custom);
    QCOMPARE(window->txtRowHeight->text(), QString::number(value));
    QCOMPARE(stored(QStringLiteral("customRowHeight")), custom ? QStringLiteral("true") : QStringLiteral("false"));
    QCOMPARE(stored(QStringLiteral("rowHeight")), QString::number(value));
    // The browser window gets the slider's height only while the switch is on.
    QCOMPARE(browser.boxContents->DefaultRowHeight(), expected);
}

// Live filtering is on by default. Turning it off shows the browser window's OK button, and
// turning it back on hides the button and adds an UpdateFilter call.
void TestPreferencesWindow::liveFilter_togglesOkButtonAndUpdatesFilter()
{
    BrowserWindowDouble browser;
    PreferencesWindow* window = open(browser);

    // Turning live filtering off calls everything except UpdateFilter.
    window->btnLiveFilter->setChecked(false);
    QVERIFY(!browser.btnOk->isHidden());
    QCOMPARE(stored(QStringLiteral("liveFilter")), QStringLiteral("false"));
    QCOMPARE(browser.callNames(), OneUpdate);
    // The layout that follows sees the button already shown.
    QVERIFY(!browser.calls[2].okHidden);

    browser.calls.clear();
    // Turning live filtering back on is the only change that adds UpdateFilter.
    window->btnLiveFilter->setChecked(true);
    QVERIFY(browser.btnOk->isHidden());
    QCOMPARE(stored(QStringLiteral("liveFilter")), QStringLiteral("true"));
    QCOMPARE(browser.callNames(), OneUpdateTurningLiveFilterOn);
    // The button is hidden again before the second layout runs.
    QVERIFY(browser.calls[2].okHidden);
}

// The full-note pane's visibility changes before the first layout call, so that call already sees
// the new state.
void TestPreferencesWindow::fullNote_hidesPaneThenLaysOut()
{
    BrowserWindowDouble browser;
    PreferencesWindow* window = open(browser);

    window->btnShowFullNote->setChecked(false);
    QVERIFY(browser.txtSelected->isHidden());
    QCOMPARE(stored(QStringLiteral("showFullNote")), QStringLiteral("false"));
    // paneHidden records the pane's state when the call was made.
    QCOMPARE(browser.calls.first().name, QStringLiteral("UpdateLayout"));
    QVERIFY(browser.calls.first().paneHidden);

    browser.calls.clear();
    window->btnShowFullNote->setChecked(true);
    QVERIFY(!browser.txtSelected->isHidden());
    QCOMPARE(stored(QStringLiteral("showFullNote")), QStringLiteral("true"));
    QVERIFY(!browser.calls.first().paneHidden);
}

void TestPreferencesWindow::inputNames_storedAndRefreshed_data()
{
    // The look-for text includes an empty value, to check that typing into an empty field still
    // stores.
    QTest::addColumn<bool>("smart");
    QTest::addColumn<QString>("lookFor");
    QTest::newRow("file names") << false << QStringLiteral("REALbasic");
    QTest::newRow("versions, other text") << true << QStringLiteral("Release 2008");
    QTest::newRow("empty look-for text") << true << QString();
}

// Sets the smart-names switch and the look-for text, then types one character and counts the
// UpdateInputItemnames calls that the keystroke causes.
void TestPreferencesWindow::inputNames_storedAndRefreshed()
{
    QFETCH(bool, smart);
    QFETCH(QString, lookFor);
    BrowserWindowDouble browser;
    PreferencesWindow* window = open(browser);
    // The window is shown so keyClicks can deliver key events to the field.
    window->show();
    // Setting the opposite state first makes the second setChecked a real change for both row
    // values.
    window->btnShowInputItemPaths->setChecked(!smart);
    window->btnShowInputItemPaths->setChecked(smart);
    // Clearing first guarantees the field changes even when lookFor matches the current text.
    window->txtPartialPathMatch->clear();
    window->txtPartialPathMatch->setText(lookFor);
    browser.calls.clear();
    // Typing "x" after the set text leaves the field holding lookFor followed by x, which is what
    // the store must hold.
    QTest::keyClicks(window->txtPartialPathMatch, QStringLiteral("x"));

    QCOMPARE(stored(QStringLiteral("showInputItemPaths")), smart ? QStringLiteral("true") : QStringLiteral("false"));
    QCOMPARE(stored(QStringLiteral("PartialPathMatch")), lookFor + u'x');
    // A single keystroke updates the input names exactly once.
    QCOMPARE(browser.count(QStringLiteral("UpdateInputItemnames")), 1);
}

// Types a URL over the default, then presses both Return keys. Neither key may add a line break to
// the field or to the store.
void TestPreferencesWindow::feedbackUrl_storedAsTyped_ReturnDoesNotBreakIt()
{
    BrowserWindowDouble browser;
    PreferencesWindow* window = open(browser);
    // The window is shown and the field focused so key events reach it; selectAll makes the typing
    // replace the default.
    window->show();
    window->txtFeedbackUrl->setFocus();
    window->txtFeedbackUrl->selectAll();
    QTest::keyClicks(window->txtFeedbackUrl, QStringLiteral("https://bugs.example.org/show?id={ID}"));
    // Qt::Key_Return is the main keyboard's key and Qt::Key_Enter the keypad's. Both are sent.
    QTest::keyClick(window->txtFeedbackUrl, Qt::Key_Return);
    QTest::keyClick(window->txtFeedbackUrl, Qt::Key_Enter);
    QCOMPARE(window->txtFeedbackUrl->toPlainText(), QStringLiteral("https://bugs.example.org/show?id={ID}"));
    QCOMPARE(stored(QStringLiteral("FeedbackUrl")), QStringLiteral("https://bugs.example.org/show?id={ID}"));

    // Clearing the field stores an empty string. The default is not put back, and the key is not
    // removed.
    window->txtFeedbackUrl->clear();
    QCOMPARE(stored(QStringLiteral("FeedbackUrl")), QString());
}

// Drives the found-text colour button and both found-text check boxes with real mouse clicks, and
// counts one Refresh per change.
void TestPreferencesWindow::foundText_colourBoldAndColourFlag()
{
    BrowserWindowDouble browser;
    PreferencesWindow* window = open(browser);
    window->show();
    // Mouse clicks need a mapped window.
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The picker is replaced with one that sets a known colour and reports success, so no real
    // dialog opens.
    window->btnFoundTextColor->SetColorPicker([](QColor& color, const QString&, QWidget*) {
        color = QColor(0x12, 0xAB, 0x0F);
        return true;
    });
    // (10, 10) is the centre of the 20 by 20 button.
    QTest::mouseClick(window->btnFoundTextColor, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(window->btnFoundTextColor->FillColor(), QColor(0x12, 0xAB, 0x0F));
    // The picked colour is stored as upper-case hex with no leading mark.
    QCOMPARE(stored(QStringLiteral("foundTextColor")), QStringLiteral("12AB0F"));
    QCOMPARE(browser.count(QStringLiteral("Refresh")), 1);

    // Both found-text boxes start checked, so each click toggles the setting off, and the second
    // bold click turns it back on.
    QTest::mouseClick(window->btnFoundTextInColor, Qt::LeftButton, {}, OnTheBox);
    QCOMPARE(stored(QStringLiteral("foundTextInColor")), QStringLiteral("false"));
    QTest::mouseClick(window->btnFoundTextInBold, Qt::LeftButton, {}, OnTheBox);
    QCOMPARE(stored(QStringLiteral("foundTextInBold")), QStringLiteral("false"));
    QTest::mouseClick(window->btnFoundTextInBold, Qt::LeftButton, {}, OnTheBox);
    QCOMPARE(stored(QStringLiteral("foundTextInBold")), QStringLiteral("true"));
    // One Refresh for the colour and three for the clicks gives four.
    QCOMPARE(browser.count(QStringLiteral("Refresh")), 4);
}

void TestPreferencesWindow::columnCheckBox_hidesAndRestoresColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("textSize"); // 0: custom size off
    QTest::addColumn<QString>("restored");
    QTest::newRow("Version, design size") << 0 << 0 << QStringLiteral("60");
    QTest::newRow("Feedback, design size") << 3 << 0 << QStringLiteral("65");
    // 65 * 13/10 is 84.5, the Feedback width restored at size 13.
    QTest::newRow("Feedback, size 13") << 3 << 13 << QStringLiteral("84.5");
    // 80 * 16/10 is 128.
    QTest::newRow("Case/Topic, size 16") << 4 << 16 << QStringLiteral("128");
    // The last column comes back as "*", whatever the text size.
    QTest::newRow("Note, the last column") << 5 << 12 << QStringLiteral("*");
}

// Clicking a column box hides that column in the browser window: width 0, not resizable, header
// section hidden. A second click restores the width scaled to the current text size.
void TestPreferencesWindow::columnCheckBox_hidesAndRestoresColumn()
{
    QFETCH(int, column);
    QFETCH(int, textSize);
    QFETCH(QString, restored);
    BrowserWindowDouble browser;
    PreferencesWindow* window = open(browser);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // A textSize of 0 leaves the custom size off, so the design widths apply.
    if (textSize > 0) {
        window->btnTextSize->setChecked(true);
        window->barTextSize->setValue(textSize);
    }
    const QString key = QStringLiteral("Show") + BrowserWindowDouble::sixHeadings()[column];
    QCheckBox* box = window->btnShowCol[size_t(column)];

    // A click on the box's square toggles it, because the box is shown and mapped.
    QTest::mouseClick(box, Qt::LeftButton, {}, OnTheBox);
    QVERIFY(!box->isChecked());
    // Width lists are comma-separated, one entry per column in order, so the test takes the entry
    // at the column's index.
    QCOMPARE(browser.boxContents->ColumnWidths().split(u',')[column], QStringLiteral("0"));
    QVERIFY(!browser.boxContents->ColumnResizable(column));
    QVERIFY(browser.boxContents->header()->isSectionHidden(column));
    QCOMPARE(stored(key), QStringLiteral("false"));

    QTest::mouseClick(box, Qt::LeftButton, {}, OnTheBox);
    QVERIFY(box->isChecked());
    QCOMPARE(browser.boxContents->ColumnWidths().split(u',')[column], restored);
    QVERIFY(browser.boxContents->ColumnResizable(column));
    QVERIFY(!browser.boxContents->header()->isSectionHidden(column));
    QCOMPARE(stored(key), QStringLiteral("true"));
}

// Each row is one change made through a control. Every change must write the whole key set, not
// only its own key.
void TestPreferencesWindow::everyChange_writesEveryKey_data()
{
    using Change = std::function<void(PreferencesWindow*)>;
    QTest::addColumn<Change>("change");
    QTest::newRow("live filter") << Change([](PreferencesWindow* w) { w->btnLiveFilter->toggle(); });
    QTest::newRow("smart names") << Change([](PreferencesWindow* w) { w->btnShowInputItemPaths->toggle(); });
    QTest::newRow("look for") << Change(
        [](PreferencesWindow* w) { w->txtPartialPathMatch->setText(QStringLiteral("a")); });
    QTest::newRow("feedback url") << Change(
        [](PreferencesWindow* w) { w->txtFeedbackUrl->setPlainText(QStringLiteral("a")); });
    QTest::newRow("custom text size") << Change([](PreferencesWindow* w) { w->btnTextSize->toggle(); });
    QTest::newRow("text size") << Change([](PreferencesWindow* w) { w->barTextSize->setValue(13); });
    QTest::newRow("custom row height") << Change([](PreferencesWindow* w) { w->btnRowHeight->toggle(); });
    QTest::newRow("row height") << Change([](PreferencesWindow* w) { w->barRowHeight->setValue(13); });
    QTest::newRow("found in colour") << Change([](PreferencesWindow* w) { w->btnFoundTextInColor->toggle(); });
    // Emitting Changed directly reports a colour change without opening a picker.
    QTest::newRow("found colour") << Change([](PreferencesWindow* w) { Q_EMIT w->btnFoundTextColor->Changed(); });
    QTest::newRow("found in bold") << Change([](PreferencesWindow* w) { w->btnFoundTextInBold->toggle(); });
    QTest::newRow("a column") << Change([](PreferencesWindow* w) { w->btnShowCol[4]->toggle(); });
    QTest::newRow("full note") << Change([](PreferencesWindow* w) { w->btnShowFullNote->toggle(); });
}

// Clearing the store after opening leaves only what the change itself writes.
void TestPreferencesWindow::everyChange_writesEveryKey()
{
    using Change = std::function<void(PreferencesWindow*)>;
    QFETCH(Change, change);
    BrowserWindowDouble browser;
    PreferencesWindow* window = open(browser);
    PreferencesModule::Prefs().Clear();
    change(window);
    // Every window key must be present after a single change, even those whose controls did not
    // change.
    for (const QString& key : windowKeys())
        QVERIFY2(stored(key) != Absent, qPrintable(key));
    // A change is applied once, so exactly one Refresh follows.
    QCOMPARE(browser.count(QStringLiteral("Refresh")), 1);
}

// Counts UpdateFilter and UpdateSelectedContent calls per change: the first counts notes-list
// reloads, the second counts refills of the pane.
void TestPreferencesWindow::change_keepsTheNotesListAndRemarksOnlyForMarking_data()
{
    using Change = std::function<void(PreferencesWindow*)>;
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("filterUpdates");
    QTest::addColumn<int>("paneRefills");
    // Turning live filtering off reloads nothing.
    QTest::newRow("live filter off") << Change([](PreferencesWindow* w) { w->btnLiveFilter->setChecked(false); }) << 0
                                     << 0;
    QTest::newRow("live filter off, then on") << Change([](PreferencesWindow* w) {
        w->btnLiveFilter->setChecked(false);
        w->btnLiveFilter->setChecked(true);
    }) << 1 << 0;
    QTest::newRow("smart names") << Change([](PreferencesWindow* w) { w->btnShowInputItemPaths->toggle(); }) << 0 << 0;
    QTest::newRow("look for") << Change([](PreferencesWindow* w) {
        w->txtPartialPathMatch->setText(QStringLiteral("a"));
    }) << 0 << 0;
    QTest::newRow("feedback url") << Change([](PreferencesWindow* w) {
        w->txtFeedbackUrl->setPlainText(QStringLiteral("a"));
    }) << 0 << 0;
    QTest::newRow("text size") << Change([](PreferencesWindow* w) {
        w->btnTextSize->setChecked(true);
        w->barTextSize->setValue(13);
    }) << 0 << 0;
    QTest::newRow("row height") << Change([](PreferencesWindow* w) {
        w->btnRowHeight->setChecked(true);
        w->barRowHeight->setValue(13);
    }) << 0 << 0;
    QTest::newRow("a column") << Change([](PreferencesWindow* w) { w->btnShowCol[4]->toggle(); }) << 0 << 0;
    QTest::newRow("full note") << Change([](PreferencesWindow* w) { w->btnShowFullNote->toggle(); }) << 0 << 0;
    QTest::newRow("found in colour") << Change([](PreferencesWindow* w) { w->btnFoundTextInColor->toggle(); }) << 0
                                     << 1;
    QTest::newRow("found in bold") << Change([](PreferencesWindow* w) { w->btnFoundTextInBold->toggle(); }) << 0 << 1;
    QTest::newRow("found colour") << Change([](PreferencesWindow* w) {
        w->btnFoundTextColor->SetFillColor(QColor(0x12, 0x34, 0x56));
        Q_EMIT w->btnFoundTextColor->Changed();
    }) << 0 << 1;
    // Changed with the colour already in place triggers no refill, so a refill depends on the
    // colour really changing.
    QTest::newRow("found colour picked again unchanged")
        << Change([](PreferencesWindow* w) { Q_EMIT w->btnFoundTextColor->Changed(); }) << 0 << 0;
}

// Reloading the notes list clears the user's selection of notes: only turning live filtering on
// may do it. A marking setting shows on the selected notes by refilling the pane.
void TestPreferencesWindow::change_keepsTheNotesListAndRemarksOnlyForMarking()
{
    using Change = std::function<void(PreferencesWindow*)>;
    QFETCH(Change, change);
    QFETCH(int, filterUpdates);
    QFETCH(int, paneRefills);
    BrowserWindowDouble browser;
    // Instance is called directly, without clearing the log, so the counts below cover opening as
    // well.
    auto* window = PreferencesWindow::Instance(&browser);
    mWindows.append(window);
    // Live filtering starts on, so turning it off and on again is a real pair of changes.
    QVERIFY(window->btnLiveFilter->isChecked());
    // Opening the window is no change.
    QCOMPARE(browser.count(QStringLiteral("UpdateFilter")), 0);
    QCOMPARE(browser.count(QStringLiteral("UpdateSelectedContent")), 0);

    browser.calls.clear();
    change(window);
    QCOMPARE(browser.count(QStringLiteral("UpdateFilter")), filterUpdates);
    QCOMPARE(browser.count(QStringLiteral("UpdateSelectedContent")), paneRefills);
}

// With no browser window, the window is still built and filled, and changes still reach the store.
void TestPreferencesWindow::nullTarget_writesTheStoreAndAppliesNothing()
{
    // A null browser window means nothing to apply settings to.
    auto* window = PreferencesWindow::Instance(nullptr);
    mWindows.append(window);
    QVERIFY(window->mtInited);
    // 443 and one box are the same results geometry_columnCount gives for zero headings, because
    // no headings are available without a browser window.
    QCOMPARE(window->height(), 443);
    QCOMPARE(window->btnShowCol.size(), size_t(1));
    window->btnTextSize->toggle();
    window->btnShowFullNote->toggle();
    QCOMPARE(stored(QStringLiteral("customTextSize")), QStringLiteral("true"));
    QCOMPARE(stored(QStringLiteral("showFullNote")), QStringLiteral("false"));
    // The default URL is written to the store.
    QCOMPARE(stored(QStringLiteral("FeedbackUrl")), PreferencesWindow::DefaultFeedbackUrl);
    // No column key is written when there are no headings.
    QCOMPARE(stored(QStringLiteral("ShowFieldName")), Absent);
}

// --- menu commands and position

// The application's own handler of the shared menu commands.
class ApplicationHandler final : public MenuCommandHandler
{
public:
    // Records each command it receives. Returning false reports the command as not handled.
    bool HandleMenuCommand(const QString& itemName) override
    {
        received.append(itemName);
        return false;
    }
    QStringList received;
};

// Commands the window handles itself close it; other commands pass to the application handler.
void TestPreferencesWindow::menuCommand_closesOrPassesOn_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("closes");
    // Preferences, chosen while this window is in front, closes it.
    QTest::newRow("Preferences while in front") << QStringLiteral("itemPreferences") << true;
    QTest::newRow("Close") << QStringLiteral("itemClose") << true;
    // Open is not the window's command, so the application handler receives it and the window
    // stays open.
    QTest::newRow("Open goes to the application") << QStringLiteral("itemOpen") << false;
}

// Moves the shown window, dispatches one menu command with the window as the front window, and
// checks who received the command and whether the position was stored.
void TestPreferencesWindow::menuCommand_closesOrPassesOn()
{
    QFETCH(QString, item);
    QFETCH(bool, closes);
    BrowserWindowDouble browser;
    QPointer<PreferencesWindow> window = open(browser);
    window->show();
    window->move(150, 60);
    // The position is read after the move, as the window manager placed it, so the stored values
    // can be compared to it.
    const QPoint position = window->geometry().topLeft();

    MenuDispatch menu;
    menu.AddItem(item, item);
    ApplicationHandler application;
    menu.SetApplicationHandler(&application);
    // The provider makes the preferences window the front window, so the dispatch offers the
    // command to it first.
    menu.SetFrontWindowProvider([&window]() -> QWidget* { return window.data(); });
    menu.Item(item)->trigger();

    // The application hears only the commands the window passes on.
    QCOMPARE(application.received, closes ? QStringList() : QStringList {item});
    QCOMPARE(window->isVisible(), !closes);
    QCOMPARE(PreferencesWindow::Current() == window, !closes);
    // The position is stored on close and nowhere else, so a window left open leaves the key
    // Absent.
    QCOMPARE(stored(QStringLiteral("PreferencesWindowLeft")), closes ? QString::number(position.x()) : Absent);
    QCOMPARE(stored(QStringLiteral("PreferencesWindowTop")), closes ? QString::number(position.y()) : Absent);
}

// Stored position is restored on open. A stored size is ignored, and closing rewrites the position
// along with the fixed size.
void TestPreferencesWindow::position_storedOnCloseAndRestoredOnOpen()
{
    store(QStringLiteral("PreferencesWindowLeft"), QStringLiteral("210"));
    store(QStringLiteral("PreferencesWindowTop"), QStringLiteral("95"));
    // The window can't be resized: a stored size is not read.
    store(QStringLiteral("PreferencesWindowWidth"), QStringLiteral("999"));
    store(QStringLiteral("PreferencesWindowHeight"), QStringLiteral("999"));
    BrowserWindowDouble browser;
    PreferencesWindow* window = open(browser);
    // Position comes from the store, and size is the fixed 438 by 433, despite the stored 999 for
    // both.
    QCOMPARE(window->geometry(), QRect(210, 95, 438, 433));

    window->move(33, 44);
    // Closing writes the moved position, and writes the fixed size over the stored 999.
    QVERIFY(window->close());
    QCOMPARE(stored(QStringLiteral("PreferencesWindowLeft")), QStringLiteral("33"));
    QCOMPARE(stored(QStringLiteral("PreferencesWindowTop")), QStringLiteral("44"));
    QCOMPARE(stored(QStringLiteral("PreferencesWindowWidth")), QStringLiteral("438"));
    QCOMPARE(stored(QStringLiteral("PreferencesWindowHeight")), QStringLiteral("433"));
}

// Creates the QApplication that the widgets need and runs every private slot of the test object in
// declaration order.
QTEST_MAIN(TestPreferencesWindow)
#include "tst_preferenceswindow.moc"
