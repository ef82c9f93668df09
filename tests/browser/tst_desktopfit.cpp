// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ChasingArrows.h"
#include "DisclosureTriangle.h"
#include "ElidedLabel.h"
#include "LinkingStaticText.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "Nub.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"
#include "ThemeColors.h"
#include "WindowIdle.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

// The window on the desktop it meets: its fonts, its screen and its colour scheme.
class TestDesktopFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void fontScale_data();
    void fontScale();
    void largerFont_scalesTheDesignAndEveryCaptionFits_data();
    void largerFont_scalesTheDesignAndEveryCaptionFits();
    void fontChange_whileOpen_scalesAgain();
    void everyText_fitsOrEndsInAnEllipsis_data();
    void everyText_fitsOrEndsInAnEllipsis();
    void firstStart_centredOnTheScreenAndNoLargerThanIt();
    void columns_fitTheVersionsAndIdsOfTheTable();
    void columns_leaveTheNoteItsShare();
    void namesLine_namesFilesWithoutVersionAndMarksUnreadOnes();
    void namesLine_sharedNamesComeWithTheirFolder();
    void colours_readOnLightAndDarkSchemes_data();
    void colours_readOnLightAndDarkSchemes();
    void paletteChange_whileOpen_isFollowed();
    void feedbackLink_onASelectedRow_takesTheSelectionsTextColour_data();
    void feedbackLink_onASelectedRow_takesTheSelectionsTextColour();

private:
    QString write(const QString& name, const QByteArray& bytes);
    MainWindow* window() const { return MainWindow::Existing(); }
    static QRect inCanvas(MainWindow* w, const QWidget* control)
    {
        return QRect(control->mapTo(w->centralWidget(), QPoint(0, 0)), control->size());
    }

    QTemporaryDir mHome;
    QTemporaryDir mDir;
    QFont mFont;
    QPalette mPalette;
    QString mStyle;
    QString mR1, mR3b2, mPlain, mOther;
};

