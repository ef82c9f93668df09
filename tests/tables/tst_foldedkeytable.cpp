// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "FoldedKeyTable.h"
#include "Text.h"

#include <QRandomGenerator>
#include <QTest>

// FoldedKeyTable is checked against Text::Equals as the reference, both for single comparisons and
// for the numbers it hands out to keys.
class TestFoldedKeyTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameFolded_data();
    void sameFolded();
    void insert_numbersKeysAsTextComparesThem();
    void insert_growsPastItsExpectedSize();
};

// Every pair is checked against the text layer's own comparison, in both orders.
void TestFoldedKeyTable::sameFolded_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");

    // The rows fix no expected result; each pair expects whatever Text::Equals decides.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("empty and blank") << QString() << u" "_qs;
    QTest::newRow("case, short") << u"Fix"_qs << u"fIX"_qs;
    // The lengths 8, 9, 16 and 17 put the compared bytes at, and just past, multiples of eight.
    QTest::newRow("case, eight bytes") << u"ListBox."_qs << u"LISTBOX."_qs;
    QTest::newRow("case, nine bytes") << u"ListBoxes"_qs << u"listboxeS"_qs;
    QTest::newRow("last of sixteen differs") << u"abcdefghijklmnop"_qs << u"ABCDEFGHIJKLMNOQ"_qs;
    QTest::newRow("last of seventeen differs") << u"abcdefghijklmnopq"_qs << u"ABCDEFGHIJKLMNOPr"_qs;
    // '@', '[', '`' and '{' sit right beside the ASCII letter ranges. A fold that only flips the
    // case bit would wrongly equate '@' with '`' and '[' with '{'.
    QTest::newRow("marks beside the capitals") << u"@[`{"_qs << u"`{@["_qs;
    QTest::newRow("mark against letter") << u"a@"_qs << u"a`"_qs;
    QTest::newRow("bracket against letter") << u"[z"_qs << u"{Z"_qs;
    QTest::newRow("lengths differ") << u"fix"_qs << u"fix "_qs;
    // The Kelvin sign is three bytes in UTF-8 against one for "k".
    QTest::newRow("Kelvin sign") << u"\u212Aey"_qs << u"key"_qs;
    QTest::newRow("Kelvin sign after eight") << u"abcdefgh\u212A"_qs << u"ABCDEFGHk"_qs;
    QTest::newRow("long s") << u"\u017Fort"_qs << u"SORT"_qs;
    QTest::newRow("umlauts") << u"Ärger über"_qs << u"äRGER ÜBER"_qs;
    // Whether sharp s equals "SS" is left to Text::Equals, as in every row.
    QTest::newRow("sharp s is not ss") << u"Straße"_qs << u"STRASSE"_qs;
    QTest::newRow("Greek final sigma") << u"ΟΔΟΣ"_qs << u"οδος"_qs;
    QTest::newRow("Greek sigma") << u"ΟΔΟΣ"_qs << u"οδοσ"_qs;
    QTest::newRow("ASCII prefix then other letters") << u"abcdefghé"_qs << u"ABCDEFGHÉ"_qs;
    QTest::newRow("differ before other letters") << u"abcdefgxé"_qs << u"ABCDEFGHÉ"_qs;
    // The byte-order mark stays part of the key's text.
    QTest::newRow("a leading FEFF is a character") << u"\uFEFFTopic: x"_qs << u"Topic: x"_qs;
}

void TestFoldedKeyTable::sameFolded()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    // The table compares UTF-8 bytes, while the reference compares the QStrings.
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    const bool expected = Text::Equals(a, b);
    QCOMPARE(FoldedKeyTable::sameFolded(x, y), expected);
    // Both orders are checked, so a comparison that is not symmetric is caught.
    QCOMPARE(FoldedKeyTable::sameFolded(y, x), expected);
}

void TestFoldedKeyTable::insert_numbersKeysAsTextComparesThem()
{
    // The pieces pair letters with their case variants and lookalikes, so random texts often fold
    // equal.
    const QStringList pieces {u"a"_qs, u"A"_qs, u"k"_qs, u"K"_qs, u"\u212A"_qs, u"s"_qs, u"\u017F"_qs, u"é"_qs, u"É"_qs,
        u" "_qs, u"ListBox"_qs, u"LISTBOX"_qs};
    // A fixed seed makes every run see the same keys.
    QRandomGenerator random(7);
    for (int round = 0; round < 50; ++round) {
        QStringList texts;
        // Each round uses 1 to 120 texts of 0 to 5 pieces, so empty and repeated keys occur.
        for (int k = 0, n = 1 + random.bounded(120); k < n; ++k) {
            QString text;
            for (int p = 0, m = random.bounded(6); p < m; ++p)
                text += pieces.at(random.bounded(int(pieces.size())));
            texts.append(text);
        }
        QList<QByteArray> keys;
        for (const QString& text : std::as_const(texts))
            keys.append(text.toUtf8());

        // Built for 4 keys but given up to 120, so the table must grow mid-round.
        FoldedKeyTable table(4);
        QList<int> numbers;
        for (const QByteArray& key : std::as_const(keys)) {
            bool added = false;
            const int number = table.insert(key, added);
            // A key counts as added exactly when its number has not been handed out before.
            QCOMPARE(added, !numbers.contains(number));
            if (added)
                QCOMPARE(number, int(table.size()) - 1);
            numbers.append(number);
        }
        // Over every pair, two keys share a number exactly when Text::Equals says their texts are
        // equal.
        for (qsizetype i = 0; i < texts.size(); ++i) {
            for (qsizetype j = 0; j < i; ++j)
                QCOMPARE(numbers.at(i) == numbers.at(j), Text::Equals(texts.at(i), texts.at(j)));
        }

        // All at once, hashing ahead, the numbers are the same.
        const std::vector<QByteArrayView> views(keys.cbegin(), keys.cend());
        std::vector<int> all;
        // insertAll on a fresh table, sized for a single key, must give the same numbers, in
        // order, as one insert at a time.
        FoldedKeyTable(1).insertAll(views, all);
        QCOMPARE(QList<int>(all.cbegin(), all.cend()), numbers);
    }
}

void TestFoldedKeyTable::insert_growsPastItsExpectedSize()
{
    QList<QByteArray> keys;
    // 5000 distinct keys go into a table sized for one.
    for (int k = 0; k < 5000; ++k)
        keys.append("note number " + QByteArray::number(k));
    FoldedKeyTable table(1);
    bool added = false;
    for (qsizetype k = 0; k < keys.size(); ++k) {
        // Each new key's number is its position, 0 to 4999.
        QCOMPARE(table.insert(keys.at(k), added), int(k));
        QVERIFY(added);
    }
    for (qsizetype k = 0; k < keys.size(); ++k) {
        // The upper-case form folds to the same key, so it gets the first number back and is not
        // added.
        QCOMPARE(table.insert(keys.at(k).toUpper(), added), int(k));
        QVERIFY(!added);
    }
    // The upper-case pass added nothing.
    QCOMPARE(table.size(), size_t(5000));
}

QTEST_GUILESS_MAIN(TestFoldedKeyTable)
#include "tst_foldedkeytable.moc"
