// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "MemoryTable.h"
#include "ParallelParts.h"
#include "ReleaseNoteHelpers.h"
#include "RowTextIndex.h"
#include "StringHelpers.h"
#include "StringTableHelpers.h"
#include "StringTable_Multi.h"
#include "TableRows.h"
#include "TestList.h"
#include "Text.h"
#include "Utf8Table.h"

#include <QMap>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>

using namespace StringTableHelpers;

namespace {

// The de-duplication exactly as it is described, one removal at a time with the map renumbered;
// keys are told apart by their product too (letters without regard to case), and a changelog's
// rows (IsChronological) by their release as well.
void literalDedupe(StringTable& table, int k, int v)
{
    using ReleaseNoteHelpers::ReleaseOrderOf;
    // Two rows match when their notes and products are equal by Text::Equals and both are, or both
    // aren't, chronological. Chronological rows must also have equal releases.
    struct Key
    {
        QString note;
        QString product;
        bool chronological;
        ReleaseNoteHelpers::ReleaseOrder release; // of a chronological row
    };
    // The release is read only for chronological rows; for the others it stays default and find
    // ignores it.
    const auto keyOf = [&](int row) {
        const VersionScheme scheme = table.RowVersionScheme(row);
        Key key {Item(table, row, k), table.Product(row), IsChronological(scheme), {}};
        if (key.chronological)
            key.release = ReleaseOrderOf(Item(table, row, v), scheme);
        return key;
    };
    // Keys in the order first seen, each with the row that now holds it, searched one by one.
    QList<QPair<Key, int>> map; // key -> row
    auto find = [&map](const Key& key) {
        for (qsizetype m = 0; m < map.size(); ++m) {
            const Key& other = map.at(m).first;
            if (Text::Equals(other.note, key.note) && Text::Equals(other.product, key.product)
                && other.chronological == key.chronological && (!key.chronological || other.release == key.release))
                return m;
        }
        // -1 when no key matches.
        return qsizetype(-1);
    };
    int i = 0;
    // i moves on only when a new key is added. When row i is removed, the next row moves into i.
    // When the earlier row j is removed, row i moves to i - 1 and the map is renumbered to match.
    // Either way, i again names the next row not yet seen. RowCount is read on each pass because
    // removals shrink it.
    while (i <= table.RowCount() - 1) {
        const Key key = keyOf(i);
        const qsizetype m = find(key);
        if (m < 0) {
            map.append({key, i});
            ++i;
            continue;
        }
        // j is the row that now holds the earlier copy of the key.
        const int j = map.at(m).second;
        int removed;
        // Each version read by its row's scheme; for the vendor's rows, CompareNormalizedReleaseVersions.
        if (ReleaseOrderOf(Item(table, j, v), table.RowVersionScheme(j))
            > ReleaseOrderOf(Item(table, i, v), table.RowVersionScheme(i))) {
            removed = j;
            map[m].second = i;
        } else {
            removed = i;
        }
        table.RemoveRow(removed);
        // Every row after the removed one moves down one. This includes the entry just set to i
        // when an earlier row j was removed.
        for (auto& entry : map) {
            if (entry.second >= removed)
                --entry.second;
        }
    }
}

// Draws count pieces at random, with repeats; count 0 gives empty text.
QString randomText(QRandomGenerator& random, const QStringList& pieces, int count)
{
    QString text;
    for (int n = 0; n < count; ++n)
        text += pieces.at(random.bounded(int(pieces.size())));
    return text;
}

// Notes from a few pieces, so that keys repeat often: in other letter cases, with letters that fold
// onto ASCII ones (Kelvin sign, long s) or change length when folded, and long enough to cross the
// eight-byte steps in which keys are compared.
QList<QStringList> randomRows(QRandomGenerator& random, int count, int maxPieces)
{
    // Versions in the vendor's, Debian's and semantic forms, plus an empty version and
    // "Unreleased", so one table mixes schemes.
    static const QStringList versions {u"2008r1"_qs, u"2008r2"_qs, u"2008.2"_qs, u"2008r3b1"_qs, u"2008r3"_qs,
        u"5.5.4"_qs, u"5.5.4fc2"_qs, QString(), u"2008r2-1"_qs, u"5.5.4~1"_qs, u"1:0.1-1"_qs, u"5.5.4.1"_qs,
        u"Unreleased"_qs};
    static const QStringList notePieces {u"fix"_qs, u"Fix"_qs, u"crash "_qs, u"ä"_qs, u"Ä"_qs, u"ß"_qs, u" "_qs,
        u"k"_qs, u"K"_qs, u"\u212A"_qs, u"s"_qs, u"\u017F"_qs, u"ListBox."_qs, u"LISTBOX."_qs, u"@"_qs, u"`"_qs};
    QList<QStringList> rows;
    for (int r = 0; r < count; ++r) {
        // Each note has 1 to maxPieces pieces, since bounded(maxPieces) gives 0 to maxPieces - 1.
        rows.append(MemoryTable::note(versions.at(random.bounded(int(versions.size()))),
            randomText(random, notePieces, 1 + random.bounded(maxPieces))));
    }
    return rows;
}

} // namespace

class TestStringTableHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void load_filters_data();
    void load_filters();
    void load_cleansTheCallersWords();
    void load_showsLineFeedsAsBlanks();
    void load_tableWithoutColumns();
    void filter_indexAgreesWithRowSearch_data();
    void filter_indexAgreesWithRowSearch();
    void filter_exclusionsAndRange_data();
    void filter_exclusionsAndRange();
    void filterWords_data();
    void filterWords();
    void filterWords_withoutDashedPhrasesAreWords();
    void dedupe_data();
    void dedupe();
    void dedupe_readsEachRowsScheme_data();
    void dedupe_readsEachRowsScheme();
    void sortRows_readsEachRowsScheme_data();
    void sortRows_readsEachRowsScheme();
    void dedupe_agreesWithOneRemovalAtATime_data();
    void dedupe_agreesWithOneRemovalAtATime();
};

void TestStringTableHelpers::load_filters_data()
{
    // tags are the indices of the table rows expected in the list, in order.
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("allWords");
    QTest::addColumn<QList<int>>("tags");

    QTest::newRow("no words") << QStringList() << true << QList<int> {0, 1, 2, 3};
    QTest::newRow("blank words only") << QStringList {u" "_qs, u"\t"_qs} << true << QList<int> {0, 1, 2, 3};
    // list and mac both appear only in row 0.
    QTest::newRow("all words") << QStringList {u"list"_qs, u"mac"_qs} << true << QList<int> {0};
    // With any word, list matches rows 0 and 1 and mac matches rows 0 and 3.
    QTest::newRow("any word") << QStringList {u"list"_qs, u"mac"_qs} << false << QList<int> {0, 1, 3};
    QTest::newRow("version cell") << QStringList {u"2008r1"_qs} << true << QList<int> {0, 1};
    // OX is found inside Listbox and listbox regardless of letter case.
    QTest::newRow("inside longer words") << QStringList {u"OX"_qs} << true << QList<int> {0, 1};
    QTest::newRow("nothing matches") << QStringList {u"zebra"_qs} << false << QList<int> {};
    // The row is searched as its cells joined with tabs, so "[Mac]\tab" spans cells 2 and 3 of row
    // 0.
    QTest::newRow("word across two cells") << QStringList {u"[Mac]\tab"_qs} << true << QList<int> {0};
}

void TestStringTableHelpers::load_filters()
{
    QFETCH(QStringList, words);
    QFETCH(bool, allWords);
    QFETCH(QList<int>, tags);

    auto table = std::make_shared<MemoryTable>(QList<QStringList> {
        {u"2008r1"_qs, u"[Fix]"_qs, u"[Mac]"_qs, u"ab"_qs, u"Listbox"_qs, u"Listbox: x"_qs},
        {u"2008r1"_qs, u"[New]"_qs, u"[Win]"_qs, QString(), u"listbox"_qs, u"listbox: y"_qs},
        {u"2008r2"_qs, u"[Fix]"_qs, u"[Win]"_qs, QString(), u"Menu"_qs, u"Menu: z"_qs},
        {u"2008r2"_qs, u"[Fix]"_qs, u"[Mac]"_qs, QString(), u"Menu"_qs, u"Menu: w"_qs},
    });
    const RowTextIndex index(*table);
    // Each case runs once without an index and once with one, and both must list the same rows.
    for (const RowTextIndex* withIndex : {static_cast<const RowTextIndex*>(nullptr), &index}) {
        TestList list;
        // Load may change the words, so each pass gets a fresh copy.
        QStringList w = words;
        Load(list, table, w, allWords, withIndex);
        QCOMPARE(list.tags, tags);
        QCOMPARE(list.headings, QStringList({u"H0"_qs, u"H1"_qs, u"H2"_qs, u"H3"_qs, u"H4"_qs, u"H5"_qs}));
        // Each listed row's cells must equal the table row named by its tag.
        for (int r = 0; r < list.ListCount(); ++r)
            QCOMPARE(list.cells.at(r), table->rows.at(list.tags.at(r)));
    }
}

void TestStringTableHelpers::load_cleansTheCallersWords()
{
    auto table = std::make_shared<MemoryTable>();
    TestList list;
    // Load trims each word and drops blank and null ones, in the caller's own list.
    QStringList words {u" a "_qs, u"  "_qs, u"b"_qs, QString()};
    Load(list, table, words, true);
    QCOMPARE(words, QStringList({u"a"_qs, u"b"_qs}));
}

void TestStringTableHelpers::load_showsLineFeedsAsBlanks()
{
    auto table = std::make_shared<MemoryTable>(QList<QStringList> {MemoryTable::note(u"1.0"_qs, u"a\nb\rc"_qs)});
    TestList list;
    QStringList words;
    Load(list, table, words, true);
    // The list shows a line feed as a blank but keeps the carriage return, and the table's cell is
    // left unchanged.
    QCOMPARE(list.cells.at(0).at(5), u"a b\rc"_qs);
    QCOMPARE(table->rows.at(0).at(5), u"a\nb\rc"_qs);
}

void TestStringTableHelpers::load_tableWithoutColumns()
{
    auto table = std::make_shared<StringTable>();
    TestList list;
    // The list starts with three columns and a row, so the result shows that Load resets it for a
    // table of no columns.
    list.SetColumnCount(3);
    list.AddRow();
    QStringList words;
    Load(list, table, words, true);
    QCOMPARE(list.columns, 0);
    QCOMPARE(list.ListCount(), 0);
}

