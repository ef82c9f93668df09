// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "AboutBox.h"
#include "BrowserWindowDouble.h"
#include "FontScale.h"
#include "HelpWindow.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The Preferences, About and Help windows at the desktop's text size: drawn for 10-pixel text, they
// keep their design sizes at it and grow with larger text, so that nothing is cut or covered.
class TestWindowFit final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void everyControlFits_data();
    void everyControlFits();
    void fontChange_whileOpen_fitsAgain();

private:
    std::unique_ptr<QWidget> make(const QString& which);

    QTemporaryDir mHome;
    QFont mFont;
    BrowserWindowDouble mBrowser;
};

void TestWindowFit::initTestCase()
{
    QVERIFY(mHome.isValid());
    qputenv("HOME", QFile::encodeName(mHome.path()));
    QStandardPaths::setTestModeEnabled(true);
    PreferencesModule::InitPrefs(QStringLiteral("Quorlin Preferences"));
    mFont = QApplication::font();
}

void TestWindowFit::cleanup()
{
    QApplication::setFont(mFont);
}

std::unique_ptr<QWidget> TestWindowFit::make(const QString& which)
{
    if (which == u"Preferences")
        return std::unique_ptr<QWidget>(new PreferencesWindow(&mBrowser));
    if (which == u"About")
        return std::make_unique<AboutBox>(QStringLiteral("0.1.0 (build 2026-12-14)"),
            QStringLiteral("\u00A9 2026 The Quorlin developers. Free software under the GNU General Public "
                           "License, version 3 or later."),
            QStringLiteral("https://quorlin.app/"));
    return std::make_unique<HelpWindow>(QStringLiteral("help@quorlin.app"));
}

namespace {

// A control that shows a caption: its width holds the caption, its height a line of its text.
bool showsCaption(const QWidget* control)
{
    const auto* label = qobject_cast<const QLabel*>(control);
    return (label && !label->wordWrap()) || qobject_cast<const QAbstractButton*>(control);
}

QString describe(const QWidget* control)
{
    const QRect r = control->geometry();
    return u"%1 at %2,%3 %4x%5"_qs.arg(control->objectName()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

void TestWindowFit::everyControlFits_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<QSize>("designSize");
    // Sizes in points at the offscreen screen's 96 dots per inch: 7.5 points are the design's 10 pixels.
    const struct
    {
        const char* name;
        QSize design;
    } windows[] = {{"Preferences", {438, 433}}, {"About", {440, 163}}, {"Help", {479, 418}}};
    for (const auto& w : windows) {
        for (const qreal points : {7.5, 10.0, 14.0, 16.0}) {
            const QByteArray row = QByteArray(w.name) + ", " + QByteArray::number(points) + " pt";
            QTest::newRow(row.constData()) << QString::fromLatin1(w.name) << points << w.design;
        }
    }
}

void TestWindowFit::everyControlFits()
{
    QFETCH(QString, window);
    QFETCH(qreal, points);
    QFETCH(QSize, designSize);
    QFont font = mFont;
    font.setPointSizeF(points);
    QApplication::setFont(font);
    const std::unique_ptr<QWidget> w = make(window);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));

    const QSizeF scale = FontScale::Of(font);
    if (scale == QSizeF(1, 1)) {
        // The design's text: the design's size, to the pixel.
        QCOMPARE(w->size(), designSize);
    } else {
        // Larger text: at least the design scaled, as far as the screen allows.
        const QSize least = FontScale::Scaled(designSize, scale).boundedTo(FontScale::MostOnScreen(w.get()));
        QVERIFY2(w->width() >= least.width() && w->height() >= least.height(),
            qPrintable(u"%1x%2"_qs.arg(w->width()).arg(w->height())));
    }

