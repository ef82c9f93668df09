// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ThemeColors.h"

#include <QApplication>
#include <QPalette>
#include <QTest>

class TestThemeColors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contrast_knownPairs_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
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
        QVERIFY2(
            qAbs(ThemeColors::Contrast(a, b) - ratio) < 0.02, qPrintable(QString::number(ThemeColors::Contrast(a, b))));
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
        QCOMPARE(got == wanted, kept);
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
        const QPalette palette = dark ? ThemeColors::DarkPalette() : QApplication::palette();
        QCOMPARE(ThemeColors::IsDark(palette), dark);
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
};

QTEST_MAIN(TestThemeColors)
#include "tst_themecolors.moc"