void TestStringTableHelpers::filter_indexAgreesWithRowSearch_data()
{
    // Rows kept as text are folded as they are measured; rows kept as UTF-8 are measured by their
    // bytes, and a row whose letters fold to fewer or more bytes (the Kelvin sign, the long s) has
    // them measured again. Without an index each row is searched where it stands.
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<int>("maxRows");
    QTest::addColumn<int>("rounds");
    QTest::newRow("cells as text") << false << 40 << 200;
    QTest::newRow("UTF-8 rows") << true << 40 << 200;
    QTest::newRow("UTF-8 rows, many") << true << 9000 << 4;
}

// Every way of filtering gives the rows that a case-insensitive search of each row's text gives:
// with an index of the table and without one, the table in one part or in several.
void TestStringTableHelpers::filter_indexAgreesWithRowSearch()
{
    QFETCH(bool, utf8);
    QFETCH(int, maxRows);
    QFETCH(int, rounds);
    // A fixed seed makes every run of the test draw the same rounds.
    QRandomGenerator random(20261213);
    const QStringList wordPool {u"fix"_qs, u"FIX"_qs, u"crash"_qs, u"ä"_qs, u"ßf"_qs, u"2008"_qs, u"r2"_qs,
        u"x crash"_qs, u"[all]\tT"_qs, u"ix cr"_qs, u"k"_qs, u"ls"_qs, u"-k"_qs, u"-fix"_qs, u"`"_qs, u"@"_qs, u"{"_qs,
        u"fix crash listbox."_qs};
    for (int round = 0; round < rounds; ++round) {
        // Every other table is searched in parts, some of them empty.
        std::optional<ParallelParts::ForcedParts> parts;
        // Odd rounds force from 1 to 5 parts.
        if (round % 2)
            parts.emplace(1 + random.bounded(5));
        // From 1 to maxRows rows. The most pieces a note may have grows from 3 to 10 as the rounds
        // go on.
        const QList<QStringList> rows = randomRows(random, 1 + random.bounded(maxRows), 3 + round % 8);
        std::unique_ptr<StringTable> table;
        if (utf8)
            table = std::make_unique<Utf8Table>(rows);
        else
            table = std::make_unique<MemoryTable>(rows);
        // The index is built before filtering and is passed to the first FilterRows call only.
        const RowTextIndex index(*table);
        QStringList words;
        for (int w = 0, n = 1 + random.bounded(3); w < n; ++w)
            words.append(wordPool.at(random.bounded(int(wordPool.size()))));
        // The search below keeps a row that holds the words of PlainWords (all of them, or any)
        // and none of the excluded words. Each excluded word is looked for without its first
        // character.
        const QStringList plain = PlainWords(words);
        for (bool allWords : {true, false}) {
            QList<int> expected;
            QString text;
            for (int r = 0; r < table->RowCount(); ++r) {
                table->GetRow(text, r);
                // InStr gives a position above zero when the word is found.
                const auto holds = [&text](const QString& word) { return Text::InStr(text, word) > 0; };
                const bool excluded = std::any_of(words.begin(), words.end(),
                    [&](const QString& word) { return IsExcludedWord(word) && holds(word.mid(1)); });
                // With no plain words only exclusions decide, so every row without an excluded
                // word is kept.
                const bool held = plain.isEmpty()
                    || (allWords ? std::all_of(plain.begin(), plain.end(), holds)
                                 : std::any_of(plain.begin(), plain.end(), holds));
                if (held && !excluded)
                    expected.append(r);
            }
            // Both ways of filtering must give the searched rows in ascending order.
            QCOMPARE(FilterRows(*table, words, allWords, &index), expected);
            QCOMPARE(FilterRows(*table, words, allWords, nullptr), expected);
        }
    }
}