QString TestDesktopFit::write(const QString& name, const QByteArray& bytes)
{
    const QString path = mDir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void TestDesktopFit::initTestCase()
{
    QVERIFY(mHome.isValid());
    qputenv("HOME", mHome.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    PreferencesModule::InitPrefs(QStringLiteral("Quorlin Preferences"));
    MainWindow::SetDisplaySettingsHook([](MainWindow* w) { PreferencesWindow::ApplySettings(w); });
    MainWindow::SetUrlOpener([](const QUrl&) {});
    mFont = QApplication::font();
    mPalette = QApplication::palette();
    mStyle = QApplication::style()->name();
    mR1 = write(u"REALbasic 2008r1.txt"_qs, "REALbasic 2008 Release 1\n[New][All] Menus: icons\n");
    mR3b2 = write(u"REALbasic 2008r3b2.txt"_qs,
        "REALbasic 2008 Release 3 Beta 2\n[Fix][Win] Printing: crash fixed (Feedback ID: abcdefghij, klmnopqr)\n");
    mPlain = write(u"notes.txt"_qs, "Release notes\n[Fix][Mac] Listbox: draws slowly\n");
    mOther = write(u"notes.html"_qs, "<html><body><p>never closed\n");
}

void TestDesktopFit::init()
{
    PreferencesModule::Prefs().Clear();
}

void TestDesktopFit::cleanup()
{
    delete MainWindow::Existing();
    if (PreferencesWindow* prefs = PreferencesWindow::Current())
        delete prefs;
    QApplication::setFont(mFont);
    QApplication::setStyle(mStyle);
    QApplication::setPalette(mPalette);
}

void TestDesktopFit::fontScale_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<double>("least");
    QTest::addColumn<double>("most");
    // The design's 10-pixel text keeps the design's pixels, smaller text too; larger text scales.
    QTest::newRow("8 px") << 8 << 1.0 << 1.0;
    QTest::newRow("10 px") << 10 << 1.0 << 1.0;
    QTest::newRow("12 px (Debian's default)") << 12 << 1.1 << 1.3;
    QTest::newRow("20 px") << 20 << 1.7 << 2.1;
    QTest::newRow("200 px: held") << 200 << 3.0 << 3.0;
}

void TestDesktopFit::fontScale()
{
    QFETCH(int, pixels);
    QFETCH(double, least);
    QFETCH(double, most);
    QFont font(u"DejaVu Sans"_qs);
    font.setPixelSize(pixels);
    const QSizeF scale = MainWindow::FontScale(font);
    for (qreal factor : {scale.width(), scale.height()}) {
        QVERIFY2(factor >= least - 1e-9 && factor <= most + 1e-9, qPrintable(QString::number(factor)));
    }
}

void TestDesktopFit::largerFont_scalesTheDesignAndEveryCaptionFits_data()
{
    QTest::addColumn<int>("pixels");
    QTest::newRow("12 px") << 12;
    QTest::newRow("15 px") << 15;
    QTest::newRow("18 px") << 18;
}

void TestDesktopFit::largerFont_scalesTheDesignAndEveryCaptionFits()
{
    QFETCH(int, pixels);
    QFont font = mFont;
    font.setPointSizeF(pixels * 0.75); // at 96 dots per inch
    QApplication::setFont(font);
    MainWindow* w = MainWindow::Instance();
    // The design size, scaled: the offscreen screen is smaller than a large font's window.
    w->resize(w->ScaledX(806), w->ScaledY(404));
    const QSizeF scale = w->LayoutScale();
    QVERIFY(scale.width() > 1.05 && scale.height() > 1.05);
    // The design's places, multiplied.
    QVERIFY(qAbs(inCanvas(w, w->boxContents).left() - 17 * scale.width()) <= 1);
    QVERIFY(qAbs(inCanvas(w, w->btnShowInput).bottom() + 1 - 32 * scale.height()) <= 1);
    QCOMPARE(w->InitListboxGap, inCanvas(w, w->txtSelected).left() - inCanvas(w, w->boxContents).right() - 1);
    QVERIFY(w->minimumWidth() >= w->LayoutMinimumSize().width()
        || w->minimumWidth() >= w->screen()->availableGeometry().width() * 9 / 10);

    // Every caption shows whole, at a height that holds its text.
    const QFontMetrics metrics(font);
    for (QAbstractButton* button :
        {static_cast<QAbstractButton*>(w->btnShowDupes), static_cast<QAbstractButton*>(w->btnUseFilter),
            static_cast<QAbstractButton*>(w->btnAllWords), static_cast<QAbstractButton*>(w->btnAnyWord),
            static_cast<QAbstractButton*>(w->btnDeleteInputItem), static_cast<QAbstractButton*>(w->btnShowInputItem)}) {
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->objectName()));
        QVERIFY2(button->height() >= metrics.height(), qPrintable(button->objectName()));
    }
    w->txtInputItemsLabel->setText(u"40 input files:"_qs);
    QVERIFY(w->txtInputItemsLabel->width() >= metrics.horizontalAdvance(w->txtInputItemsLabel->text()));
    QVERIFY(w->txtInputItemsLabel->height() >= metrics.height());
    QVERIFY(w->txtFilter->height() >= metrics.height());

    // Nothing covers anything on the top row or the filter row, at the scaled design size and at
    // the smallest size the window takes.
    const auto before = [w](const QWidget* a, const QWidget* b) {
        if (inCanvas(w, a).right() < inCanvas(w, b).left())
            return true;
        qWarning() << a->objectName() << inCanvas(w, a) << b->objectName() << inCanvas(w, b);
        return false;
    };
    for (const QSize size : {w->size(), w->LayoutMinimumSize()}) {
        w->resize(size);
        QVERIFY(before(w->txtInputItemsLabel, w->ChasingArrowsFile));
        QVERIFY(before(w->ChasingArrowsFile, w->txtInputItems));
        QVERIFY(before(w->txtInputItems, w->btnShowDupes));
        QVERIFY(w->txtInputItems->width() > 100);
        QVERIFY(before(w->btnUseFilter, w->ChasingArrowsFilter));
        QVERIFY(before(w->ChasingArrowsFilter, w->txtFilter));
        QVERIFY(before(w->txtFilter, w->btnAllWords));
        QVERIFY(w->txtFilter->width() > 100);
        QVERIFY(before(w->btnAllWords, w->btnAnyWord));
        QVERIFY(before(w->btnDeleteInputItem, w->boxInputItems));
        QVERIFY(before(w->boxContents, w->txtSelected));
        QVERIFY(w->txtSelected->width() > 100);
    }
}

