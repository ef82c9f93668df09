// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ChasingArrows.h"
#include "ColorButton.h"
#include "DisclosureTriangle.h"
#include "LinkingStaticText.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "MiscHelpers.h"
#include "Nub.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"
#include "WindowIdle.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// What a screen reader learns of the window, through Qt's accessibility interfaces.
class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before any test: it points the home folder at an empty temporary one and turns on
    // QStandardPaths test mode before InitPrefs, so the preferences never read or write the real
    // user's files.
    void initTestCase();
    void init();
    void cleanup();

    void everyControl_hasANameAndRole_data();
    void everyControl_hasANameAndRole();
    void splitters_tellTheirPositionAndCanBeMoved_data();
    void splitters_tellTheirPositionAndCanBeMoved();
    void linkLabel_isALinkThatOpens();
    void colorButton_isAButtonWithItsColour();
    void lists_exposeTheirRowsAndHeadings();
    void everyFocusableControl_isNamed_data();
    void everyFocusableControl_isNamed();

private:
    // May be null between tests, because cleanup deletes the window and init makes a new one
    // through MainWindow::Instance.
    MainWindow* window() const { return MainWindow::Existing(); }

    // Stays alive for the whole run, since HOME points into it from initTestCase on.
    QTemporaryDir mHome;
    QTemporaryDir mDir;
    // A notes file in mDir whose name holds spaces; lists_exposeTheirRowsAndHeadings loads it.
    QString mFile;
};

void TestAccessibility::initTestCase()
{
    QVERIFY(mHome.isValid());
    qputenv("HOME", mHome.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    PreferencesModule::InitPrefs(QStringLiteral("Quorlin Preferences"));
    // A stub opener keeps the tests from opening anything real on the desktop.
    MainWindow::SetDisplaySettingsHook([](MainWindow* w) { PreferencesWindow::ApplySettings(w); });
    MainWindow::SetUrlOpener([](const QUrl&) {});
    mFile = mDir.filePath(u"REALbasic 2008r2.txt"_qs);
    QFile file(mFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A version line followed by three notes, each tagged with a type and a platform, and one
    // carrying a feedback ID, so the contents list gets rows whose columns are filled.
    file.write("REALbasic 2008 Release 2\n[Fix][Win] Printing: crash fixed (Feedback ID: ab12)\n"
               "[Fix][Mac] Listbox: draws slowly\n[New][All] Menus: icons\n");
}

void TestAccessibility::init()
{
    // Preferences are cleared and a fresh window is made for each test, so nothing one test
    // changes is seen by the next.
    PreferencesModule::Prefs().Clear();
    MainWindow::Instance();
    QVERIFY(window());
}

void TestAccessibility::cleanup()
{
    // Deleting the window here pairs with init, which makes a new one; the Preferences window goes
    // too, so the next test can't find one left open.
    delete MainWindow::Existing();
    if (PreferencesWindow* prefs = PreferencesWindow::Current())
        delete prefs;
}

void TestAccessibility::everyControl_hasANameAndRole_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("described");
    // Each entry gives an object name, the role a screen reader must report for it, and whether it
    // also needs a description; plain labels, radio buttons and the animations need only a name.
    const struct
    {
        const char* name;
        QAccessible::Role role;
        bool described;
    } controls[] = {
        {"btnShowInput", QAccessible::CheckBox, true}, // a toggle: checked while the input area shows
        {"txtInputItemsLabel", QAccessible::StaticText, false},
        {"txtInputItems", QAccessible::StaticText, true},
        {"btnShowDupes", QAccessible::CheckBox, true},
        {"boxInputItems", QAccessible::Tree, true},
        {"btnDeleteInputItem", QAccessible::Button, true},
        {"btnShowInputItem", QAccessible::Button, true},
        {"nubInput", QAccessible::Splitter, true},
        {"btnUseFilter", QAccessible::CheckBox, true},
        {"txtFilter", QAccessible::EditableText, true},
        {"btnOk", QAccessible::Button, true},
        {"btnAllWords", QAccessible::RadioButton, false},
        {"btnAnyWord", QAccessible::RadioButton, false},
        {"boxContents", QAccessible::Tree, true},
        {"txtItemCount", QAccessible::StaticText, false},
        {"nubOutput", QAccessible::Splitter, true},
        {"txtSelectedLabel", QAccessible::StaticText, false},
        {"txtSelected", QAccessible::EditableText, true},
        {"txtAppInfo", QAccessible::StaticText, false},
        {"txtAppUrl", QAccessible::Link, true},
        {"ChasingArrowsFile", QAccessible::Animation, false},
        {"ChasingArrowsFilter", QAccessible::Animation, false},
        {"ChasingArrowsSel", QAccessible::Animation, false},
    };
    // The object name doubles as the row name, so a failure names the control.
    for (const auto& c : controls)
        QTest::newRow(c.name) << QString::fromLatin1(c.name) << int(c.role) << c.described;
}

void TestAccessibility::everyControl_hasANameAndRole()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(bool, described);
    // findChild searches the whole widget tree by object name, so a renamed control fails here and
    // not at the role check.
    QWidget* widget = window()->findChild<QWidget*>(control);
    QVERIFY(widget);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    // Trimming makes a name of only spaces count as missing.
    QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(control));
    if (described)
        QVERIFY2(!iface->text(QAccessible::Description).trimmed().isEmpty(), qPrintable(control));
}