void TestStringTableHelpers::filter_exclusionsAndRange_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("allWords");
    QTest::addColumn<QString>("since");
    QTest::addColumn<QString>("until");
    QTest::addColumn<QList<int>>("rows");

    // Rows: 0 2008r1 Mac listbox, 1 2008r2 Win listbox, 2 2008r3 Mac menu drag and drop,
    // 3 2008r3b1 Win menu, 4 no version listbox, 5 2008.3 Linux listbox drag and drop.
    QTest::newRow("exclusion alone") << u"-mac"_qs << true << QString() << QString() << QList<int> {1, 3, 4, 5};
    // With only exclusions, allWords makes no difference.
    QTest::newRow("exclusion alone, any word")
        << u"-mac"_qs << false << QString() << QString() << QList<int> {1, 3, 4, 5};
    QTest::newRow("all words with an exclusion")
        << u"listbox -mac"_qs << true << QString() << QString() << QList<int> {1, 4, 5};
    QTest::newRow("any word with an exclusion")
        << u"listbox menu -win"_qs << false << QString() << QString() << QList<int> {0, 2, 4, 5};
    QTest::newRow("excluded phrase") << u"-\"drag and drop\""_qs << true << QString() << QString()
                                     << QList<int> {0, 1, 3, 4};
    // The words "drag and mac" never appear together, so nothing is excluded.
    QTest::newRow("excluded phrase needs it whole")
        << u"-\"drag and mac\""_qs << true << QString() << QString() << QList<int> {0, 1, 2, 3, 4, 5};
    QTest::newRow("phrase and exclusion")
        << u"\"drag and drop\" -linux"_qs << true << QString() << QString() << QList<int> {2};
    // A lone dash is a word, not an exclusion, and only row 2's " - z" holds it. A double dash is
    // in no row.
    QTest::newRow("lone dash is a word") << u"-"_qs << true << QString() << QString() << QList<int> {2};
    QTest::newRow("double dash is a word") << u"--"_qs << true << QString() << QString() << QList<int> {};
    QTest::newRow("exclusion ignores case") << u"-MAC -Win"_qs << true << QString() << QString() << QList<int> {4, 5};
    // 2008.3 counts as the same release as 2008r3, and 2008r3b1 lies between 2008r2 and 2008r3.
    // The row without a version falls outside every range.
    QTest::newRow("both bounds") << QString() << true << u"2008r2"_qs << u"2008r3"_qs << QList<int> {1, 2, 3, 5};
    QTest::newRow("since only") << QString() << true << u"2008r3"_qs << QString() << QList<int> {2, 5};
    QTest::newRow("until only") << QString() << true << QString() << u"2008r2"_qs << QList<int> {0, 1};
    // A beta comes before its release, so until 2008r3b1 leaves out 2008r3.
    QTest::newRow("until a beta") << QString() << true << QString() << u"2008r3b1"_qs << QList<int> {0, 1, 3};
    QTest::newRow("bound typed long") << QString() << true << u"2008 Release 3"_qs << QString() << QList<int> {2, 5};
    // A bound need not be in the table: 2008r2.5 lies after 2008r2 and before 2008r3b1.
    QTest::newRow("bound not in the table") << QString() << true << u"2008r2.5"_qs << QString() << QList<int> {2, 3, 5};
    QTest::newRow("bounds the wrong way round") << QString() << true << u"2008r3"_qs << u"2008r1"_qs << QList<int> {};
    QTest::newRow("range with words") << u"listbox -mac"_qs << true << u"2008r2"_qs << QString() << QList<int> {1, 5};
    // Row 2 holds both words, but its 2008r3 is past the bound. Row 3 holds menu and lies within
    // it.
    QTest::newRow("range with any word") << u"menu drop"_qs << false << QString() << u"2008r3b1"_qs << QList<int> {3};
}

void TestStringTableHelpers::filter_exclusionsAndRange()
{
    QFETCH(QString, filter);
    QFETCH(bool, allWords);
    QFETCH(QString, since);
    QFETCH(QString, until);
    QFETCH(QList<int>, rows);

    auto table = std::make_shared<MemoryTable>(QList<QStringList> {
        {u"2008r1"_qs, u"[Fix]"_qs, u"[Mac]"_qs, QString(), u"Listbox"_qs, u"Listbox: x"_qs},
        {u"2008r2"_qs, u"[Fix]"_qs, u"[Win]"_qs, QString(), u"Listbox"_qs, u"Listbox: y"_qs},
        {u"2008r3"_qs, u"[New]"_qs, u"[Mac]"_qs, QString(), u"Menu"_qs, u"Menu: drag and drop - z"_qs},
        {u"2008r3b1"_qs, u"[Fix]"_qs, u"[Win]"_qs, QString(), u"Menu"_qs, u"Menu: w"_qs},
        {QString(), u"[Fix]"_qs, u"[All]"_qs, QString(), u"Listbox"_qs, u"Listbox: v"_qs},
        {u"2008.3"_qs, u"[Fix]"_qs, u"[Linux]"_qs, QString(), u"Listbox"_qs, u"Listbox: drag and drop"_qs},
    });
    const RowTextIndex index(*table);
    // An empty since or until leaves that side open.
    const VersionRange range(since, until);
    for (const RowTextIndex* withIndex : {static_cast<const RowTextIndex*>(nullptr), &index}) {
        TestList list;
        // Load gets the words as FilterWords splits the field's text.
        QStringList words = FilterWords(filter);
        Load(list, table, words, allWords, withIndex, range);
        QCOMPARE(list.tags, rows);
    }
}

void TestStringTableHelpers::filterWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("plain") << u"listbox mac"_qs << QStringList {u"listbox"_qs, u"mac"_qs};
    QTest::newRow("excluded word") << u"listbox -mac"_qs << QStringList {u"listbox"_qs, u"-mac"_qs};
    // A dash right before a quote makes the whole phrase one excluded word, and an unclosed phrase
    // runs to the end.
    QTest::newRow("excluded phrase") << u"a -\"drag and drop\" b"_qs
                                     << QStringList {u"a"_qs, u"-drag and drop"_qs, u"b"_qs};
    QTest::newRow("excluded phrase first") << u"-\"drag and drop\""_qs << QStringList {u"-drag and drop"_qs};
    QTest::newRow("excluded phrase unclosed") << u"x -\"drag and"_qs << QStringList {u"x"_qs, u"-drag and"_qs};
    // A dash apart from the quote, or inside a word, stays part of an ordinary word.
    QTest::newRow("dash apart from the phrase") << u"- \"drag\""_qs << QStringList {u"-"_qs, u"drag"_qs};
    QTest::newRow("dash inside a word before a quote") << u"a-\"b\""_qs << QStringList {u"a-"_qs, u"b"_qs};
    QTest::newRow("phrase then excluded phrase") << u"\"a b\" -\"c d\""_qs << QStringList {u"a b"_qs, u"-c d"_qs};
    // Inside an open phrase, the quote after a dash closes the phrase rather than starting an
    // exclusion.
    QTest::newRow("dash inside a phrase") << u"\"x -\"y\""_qs << QStringList {u"x -"_qs, u"y"_qs};
    // An empty excluded phrase leaves just the dash.
    QTest::newRow("empty excluded phrase") << u"-\"\" a"_qs << QStringList {u"-"_qs, u"a"_qs};
}