void TestDesktopFit::fontChange_whileOpen_scalesAgain()
{
    QFont font = mFont;
    font.setPointSizeF(7.5);
    QApplication::setFont(font);
    MainWindow* w = MainWindow::Instance();
    QCOMPARE(w->LayoutScale(), QSizeF(1.0, 1.0));
    const QRect list = inCanvas(w, w->boxContents);
    const int width = w->width();
    font.setPointSizeF(15);
    QApplication::setFont(font);
    QTRY_VERIFY(w->LayoutScale().width() > 1.5);
    const QSizeF scale = w->LayoutScale();
    QTRY_VERIFY(qAbs(inCanvas(w, w->boxContents).left() - list.left() * scale.width()) <= 1);
    // Larger, as far as the screen allows.
    QVERIFY(w->width() > width || w->width() >= w->screen()->availableGeometry().width() * 9 / 10);
    QVERIFY(w->btnShowDupes->width() >= w->btnShowDupes->sizeHint().width());
}

void TestDesktopFit::everyText_fitsOrEndsInAnEllipsis_data()
{
    QTest::addColumn<qreal>("points");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("credit");
    const QString credit = u"\u00A9 2026 The Quorlin developers"_qs;
    QStringList many;
    for (int i = 1; i <= 9; ++i)
        many.append(u"Release notes of the product, version %1.txt"_qs.arg(i));
    const QStringList lineFeed {u"Release notes\nsecond line of the name.txt"_qs, u"tab\tand\rreturn.txt"_qs};
    const QString longCredit = credit + u", with thanks to everyone who sent a note or found a fault"_qs;
    // The design's text size, Debian's default, and the larger desktop fonts of the screenshots.
    for (const qreal points : {7.5, 9.0, 14.0, 16.0}) {
        const QByteArray size = QByteArray::number(points) + " pt: ";
        QTest::newRow(QByteArray(size + "a long names line").constData()) << points << many << credit;
        QTest::newRow(QByteArray(size + "names with a line feed, a tab and a return").constData())
            << points << lineFeed << credit;
        QTest::newRow(QByteArray(size + "a long credit line").constData())
            << points << QStringList {u"notes.txt"_qs} << longCredit;
    }
}

// At every width from the smallest the window takes up to its design width, each label shows its
// text whole or cut with an ellipsis (the whole text in its tooltip), on one line, inside the
// window; no caption is cut; the names line ends before "Show duplicate notes".
void TestDesktopFit::everyText_fitsOrEndsInAnEllipsis()
{
    QFETCH(qreal, points);
    QFETCH(QStringList, names);
    QFETCH(QString, credit);
    QFont font = mFont;
    font.setPointSizeF(points);
    QApplication::setFont(font);
    const QString savedCredit = MainWindow::AppCopyright;
    MainWindow::AppCopyright = credit;
    const auto restore = qScopeGuard([&savedCredit] { MainWindow::AppCopyright = savedCredit; });
    QList<QFileInfo> files;
    for (const QString& name : names)
        files.append(QFileInfo(write(name, "Release notes\n[Fix][Mac] Listbox: draws slowly\n")));
    MainWindow* w = MainWindow::Instance();
    w->AddInputItems(files, true);
    QVERIFY(WaitUntilIdle(w));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->txtAppInfo->text(), credit);

    const QWidget* canvas = w->centralWidget();
    // Separators and blanks aside, a tooltip (a line for each name) holds what its label holds.
    const auto bare = [](const QString& text) {
        QString joined;
        for (const QString& line : text.split(u'\n'))
            joined += ElidedLabel::OneLine(line);
        return joined.remove(QRegularExpression(u"[\\s,]"_qs));
    };
    const int narrowest = w->minimumWidth();
    const int laidOut = w->LayoutMinimumSize().width();
    const int widest = std::max(narrowest, w->ScaledX(806));
    QVERIFY(narrowest > 0);
    int elided = 0;
    for (int width = narrowest; width <= widest; ++width) {
        w->resize(width, w->minimumHeight());
        QCOMPARE(w->width(), width);
        const QString at = u" at %1 px"_qs.arg(width);
        for (const QLabel* label : canvas->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(w) || label->text().isEmpty())
                continue;
            const QString what = label->objectName() + at;
            // Below the layout's own smallest width (a screen too small for it at this text
            // size), controls may run out of the window; their texts still fit themselves.
            const QRect r = inCanvas(w, label);
            QVERIFY2((r.left() >= 0 && r.right() < canvas->width()) || width < laidOut, qPrintable(what));
            const QFontMetrics metrics(label->font());
            if (const auto* line = qobject_cast<const ElidedLabel*>(label)) {
                const QString shown = line->ShownText();
                QVERIFY2(!shown.contains(QRegularExpression(u"[\\x00-\\x1f\\x7f]"_qs)), qPrintable(what));
                QVERIFY2(metrics.horizontalAdvance(shown) <= label->contentsRect().width(), qPrintable(what));
                if (line->IsElided()) {
                    ++elided;
                    // Too narrow for the ellipsis itself, a label shows nothing.
                    const bool room = label->contentsRect().width() >= metrics.horizontalAdvance(QChar(0x2026));
                    QVERIFY2(shown.endsWith(QChar(0x2026)) || (shown.isEmpty() && !room), qPrintable(what));
                    QVERIFY2(bare(line->ToolTipText()) == bare(ElidedLabel::OneLine(label->text())), qPrintable(what));
                }
            } else {
                QVERIFY2(!label->text().contains(u'\n'), qPrintable(what));
                QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->contentsRect().width(),
                    qPrintable(what + u": "_qs + label->text()));
            }
        }
        for (const QAbstractButton* button : canvas->findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(w) && !button->text().isEmpty())
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->objectName() + at));
        }
        QVERIFY2(inCanvas(w, w->txtInputItems).right() < inCanvas(w, w->btnShowDupes).left() || width < laidOut,
            qPrintable(at));
    }
    // The long texts were long enough to be cut somewhere.
    QVERIFY(elided > 0);
}

