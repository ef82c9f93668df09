// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ThemeColors.h"

#include <QApplication>
#include <QCheckBox>
#include <QPalette>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

// Checks the ThemeColors helpers against WCAG contrast ratios, using Qt Test's data-driven pattern
// where each `_data` slot fills a table that the matching slot runs once per row. The tests cover
// several things: exact ratios for known colour pairs, whether `Readable` keeps or replaces a
// wanted colour, and whether links and secondary greys read on both schemes. The last test draws
// real check boxes and radio buttons under the dark scheme and measures their indicator outlines
// in the grabbed image. It changes the application's global style and palette and puts them back
// when it ends.
class TestThemeColors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contrast_knownPairs_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // With WCAG's formula, black on white gives (1 + 0.05) / (0 + 0.05) = 21, the largest
        // ratio possible, and two identical colours give 1.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("the same grey") << QColor(0x66, 0x66, 0x66) << QColor(0x66, 0x66, 0x66) << 1.0;
        QTest::newRow("design grey on white") << QColor(0x66, 0x66, 0x66) << QColor(Qt::white) << 5.74;
        QTest::newRow("pure blue on white") << QColor(0, 0, 255) << QColor(Qt::white) << 8.59;
    }

    void contrast_knownPairs()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The tolerance of 0.02 accepts, for example, any result between 5.72 and 5.76 for the
        // 5.74 row. The failure message shows the actual ratio.
        QVERIFY2(
            qAbs(ThemeColors::Contrast(a, b) - ratio) < 0.02, qPrintable(QString::number(ThemeColors::Contrast(a, b))));
        // The ratio must not depend on argument order, so the lighter colour has to end up in the
        // numerator whichever way round the colours are passed.
        QCOMPARE(ThemeColors::Contrast(a, b), ThemeColors::Contrast(b, a));
    }

    void readable_keepsWhatReadsAndMendsWhatDoesNot_data()
    {
        QTest::addColumn<QColor>("wanted");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("kept");
        QTest::newRow("design grey on white")
            << QColor(0x66, 0x66, 0x66) << QColor(Qt::white) << QColor(Qt::black) << true;
        QTest::newRow("design grey on dark grey")
            << QColor(0x66, 0x66, 0x66) << QColor(0x2b, 0x2b, 0x2e) << QColor(0xe8, 0xe8, 0xe8) << false;
        QTest::newRow("dark blue link on dark grey")
            << QColor(0, 0, 255) << QColor(0x1e, 0x1e, 0x20) << QColor(0xe8, 0xe8, 0xe8) << false;
        QTest::newRow("found-text magenta on white")
            << QColor(0xAE, 0x03, 0x9C) << QColor(Qt::white) << QColor(Qt::black) << true;
    }

    void readable_keepsWhatReadsAndMendsWhatDoesNot()
    {
        QFETCH(QColor, wanted);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        QFETCH(bool, kept);
        const QColor got = ThemeColors::Readable(wanted, background, text);
        // When `kept` is true, the wanted colour must come back unchanged. When it is false, the
        // returned colour must differ from it.
        QCOMPARE(got == wanted, kept);
        // Whether kept or replaced, the result must reach 4.5 to 1 against the background, the
        // WCAG AA level for normal text.
        QVERIFY(ThemeColors::Contrast(got, background) >= 4.5);
    }

    void link_readsOnBothSchemes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void link_readsOnBothSchemes()
    {
        QFETCH(bool, dark);
        // The light row uses the application's current palette as it is, so `IsDark` must report
        // it as light for the test to run.
        const QPalette palette = dark ? ThemeColors::DarkPalette() : QApplication::palette();
        QCOMPARE(ThemeColors::IsDark(palette), dark);
        // Links are checked on both Base and Window, because a link may sit in an editor area or
        // in plain window space.
        for (QPalette::ColorRole background : {QPalette::Base, QPalette::Window}) {
            const QColor link = ThemeColors::Link(palette, background);
            QVERIFY(ThemeColors::Contrast(link, palette.color(background)) >= 4.5);
        }
        const QColor grey = ThemeColors::Secondary(palette, QColor(0x66, 0x66, 0x66));
        QVERIFY(ThemeColors::Contrast(grey, palette.color(QPalette::Window)) >= 4.5);
        // Still a secondary colour: less contrast than the text itself.
        QVERIFY(ThemeColors::Contrast(grey, palette.color(QPalette::Window))
            < ThemeColors::Contrast(palette.color(QPalette::WindowText), palette.color(QPalette::Window)));
    }

    // The outline of a check box's or radio button's indicator has WCAG's 3 to 1 for controls
    // against the window behind it, on each of its four sides, ticked or not.
    void darkScheme_indicatorsStandOutFromTheWindow_data()
    {
        QTest::addColumn<bool>("radio");
        QTest::addColumn<bool>("checked");
        QTest::newRow("check box") << false << false;
        QTest::newRow("check box, ticked") << false << true;
        QTest::newRow("radio button") << true << false;
        QTest::newRow("radio button, chosen") << true << true;
    }

    void darkScheme_indicatorsStandOutFromTheWindow()
    {
        QFETCH(bool, radio);
        QFETCH(bool, checked);
        // Style and palette are saved before the dark scheme is switched on, so the guard can
        // restore them even when a QVERIFY fails and returns early.
        const QString style = QApplication::style()->name();
        const QPalette palette = QApplication::palette();
        ThemeColors::UseDarkScheme();
        const auto restore = qScopeGuard([&] {
            QApplication::setStyle(style);
            QApplication::setPalette(palette);
        });
        QWidget window;
        // Without autofill the grab would not paint the window's own background behind the button.
        window.setAutoFillBackground(true);
        window.resize(120, 40);
        QAbstractButton* button = radio ? static_cast<QAbstractButton*>(new QRadioButton(u"Any word"_qs, &window))
                                        : new QCheckBox(u"Show duplicate notes"_qs, &window);
        button->setChecked(checked);
        // There is no layout, so the button is placed by hand at (6, 6) and given its preferred
        // size.
        button->setGeometry(QRect(QPoint(6, 6), button->sizeHint()));
        const QImage image = window.grab().toImage();
        const QColor background = window.palette().color(QPalette::Window);
        QVERIFY(ThemeColors::IsDark(window.palette()));

        QStyleOptionButton option;
        option.initFrom(button);
        // `subElementRect` answers in the button's own coordinates. The translation moves the
        // rectangle into window coordinates, where the grabbed image is measured.
        const QRect indicator
            = button->style()
                  ->subElementRect(
                      radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button)
                  .translated(button->pos());
        // The indicator must be at least 8 pixels wide and fully inside the image, so that each
        // edge pixel and the pixel one step inwards are distinct points that can be read.
        QVERIFY(indicator.width() >= 8 && image.rect().contains(indicator));
        // The strongest of the two outermost pixels on each side, across the middle of the indicator.
        const QPoint middle = indicator.center();
        const QList<std::pair<QPoint, QPoint>> sides {{QPoint(indicator.left(), middle.y()), QPoint(1, 0)},
            {QPoint(indicator.right(), middle.y()), QPoint(-1, 0)}, {QPoint(middle.x(), indicator.top()), QPoint(0, 1)},
            {QPoint(middle.x(), indicator.bottom()), QPoint(0, -1)}};
        for (const auto& [edge, inwards] : sides) {
            // Taking the better of the edge pixel and its inward neighbour allows for an outline
            // that is drawn one pixel in or softened at its outer edge.
            const qreal outline = std::max(ThemeColors::Contrast(image.pixelColor(edge), background),
                ThemeColors::Contrast(image.pixelColor(edge + inwards), background));
            // A failure reports the measured ratio and the pixel where it was taken.
            QVERIFY2(outline >= 3.0, qPrintable(u"%1 at %2,%3"_qs.arg(outline).arg(edge.x()).arg(edge.y())));
        }
    }
};

QTEST_MAIN(TestThemeColors)
#include "tst_themecolors.moc"