void TestStringTableHelpers::filterWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(FilterWords(text), words);
}

// Without a dash right before a quote, the words are those of the filter field's splitter.
void TestStringTableHelpers::filterWords_withoutDashedPhrasesAreWords()
{
    QRandomGenerator random(20261214);
    const QStringList pieces {u"a"_qs, u"B"_qs, u" "_qs, u"\t"_qs, u"\""_qs, u"-"_qs, u"ä"_qs, u"\n"_qs};
    for (int round = 0; round < 2000; ++round) {
        QString text = randomText(random, pieces, random.bounded(12));
        // Inserting x after each dash that precedes a quote leaves no dashed phrase. So
        // FilterWords must split as StringHelpers::Words does, with the quote as its phrase mark.
        text.replace(u"-\""_qs, u"-x\""_qs);
        QCOMPARE(FilterWords(text), StringHelpers::Words(text, u"\""_qs));
    }
}

void TestStringTableHelpers::dedupe_data()
{
    // Each case dedupes on the note in column 5, with the version in column 0. versionsLeft lists
    // column 0 of the rows left.
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QStringList>("versionsLeft");
    auto n = &MemoryTable::note;
    // The copy with the lower version stays, whichever comes first.
    QTest::newRow("later first") << QList<QStringList> {n(u"2008r2"_qs, u"Fixed a crash."_qs),
        n(u"2008r1"_qs, u"Fixed a crash."_qs)}
                                 << QStringList {u"2008r1"_qs};
    QTest::newRow("same version twice keeps the first")
        << QList<QStringList> {{u"2008r1"_qs, u"a"_qs, QString(), QString(), QString(), u"Fixed a crash."_qs},
               {u"2008r1"_qs, u"b"_qs, QString(), QString(), QString(), u"Fixed a crash."_qs}}
        << QStringList {u"2008r1"_qs};
    QTest::newRow("three copies") << QList<QStringList> {n(u"2008r3"_qs, u"x"_qs), n(u"2008r1"_qs, u"x"_qs),
        n(u"2008r2"_qs, u"x"_qs)} << QStringList {u"2008r1"_qs};
    // Notes are compared without regard to letter case.
    QTest::newRow("case-insensitive keys")
        << QList<QStringList> {n(u"2008r2"_qs, u"Fixed a crash."_qs), n(u"2008r1"_qs, u"fixed a crash."_qs)}
        << QStringList {u"2008r1"_qs};
    // A double blank makes another note, so both rows stay.
    QTest::newRow("blanks count") << QList<QStringList> {n(u"2008r2"_qs, u"Fixed a crash."_qs),
        n(u"2008r1"_qs, u"Fixed a  crash."_qs)}
                                  << QStringList {u"2008r2"_qs, u"2008r1"_qs};
    // Of rows 1 "a" and 3 "a", the copy with version 1 stays, where the later copy stood, and the
    // other rows keep their order.
    QTest::newRow("others keep their order")
        << QList<QStringList> {n(u"2"_qs, u"a"_qs), n(u"3"_qs, u"b"_qs), n(u"1"_qs, u"a"_qs), n(u"4"_qs, u"c"_qs)}
        << QStringList {u"3"_qs, u"1"_qs, u"4"_qs};
}

void TestStringTableHelpers::dedupe()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, versionsLeft);
    MemoryTable table(rows);
    DedupeOnColumn(table, 5, 0);
    QStringList versions;
    for (const QStringList& row : std::as_const(table.rows))
        versions.append(row.at(0));
    QCOMPARE(versions, versionsLeft);
}