void TestDesktopFit::firstStart_centredOnTheScreenAndNoLargerThanIt()
{
    MainWindow* w = MainWindow::Instance();
    const QRect screen = w->screen()->availableGeometry();
    QVERIFY(w->width() <= screen.width() * 9 / 10);
    QVERIFY(w->height() <= screen.height() * 9 / 10);
    QVERIFY(w->minimumWidth() > 0 && w->minimumHeight() > 0);
    const QPoint centre = w->frameGeometry().center();
    QVERIFY2(qAbs(centre.x() - screen.center().x()) <= 2 && qAbs(centre.y() - screen.center().y()) <= 40,
        qPrintable(u"%1,%2 in %3x%4"_qs.arg(centre.x()).arg(centre.y()).arg(screen.width()).arg(screen.height())));
    // A stored place wins from then on.
    delete w;
    PreferencesModule::Prefs().SetWindowPos(u"MainWindow"_qs, QRect(10, 20, 720, 440));
    w = MainWindow::Instance();
    QCOMPARE(w->geometry(), QRect(10, 20, 720, 440));
}

// The short columns are never narrower than designed, and each is as wide as what it holds as far
// as the note's share of the list allows; past that, its cells end in an ellipsis with the whole
// text in a tooltip.
void TestDesktopFit::columns_fitTheVersionsAndIdsOfTheTable()
{
    MainWindow* w = MainWindow::Instance();
    w->AddInputItems({QFileInfo(mR1), QFileInfo(mR3b2)}, true);
    QVERIFY(WaitUntilIdle(w));
    const QFontMetrics metrics(w->boxContents->font());
    const int room = std::max(0, w->boxContents->viewport()->width() * 6 / 10);
    const int designs[] = {60, 40, 40, 65, 80};
    int shortColumns = 0;
    for (int column = 0; column < 5; ++column)
        shortColumns += w->boxContents->columnWidth(column);
    for (int column : {0, 1, 2, 3}) {
        QVERIFY(w->boxContents->columnWidth(column) >= w->ScaledX(designs[column]));
        int longest = metrics.horizontalAdvance(w->boxContents->Heading(column));
        for (int row = 0; row < w->boxContents->ListCount(); ++row)
            longest = std::max(longest, metrics.horizontalAdvance(w->boxContents->Cell(row, column)));
        QVERIFY2(w->boxContents->columnWidth(column) > longest || shortColumns >= room - 5,
            qPrintable(QString::number(column)));
    }
    // The widths are the list's design widths from now on, so that the Preferences window keeps them.
    QCOMPARE(w->InitColumnWidths.at(3).toInt(), w->boxContents->columnWidth(3));
}