    // Never larger than the screen.
    const QSize most = FontScale::MostOnScreen(w.get());
    QVERIFY2(w->width() <= most.width() && w->height() <= most.height(),
        qPrintable(u"%1x%2 on a screen that takes %3x%4"_qs.arg(w->width())
                       .arg(w->height())
                       .arg(most.width())
                       .arg(most.height())));

    // The Preferences window's controls lie on a page that scrolls where the window would not fit
    // the screen: the scroll bars then reach all of it.
    QWidget* page = w.get();
    if (auto* scroll = w->findChild<QScrollArea*>()) {
        page = scroll->widget();
        QVERIFY(page);
        // Every control is on the page.
        for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(child == scroll || child->isWindow(), qPrintable(describe(child)));
        QCOMPARE(scroll->geometry(), w->rect());
        QVERIFY(scroll->horizontalScrollBar()->maximum() >= page->width() - scroll->viewport()->width());
        QVERIFY(scroll->verticalScrollBar()->maximum() >= page->height() - scroll->viewport()->height());
        if (page->size().boundedTo(most) == page->size())
            QCOMPARE(page->size(), w->size());
    }
    const QRect inside = page->rect();
    QList<QWidget*> shown;
    for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden() || control->isWindow())
            continue;
        shown.append(control);
        // The help text's field, without a frame, is drawn one pixel wider than its window.
        const int over = control->objectName() == u"helpText" ? 1 : 0;
        QVERIFY2(inside.contains(control->geometry().adjusted(0, 0, -over, 0)), qPrintable(describe(control)));
        if (showsCaption(control)) {
            QVERIFY2(control->width() >= control->sizeHint().width(), qPrintable(describe(control)));
            QVERIFY2(control->height() >= control->fontMetrics().height(), qPrintable(describe(control)));
        }
        if (const auto* label = qobject_cast<const QLabel*>(control); label && label->wordWrap())
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(describe(control)));
        if (const auto* edit = qobject_cast<const QPlainTextEdit*>(control)) {
            // The address wraps onto two lines at any text size, and both show (the layout of
            // a plain text field counts its height in lines).
            const int lines = int(edit->document()->size().height());
            QVERIFY(lines >= 2);
            QVERIFY2(edit->contentsRect().height() >= lines * edit->fontMetrics().lineSpacing(),
                qPrintable(describe(control)));
        }
    }
    // Each control that is in view takes the clicks on it: nothing lies over it.
    for (QWidget* control : std::as_const(shown)) {
        const QPoint centre = control->mapTo(w.get(), control->rect().center());
        if (!w->rect().contains(centre) || !control->visibleRegion().contains(control->rect().center()))
            continue;
        QWidget* hit = w->childAt(centre);
        QVERIFY2(hit == control || control->isAncestorOf(hit), qPrintable(describe(control)));
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
                qPrintable(describe(shown[i]) + u" and "_qs + describe(shown[j])));
        }
    }
}

void TestWindowFit::fontChange_whileOpen_fitsAgain()
{
    QFont font = mFont;
    font.setPointSizeF(7.5);
    QApplication::setFont(font);
    QPointer<PreferencesWindow> prefs = new PreferencesWindow(&mBrowser);
    QCOMPARE(prefs->size(), QSize(438, 433));
    font.setPointSizeF(15);
    QApplication::setFont(font);
    QTRY_VERIFY(prefs->width() > 438 * 1.4);
    QVERIFY(prefs->height() > 433 * 1.4);
    QVERIFY(prefs->btnShowInputItemPaths->width() >= prefs->btnShowInputItemPaths->sizeHint().width());
    // The column check boxes stay in rows of three, in columns.
    QCOMPARE(prefs->btnShowCol[3]->x(), prefs->btnShowCol[0]->x());
    QCOMPARE(prefs->btnShowCol[4]->x(), prefs->btnShowCol[1]->x());
    QVERIFY(prefs->btnShowCol[1]->x() >= prefs->btnShowCol[0]->geometry().right());
    prefs->close();
    delete prefs.data();
}

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