void TestAccessibility::splitters_tellTheirPositionAndCanBeMoved_data()
{
    QTest::addColumn<QString>("nub");
    QTest::addColumn<int>("by");
    QTest::newRow("notes pane splitter") << u"nubOutput"_qs << 30;
    QTest::newRow("input list splitter") << u"nubInput"_qs << 20;
}

void TestAccessibility::splitters_tellTheirPositionAndCanBeMoved()
{
    QFETCH(QString, nub);
    QFETCH(int, by);
    // The window is given room and shown before the test, so the splitter has real bounds to move
    // in.
    window()->resize(1000, 600);
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    auto* splitter = window()->findChild<Nub*>(nub);
    QVERIFY(splitter);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(splitter);
    QVERIFY(iface);
    QAccessibleValueInterface* value = iface->valueInterface();
    QVERIFY(value);
    const int at = splitter->Position();
    // The value interface and the Value text both have to report the splitter's own Position.
    QCOMPARE(value->currentValue().toInt(), at);
    QCOMPARE(iface->text(QAccessible::Value), QString::number(at));
    QVERIFY(value->minimumValue().toInt() <= at);
    QVERIFY(value->maximumValue().toInt() >= at + by);
    // The value moves the splitter: from a position of 200 with by 30, Position becomes 230.
    value->setCurrentValue(at + by);
    QCOMPARE(splitter->Position(), at + by);
    // Beyond its bounds it stops at them, as a drag does.
    value->setCurrentValue(value->maximumValue().toInt() + 500);
    // Asking for 500 past the maximum leaves Position equal to that maximum.
    QCOMPARE(splitter->Position(), value->maximumValue().toInt());
}