void TestStringTableHelpers::dedupe_readsEachRowsScheme_data()
{
    // Each row as "scheme version note [product]"; neighbouring rows of one scheme and product
    // come from one file.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("versionsLeft");
    // Vendor rows read 5.5.4~1 and 2008r2-1 as the same releases as 5.5.4 and 2008r2, so the first
    // copy stays.
    QTest::newRow("vendor: a tilde is not read")
        << QStringList {u"vendor 5.5.4 x"_qs, u"vendor 5.5.4~1 x"_qs} << QStringList {u"5.5.4"_qs};
    QTest::newRow("vendor: a revision is not read")
        << QStringList {u"vendor 2008r2 x"_qs, u"vendor 2008r2-1 x"_qs} << QStringList {u"2008r2"_qs};
    // Products are compared regardless of case, so "a" repeats "A" and its higher 2008r3 goes,
    // while B's note stands apart.
    QTest::newRow("vendor: only within a product") << QStringList {u"vendor 2008r2 x A"_qs, u"vendor 2008r1 x B"_qs,
        u"vendor 2008r3 x a"_qs} << QStringList {u"2008r2"_qs, u"2008r1"_qs};
    // Under Debian's scheme, 5.5.4~1 is another release, so both rows stay.
    QTest::newRow("debian: another release is another event")
        << QStringList {u"debian 5.5.4 x"_qs, u"debian 5.5.4~1 x"_qs} << QStringList {u"5.5.4"_qs, u"5.5.4~1"_qs};
    // 1.0-01 and 1.0-1 are the same release and X matches x, so the second goes. The epoch in
    // 1:1.0-1 makes another release.
    QTest::newRow("debian: the same release written otherwise is a copy") << QStringList {u"debian 1.0-01 x"_qs,
        u"debian 1.0-1 X"_qs, u"debian 1:1.0-1 x"_qs} << QStringList {u"1.0-01"_qs, u"1:1.0-1"_qs};
    QTest::newRow("semver: another release is another event")
        << QStringList {u"semver 1.2.0.2 x"_qs, u"semver 1.2.0.1 x"_qs} << QStringList {u"1.2.0.2"_qs, u"1.2.0.1"_qs};
    // Unreleased matches unreleased, and 2024.1 and 2024r1 are read as one release.
    QTest::newRow("semver: the same release twice is a copy") << QStringList {u"semver Unreleased x"_qs,
        u"semver 2024.1 x"_qs, u"semver unreleased x"_qs, u"semver 2024r1 x"_qs}
                                                              << QStringList {u"Unreleased"_qs, u"2024.1"_qs};
    QTest::newRow("semver: only within a product")
        << QStringList {u"semver 1.0 x A"_qs, u"semver 1.0 x B"_qs} << QStringList {u"1.0"_qs, u"1.0"_qs};
    // The same note in another scheme is another key. The two vendor rows are copies, so the lower
    // 2098r1 stays.
    QTest::newRow("schemes apart") << QStringList {u"debian 0.1-1 x"_qs, u"semver 0.1 x"_qs, u"vendor 2099r1 x"_qs,
        u"vendor 2098r1 x"_qs, u"debian 0.1-1 y"_qs, u"semver 0.1 y"_qs}
                                   << QStringList {u"0.1-1"_qs, u"0.1"_qs, u"2098r1"_qs, u"0.1-1"_qs, u"0.1"_qs};
}

// A note of the vendor's repeats an earlier one of its product whatever the release; a
// changelog's note repeats one only of its own release, read by its scheme.
void TestStringTableHelpers::dedupe_readsEachRowsScheme()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, versionsLeft);
    for (const bool utf8 : {false, true}) {
        StringTable_Multi table;
        QString file;
        QList<QStringList> cells;
        // Turns the rows gathered for one scheme and product into a sub-table. On the first call
        // nothing has been gathered yet.
        const auto addFile = [&] {
            if (cells.isEmpty())
                return;
            // file holds the scheme, a blank and the product, which is empty when the row names
            // none.
            const QString scheme = file.section(u' ', 0, 0);
            const VersionScheme s = scheme == u"debian" ? VersionScheme::Debian
                : scheme == u"semver"                   ? VersionScheme::SemVer
                                                        : VersionScheme::Vendor;
            // The UTF-8 table takes the product through setProduct and keeps only the first six
            // cells. The text table keeps the product as a seventh cell.
            if (utf8) {
                auto sub = std::make_unique<Utf8Table>();
                sub->scheme = s;
                sub->setProduct(file.section(u' ', 1));
                for (const QStringList& row : std::as_const(cells))
                    sub->append(row.mid(0, 6));
                table.AddTable(std::move(sub));
            } else {
                auto sub = std::make_unique<MemoryTable>(cells);
                sub->scheme = s;
                table.AddTable(std::move(sub));
            }
            cells.clear();
        };
        for (const QString& row : rows) {
            const QStringList parts = row.split(u' ');
            const QString product = parts.value(3);
            // A new sub-table starts whenever the scheme or product differs from the row before.
            if (parts.at(0) + u' ' + product != file)
                addFile();
            file = parts.at(0) + u' ' + product;
            cells.append(MemoryTable::note(parts.at(1), parts.at(2)) << product);
        }
        // Adds the rows of the last file.
        addFile();
        DedupeOnColumn(table, 5, 0);
        QStringList versions;
        for (int r = 0; r < table.RowCount(); ++r)
            versions.append(Item(table, r, 0));
        QCOMPARE(versions, versionsLeft);
    }
}

void TestStringTableHelpers::sortRows_readsEachRowsScheme_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("versions");
    // Ascending order puts the vendor's rows first, then semantic versions, then Debian's, with
    // the empty version lowest and 2008r10 after 2008r2. 2008r2-1 and 2008r2 are one release, so
    // they keep their file order in both directions. Under Debian's scheme ~rc1 comes before -2,
    // -2 before -10, and the epoch 1: above all.
    QTest::newRow("ascending") << int(Qt::AscendingOrder)
                               << QStringList {QString(), u"2008r2-1"_qs, u"2008r2"_qs, u"2008r10"_qs, u"1.0.0"_qs,
                                      u"1.0.0.1"_qs, u"Unreleased"_qs, u"1.0~rc1"_qs, u"1.0-2"_qs, u"1.0-10"_qs,
                                      u"1:0.1"_qs};
    QTest::newRow("descending") << int(Qt::DescendingOrder)
                                << QStringList {u"1:0.1"_qs, u"1.0-10"_qs, u"1.0-2"_qs, u"1.0~rc1"_qs, u"Unreleased"_qs,
                                       u"1.0.0.1"_qs, u"1.0.0"_qs, u"2008r10"_qs, u"2008r2-1"_qs, u"2008r2"_qs,
                                       QString()};
}