// Columns that hold long cells (Debian versions, many reports) leave the note at least 40% of the
// list: they are cut short, the whole text in the cell's tooltip.
void TestDesktopFit::columns_leaveTheNoteItsShare()
{
    const QString path = mDir.filePath(u"changelog.Debian"_qs);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("llvm-toolchain (1:12.0.0~++20210127035051+b6e7c1a0b45a-1~exp1~20210127135713.2) experimental; "
                   "urgency=medium\n\n  * A change (Closes: #1000001, #1000002, #1000003, #1000004, #1000005, "
                   "#1000006)\n\n -- M <m@x>  Mon, 01 Feb 2021 00:00:00 +0000\n");
    }
    MainWindow* w = MainWindow::Instance();
    w->AddInputItems({QFileInfo(path)}, true);
    QVERIFY(WaitUntilIdle(w));
    QCOMPARE(w->boxContents->ListCount(), 1);
    const int list = w->boxContents->viewport()->width();
    int shortColumns = 0;
    for (int column = 0; column < 5; ++column)
        shortColumns += w->boxContents->columnWidth(column);
    // At most the design widths or 60% of the list, whichever is more.
    int designs = 0;
    for (int width : {60, 40, 40, 65, 80})
        designs += w->ScaledX(width);
    QVERIFY2(shortColumns <= std::max(designs, list * 6 / 10) + 5,
        qPrintable(QStringLiteral("%1 of %2").arg(shortColumns).arg(list)));
    QVERIFY(w->boxContents->columnWidth(5) >= std::min(list - designs, list * 4 / 10) - 5);
}

void TestDesktopFit::namesLine_namesFilesWithoutVersionAndMarksUnreadOnes()
{
    PreferencesModule::Prefs().SetPref(u"showInputItemPaths"_qs, true);
    MainWindow* w = MainWindow::Instance();
    w->AddInputItems({QFileInfo(mR1), QFileInfo(mPlain), QFileInfo(mOther)}, true);
    QVERIFY(WaitUntilIdle(w));
    QCOMPARE(w->txtInputItems->text(), u"notes.html (not read),   notes.txt,   2008r1"_qs);
    // Two files were read, and one was not.
    QCOMPARE(w->txtInputItemsLabel->text(), u"2 input files (1 not read):"_qs);
    // A count longer than the label's design shows whole, and the names begin after it.
    const QFontMetrics metrics(w->txtInputItemsLabel->font());
    QVERIFY(w->txtInputItemsLabel->width() >= metrics.horizontalAdvance(w->txtInputItemsLabel->text()));
    QVERIFY(w->txtInputItems->x() > w->txtInputItemsLabel->geometry().right());
}

// Hundreds of packages ship a 'changelog.Debian.gz': where names are shared, each comes with its
// folder, and a name of its own stays bare.
void TestDesktopFit::namesLine_sharedNamesComeWithTheirFolder()
{
    PreferencesModule::Prefs().SetPref(u"showInputItemPaths"_qs, false);
    QVERIFY(QDir(mDir.path()).mkpath(u"curl"_qs) && QDir(mDir.path()).mkpath(u"git"_qs));
    const QByteArray entry = " (1.0-1) unstable; urgency=low\n\n  * Fixes a thing\n\n -- M <m@x>  Mon, 01 Jan 2024 "
                             "00:00:00 +0000\n";
    const QString curl = write(u"curl/changelog.Debian"_qs, "curl" + entry);
    const QString git = write(u"git/changelog.Debian"_qs, "git" + entry);
    MainWindow* w = MainWindow::Instance();
    w->AddInputItems({QFileInfo(curl), QFileInfo(git), QFileInfo(mR1)}, true);
    QVERIFY(WaitUntilIdle(w));
    QCOMPARE(w->txtInputItems->text(), u"REALbasic 2008r1.txt,   git/changelog.Debian,   curl/changelog.Debian"_qs);
}

void TestDesktopFit::colours_readOnLightAndDarkSchemes_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark (Fusion)") << true;
}