void TestAccessibility::linkLabel_isALinkThatOpens()
{
    LinkingStaticText link;
    link.setText(u"https://quorlin.app/"_qs);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&link);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Link);
    QCOMPARE(iface->text(QAccessible::Name), u"https://quorlin.app/"_qs);
    QVERIFY(iface->actionInterface());
    QCOMPARE(iface->actionInterface()->actionNames(), QStringList {QAccessibleActionInterface::pressAction()});
    QCOMPARE(link.focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    QList<QUrl> opened;
    // SetDesktopOpener hands back the opener it replaces; that opener is put back before the
    // comparison, so a failed QCOMPARE can't leave the recording stub in place for later tests.
    const auto before = MiscHelpers::SetDesktopOpener([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    MiscHelpers::SetDesktopOpener(before);
    QCOMPARE(opened, QList<QUrl>({QUrl(u"https://quorlin.app/"_qs)}));
}

void TestAccessibility::colorButton_isAButtonWithItsColour()
{
    // The Value text is the first colour written as lowercase hex: 0xAE, 0x03 and 0x9C become
    // "#ae039c".
    ColorButton swatch(QColor(0xAE, 0x03, 0x9C), QColor(0xB3, 0xB3, 0xB3), false, 3);
    swatch.setAccessibleName(u"Found text colour"_qs);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&swatch);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), u"Found text colour"_qs);
    QCOMPARE(iface->text(QAccessible::Value), u"#ae039c"_qs);
    QVERIFY(swatch.focusPolicy() & Qt::TabFocus);
}

void TestAccessibility::lists_exposeTheirRowsAndHeadings()
{
    // The file is loaded and the window left to finish its work before it is shown, so the rows
    // are known when the table is asked about them.
    window()->AddInputItems({QFileInfo(mFile)}, true);
    QVERIFY(WaitUntilIdle(window()));
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    const struct
    {
        ListBox* list;
        QStringList headings;
    } lists[] = {
        {window()->boxContents, {u"Version"_qs, u"Type"_qs, u"Misc"_qs, u"Feedback"_qs, u"Case/Topic"_qs, u"Note"_qs}},
        {window()->boxInputItems, {u"Use"_qs, u"File"_qs}},
    };
    // For each list the accessible table must report the list's own row count, its heading texts
    // in order, and the same text as the list in the last cell of the first row: Note for the
    // contents, File for the input items.
    for (const auto& l : lists) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(l.list);
        QVERIFY(iface);
        QAccessibleTableInterface* table = iface->tableInterface();
        QVERIFY2(table, qPrintable(l.list->objectName()));
        // The view lays its rows out a moment after a load, as it shows them.
        QTRY_COMPARE(table->rowCount(), l.list->ListCount());
        QCOMPARE(table->columnCount(), int(l.headings.size()));
        for (int c = 0; c < l.headings.size(); ++c)
            QCOMPARE(table->columnDescription(c), l.headings.at(c));
        QAccessibleInterface* cell = table->cellAt(0, l.headings.size() - 1);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), l.list->Cell(0, int(l.headings.size()) - 1));
    }
}

void TestAccessibility::everyFocusableControl_isNamed_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("browser window") << u"MainWindow"_qs;
    QTest::newRow("Preferences window") << u"PreferencesWindow"_qs;
}

// Whatever the keyboard can reach, a screen reader can name.
void TestAccessibility::everyFocusableControl_isNamed()
{
    QFETCH(QString, window);
    // The Preferences case checks a Preferences window opened for the main window; cleanup deletes
    // it afterwards.
    QWidget* top = window == u"MainWindow"_qs ? static_cast<QWidget*>(this->window())
                                              : PreferencesWindow::Instance(this->window());
    QVERIFY(top);
    int checked = 0;
    for (QWidget* control : top->findChildren<QWidget*>()) {
        // Controls the keyboard can't reach are skipped, and so is any control that hands its
        // focus to a proxy, and any that is disabled within the top window.
        if (control->focusPolicy() == Qt::NoFocus || control->focusProxy() || !control->isEnabledTo(top))
            continue;
        // The viewport and scroll bars of a list or field belong to it.
        if (qobject_cast<QAbstractScrollArea*>(control->parentWidget()))
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        QVERIFY(iface);
        QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(),
            qPrintable(control->objectName() + u' ' + QString::fromLatin1(control->metaObject()->className())));
        ++checked;
    }
    // Stops the test from passing when the loop finds almost nothing to check.
    QVERIFY(checked > 5);
}

// Unlike the single-instance test, this one needs a full QApplication, because the windows are
// widgets that get shown.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