// The Version column sorts each row's version by its own scheme, the schemes in their order; rows
// of the same release keep their order either way.
void TestStringTableHelpers::sortRows_readsEachRowsScheme()
{
    QFETCH(int, order);
    QFETCH(QStringList, versions);
    StringTable_Multi table;
    const auto file = [&table](VersionScheme scheme, const QStringList& versions) {
        QList<QStringList> rows;
        for (const QString& version : versions)
            rows.append(MemoryTable::note(version, u"x"_qs));
        auto sub = std::make_unique<MemoryTable>(rows);
        sub->scheme = scheme;
        table.AddTable(std::move(sub));
    };
    file(VersionScheme::Debian, {u"1.0-10"_qs, u"1:0.1"_qs, u"1.0-2"_qs, u"1.0~rc1"_qs});
    file(VersionScheme::Vendor, {u"2008r10"_qs, u"2008r2-1"_qs, QString(), u"2008r2"_qs});
    file(VersionScheme::SemVer, {u"Unreleased"_qs, u"1.0.0.1"_qs, u"1.0.0"_qs});
    // rows holds every row index from 0 to RowCount - 1 in order, and SortRows reorders it.
    QList<int> rows(table.RowCount());
    std::iota(rows.begin(), rows.end(), 0);
    SortRows(table, rows, VersionColumn, true, Qt::SortOrder(order));
    QStringList sorted;
    for (const int row : rows)
        sorted.append(Item(table, row, VersionColumn));
    QCOMPARE(sorted, versions);
}

void TestStringTableHelpers::dedupe_agreesWithOneRemovalAtATime_data()
{
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<int>("maxPieces");
    QTest::addColumn<int>("minRows");
    QTest::addColumn<int>("maxRows");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<int>("parts"); // 0: as many as the table's size and the cores give
    // With several schemes the rows are split into files of a scheme each, as a table of several
    // kinds of files holds them.
    QTest::addColumn<bool>("schemes");
    // With products the rows name a few products, in several letter cases, some none; a file of
    // rows kept as UTF-8 changes its product now and then, as a Debian changelog can.
    QTest::addColumn<bool>("products");
    // Tables that keep cells as text are read through GetItem; the readers' tables are read in place,
    // a few thousand rows at a time.
    QTest::newRow("cells as text, short notes") << false << 3 << 0 << 60 << 300 << 0 << false << false;
    QTest::newRow("UTF-8 rows, short notes") << true << 3 << 0 << 60 << 300 << 0 << false << false;
    QTest::newRow("UTF-8 rows, long notes") << true << 12 << 0 << 60 << 300 << 0 << false << false;
    QTest::newRow("UTF-8 rows, many") << true << 4 << 1500 << 2500 << 2 << 0 << false << false;
    // Split between threads: versions put in order per range, keys shared out by their hashes.
    QTest::newRow("cells as text, in 3 parts") << false << 3 << 0 << 60 << 200 << 3 << false << false;
    QTest::newRow("UTF-8 rows, in 2 parts") << true << 3 << 0 << 60 << 200 << 2 << false << false;
    QTest::newRow("UTF-8 rows, in 7 parts") << true << 6 << 0 << 60 << 200 << 7 << false << false;
    QTest::newRow("several schemes, cells as text") << false << 3 << 0 << 60 << 300 << 0 << true << false;
    QTest::newRow("several schemes, UTF-8 rows") << true << 3 << 0 << 60 << 300 << 0 << true << false;
    QTest::newRow("several schemes, many") << true << 4 << 6000 << 9000 << 2 << 0 << true << false;
    QTest::newRow("several schemes, in 3 parts") << true << 3 << 0 << 60 << 200 << 3 << true << false;
    QTest::newRow("products, cells as text") << false << 3 << 0 << 60 << 300 << 0 << false << true;
    QTest::newRow("products, UTF-8 rows") << true << 3 << 0 << 60 << 300 << 0 << false << true;
    QTest::newRow("products and schemes, cells as text") << false << 3 << 0 << 60 << 300 << 0 << true << true;
    QTest::newRow("products and schemes, UTF-8 rows") << true << 3 << 0 << 60 << 300 << 0 << true << true;
    QTest::newRow("products and schemes, many") << true << 4 << 6000 << 9000 << 2 << 0 << true << true;
    QTest::newRow("products and schemes, in 3 parts") << true << 3 << 0 << 60 << 200 << 3 << true << true;
}