void TestDesktopFit::colours_readOnLightAndDarkSchemes()
{
    QFETCH(bool, dark);
    if (dark) {
        QApplication::setStyle(u"Fusion"_qs);
        QApplication::setPalette(ThemeColors::DarkPalette());
    }
    MainWindow* w = MainWindow::Instance();
    const QColor background = w->centralWidget()->palette().color(QPalette::Window);
    QCOMPARE(ThemeColors::IsDark(w->centralWidget()->palette()), dark);
    const auto reads = [&background](const QWidget* control, qreal ratio) {
        const QColor text = control->palette().color(QPalette::WindowText);
        return ThemeColors::Contrast(text, background) >= ratio;
    };
    for (QWidget* label : {static_cast<QWidget*>(w->txtItemCount), static_cast<QWidget*>(w->txtAppInfo),
             static_cast<QWidget*>(w->txtAppUrl), static_cast<QWidget*>(w->txtInputItems),
             static_cast<QWidget*>(w->txtSelectedLabel), static_cast<QWidget*>(w->btnShowDupes),
             static_cast<QWidget*>(w->btnUseFilter), static_cast<QWidget*>(w->txtInputItemsLabel)})
        QVERIFY2(reads(label, 4.5), qPrintable(label->objectName()));
    // The link, looking clickable.
    w->txtAppUrl->ShowClickable(true);
    QVERIFY(reads(w->txtAppUrl, 4.5));
    w->txtAppUrl->ShowClickable(false);
    // The found-text colour on the pane.
    const QPalette pane = w->txtSelected->palette();
    QVERIFY(ThemeColors::Contrast(w->FoundTextColor(), pane.color(QPalette::Base)) >= 3.0);
    // The feedback links of the notes list, on the list's background.
    QVERIFY(ThemeColors::Contrast(
                ThemeColors::Link(w->boxContents->palette()), w->boxContents->palette().color(QPalette::Base))
        >= 4.5);
}

void TestDesktopFit::paletteChange_whileOpen_isFollowed()
{
    QApplication::setStyle(u"Fusion"_qs);
    MainWindow* w = MainWindow::Instance();
    const QColor light = w->txtItemCount->palette().color(QPalette::WindowText);
    QApplication::setPalette(ThemeColors::DarkPalette());
    QTRY_VERIFY(ThemeColors::IsDark(w->centralWidget()->palette()));
    const QColor background = w->centralWidget()->palette().color(QPalette::Window);
    const QColor now = w->txtItemCount->palette().color(QPalette::WindowText);
    QVERIFY(now != light);
    QVERIFY(ThemeColors::Contrast(now, background) >= 4.5);
}

void TestDesktopFit::feedbackLink_onASelectedRow_takesTheSelectionsTextColour_data()
{
    colours_readOnLightAndDarkSchemes_data();
}

void TestDesktopFit::feedbackLink_onASelectedRow_takesTheSelectionsTextColour()
{
    QFETCH(bool, dark);
    if (dark) {
        QApplication::setStyle(u"Fusion"_qs);
        QApplication::setPalette(ThemeColors::DarkPalette());
    }
    MainWindow* w = MainWindow::Instance();
    w->AddInputItems({QFileInfo(mR3b2)}, true);
    QVERIFY(WaitUntilIdle(w));
    w->resize(1000, 600);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    int row = -1;
    for (int r = 0; r < w->boxContents->ListCount() && row < 0; ++r) {
        if (!w->boxContents->Cell(r, 3).isEmpty())
            row = r;
    }
    QVERIFY(row >= 0);
    ListBox* list = w->boxContents;
    const QColor link = ThemeColors::Link(list->palette());
    // Pixels of the Feedback cell of that row drawn in (nearly) the colour.
    const auto count = [list, row](const QColor& colour) {
        const QRect cell = list->visualRect(list->model()->index(row, 3));
        const QImage image = list->viewport()->grab(cell).toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue())
                    < 24)
                    ++n;
            }
        }
        return n;
    };
    QVERIFY(count(link) > 5);
    list->setFocus();
    list->SetListIndex(row);
    QTRY_VERIFY(list->Selected(row));
    // Anti-aliased edges of light text on the selection may come near a light link colour: the
    // text itself is in the selection's text colour.
    // The text stands out from the selection: its strongest pixel has the contrast of text (a link
    // colour on the selection, blue on blue, has not).
    const QColor highlight
        = list->palette().color(list->isActiveWindow() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
    const QImage cell = list->viewport()->grab(list->visualRect(list->model()->index(row, 3))).toImage();
    qreal strongest = 1;
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x)
            strongest = std::max(strongest, ThemeColors::Contrast(cell.pixelColor(x, y), highlight));
    }
    QVERIFY2(strongest >= 3.0, qPrintable(QString::number(strongest)));
    QVERIFY(ThemeColors::Contrast(link, highlight) < 3.0 || count(link) == 0);
}

QTEST_MAIN(TestDesktopFit)
#include "tst_desktopfit.moc"