void TestStringTableHelpers::dedupe_agreesWithOneRemovalAtATime()
{
    QFETCH(bool, utf8);
    QFETCH(int, maxPieces);
    QFETCH(int, minRows);
    QFETCH(int, maxRows);
    QFETCH(int, rounds);
    QFETCH(int, parts);
    QFETCH(bool, schemes);
    QFETCH(bool, products);
    // Product names that repeat in other letter cases, plus an empty one.
    static const QStringList productNames {QString(), u"curl"_qs, u"CURL"_qs, u"gcc-12"_qs, u"Ä"_qs, u"ä"_qs};
    std::optional<ParallelParts::ForcedParts> forced;
    // With parts 0 nothing is forced.
    if (parts > 0)
        forced.emplace(parts);
    // A fixed seed makes every run of the test draw the same tables.
    QRandomGenerator random(42);
    for (int round = 0; round < rounds; ++round) {
        // From minRows up to maxRows - 1 rows, so with minRows 0 a table may be empty.
        QList<QStringList> cells = randomRows(random, random.bounded(minRows, maxRows), maxPieces);
        // The files: how many rows each holds and its scheme.
        QList<QPair<int, VersionScheme>> files;
        const bool severalFiles = schemes || products;
        // With several files, each takes from 1 row up to half the table (at least 1, at most
        // 5000), capped at the rows left. Otherwise one file holds all the rows.
        for (int first = 0; first < cells.size();) {
            const int count = severalFiles
                ? std::min(int(cells.size()) - first, 1 + random.bounded(std::clamp(int(cells.size()) / 2, 1, 5000)))
                : int(cells.size());
            // Each file's scheme is drawn from all VersionSchemeCount schemes when schemes is set,
            // and is Vendor otherwise.
            files.append({count, schemes ? VersionScheme(random.bounded(VersionSchemeCount)) : VersionScheme::Vendor});
            first += count;
        }
        // Each row's product, the seventh cell: in a table of cells each file names one; in one of
        // UTF-8 rows a file's product may change from one row to the next, in runs.
        if (products) {
            // The product is appended as the seventh cell of each row.
            int first = 0;
            for (const auto& file : std::as_const(files)) {
                QString product = productNames.at(random.bounded(int(productNames.size())));
                for (int r = first; r < first + file.first; ++r) {
                    if (utf8 && random.bounded(8) == 0)
                        product = productNames.at(random.bounded(int(productNames.size())));
                    cells[r].append(product);
                }
                first += file.first;
            }
        }
        // Builds from cells and files alone, drawing no random numbers, so each call gives an
        // equal but separate table.
        const auto makeTable = [&]() -> std::unique_ptr<StringTable> {
            const auto file
                = [&](const QList<QStringList>& rows, VersionScheme scheme) -> std::unique_ptr<StringTable> {
                if (utf8) {
                    auto table = std::make_unique<Utf8Table>();
                    table->scheme = scheme;
                    for (const QStringList& row : rows) {
                        // setProduct comes before each append, so within a UTF-8 file the product
                        // can change from row to row.
                        table->setProduct(row.value(6));
                        table->append(row.mid(0, 6));
                    }
                    return table;
                }
                auto table = std::make_unique<MemoryTable>(rows);
                table->scheme = scheme;
                return table;
            };
            // A single vendor file is used as it is, not inside a StringTable_Multi.
            if (!severalFiles)
                return file(cells, VersionScheme::Vendor);
            auto multi = std::make_unique<StringTable_Multi>();
            int first = 0;
            for (const auto& [count, scheme] : files) {
                // cells.mid(first, count) gives each file its own consecutive run of rows.
                multi->AddTable(file(cells.mid(first, count), scheme));
                first += count;
            }
            return multi;
        };
        // Three equal tables: one for each way of deduping, and one left whole.
        const std::unique_ptr<StringTable> fast = makeTable();
        const std::unique_ptr<StringTable> literal = makeTable();
        const std::unique_ptr<StringTable> whole = makeTable();
        // The fast dedupe must leave the same rows, in the same order, as the one removal at a
        // time.
        DedupeOnColumn(*fast, 5, 0);
        literalDedupe(*literal, 5, 0);
        const QStringList kept = rowsOf(*literal);
        QCOMPARE(rowsOf(*fast), kept);

        // The rows that stay, found without removing any: of all rows, the ones kept; of a few of
        // them (looked for through a sieve of their keys' hashes), those of the few that are kept.
        QList<int> all(whole->RowCount());
        std::iota(all.begin(), all.end(), 0);
        // whole is never changed. RowsThatStay returns the indices whose rows the dedupe would
        // keep, and their texts must equal the rows left.
        const QList<int> staying = RowsThatStay(*whole, all, 5, 0);
        const QStringList texts = rowsOf(*whole);
        QStringList stayingTexts;
        for (int r : staying)
            stayingTexts.append(texts.at(r));
        QCOMPARE(stayingTexts, kept);
        QList<int> few;
        for (int r = 0; r < whole->RowCount(); ++r) {
            // About one row in twelve goes into few.
            if (random.bounded(12) == 0)
                few.append(r);
        }
        QList<int> fewStaying = few;
        // The rows of few that stay in the whole table, in their order. Whether a row stays
        // depends on every row, not only on those asked about.
        fewStaying.removeIf([&staying](int r) { return !staying.contains(r); });
        QCOMPARE(RowsThatStay(*whole, few, 5, 0), fewStaying);
    }
}

QTEST_GUILESS_MAIN(TestStringTableHelpers)
#include "tst_stringtablehelpers.moc"
