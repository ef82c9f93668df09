// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "StringTableHelpers.h"

#include "EventLoopYield.h"
#include "FoldedKeyTable.h"
#include "ParallelParts.h"
#include "ReleaseNoteHelpers.h"
#include "RowTextIndex.h"
#include "StringHelpers.h"
#include "StringTable.h"
#include "StringTableList.h"
#include "Text.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace StringTableHelpers {

QString Item(const StringTable& table, int row, int col)
{
    QString out;
    table.GetItem(out, row, col);
    return out;
}

void CleanWords(QStringList& words)
{
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        words[i] = Text::Trim(words.at(i));
        if (words.at(i).isEmpty())
            words.removeAt(i);
    }
}

QStringList FilterWords(const QString& text)
{
    const QString quote = QStringLiteral("\"");
    QStringList words;
    // Text::InStr positions are 1-based; from is where the text not yet split begins.
    int from = 1;
    const int length = Text::Len(text);
    for (int at = Text::InStr(text, quote); at > 0; at = Text::InStr(at + 1, text, quote)) {
        // An opening quote right after a "-" that begins a word.
        const bool dashBefore = at >= 2 && text.at(at - 2) == u'-'
            && (at == 2 || text.at(at - 3) == u' ' || text.at(at - 3) == u'\t' || text.at(at - 3) == u'\r'
                || text.at(at - 3) == u'\n');
        if (!dashBefore) {
            // Skip the phrase that this quote opens, so that its closing quote is not taken for an
            // opening one.
            const int close = Text::InStr(at + 1, text, quote);
            if (close == 0)
                break;
            at = close;
            continue;
        }
        if (at - 1 > from)
            words += StringHelpers::Words(Text::Mid(text, from, at - 1 - from), quote);
        const int close = Text::InStr(at + 1, text, quote);
        const int phraseEnd = close > 0 ? close - 1 : length;
        if (phraseEnd >= at + 1)
            words.append(u'-' + Text::Mid(text, at + 1, phraseEnd - at));
        else
            words.append(QStringLiteral("-"));
        if (close == 0)
            return words;
        from = close + 1;
        at = close;
    }
    if (from <= length)
        words += StringHelpers::Words(Text::Mid(text, from), quote);
    return words;
}

bool IsExcludedWord(const QString& word)
{
    return word.size() >= 2 && word.at(0) == u'-'
        && std::any_of(word.begin(), word.end(), [](QChar c) { return c != u'-'; });
}

QStringList PlainWords(const QStringList& words)
{
    QStringList plain;
    for (const QString& word : words) {
        if (!IsExcludedWord(word))
            plain.append(word);
    }
    return plain;
}

namespace {

bool holdsAll(const QString& rowText, const QStringList& words)
{
    return std::all_of(words.begin(), words.end(), [&](const QString& w) { return Text::InStr(rowText, w) > 0; });
}

bool holdsAny(const QString& rowText, const QStringList& words)
{
    return std::any_of(words.begin(), words.end(), [&](const QString& w) { return Text::InStr(rowText, w) > 0; });
}

} // namespace

QList<int> FilterRows(const StringTable& table, const QStringList& words, bool allWords, const RowTextIndex* index,
    const VersionRange& range)
{
    const int rows = table.RowCount();
    QStringList plain;
    QStringList excluded;
    for (const QString& word : words) {
        if (IsExcludedWord(word)) {
            // The rest of the word, clean: '-" x"' excludes 'x'.
            const QString rest = Text::Trim(word.mid(1));
            if (!rest.isEmpty())
                excluded.append(rest);
        } else {
            plain.append(word);
        }
    }
    const std::vector<char> within = range.IsUnbounded() ? std::vector<char>() : range.RowsWithin(table, VersionColumn);
    const auto inRange = [&within](int row) { return within.empty() || within[size_t(row)] != 0; };

    QList<int> passing;
    if (plain.isEmpty() && excluded.isEmpty()) {
        passing.reserve(rows);
        for (int i = 0; i < rows; ++i) {
            if (inRange(i))
                passing.append(i);
        }
        return passing;
    }
    if (index && index->rowCount() == rows) {
        if (plain.isEmpty()) {
            passing.reserve(rows);
            for (int i = 0; i < rows; ++i)
                passing.append(i);
        } else {
            passing = index->matchingRows(plain, allWords);
        }
        if (!excluded.isEmpty()) {
            const QList<int> holdingExcluded = index->matchingRows(excluded, false);
            std::vector<char> out(size_t(rows), 0);
            for (int r : holdingExcluded)
                out[size_t(r)] = 1;
            passing.removeIf([&out](int r) { return out[size_t(r)] != 0; });
        }
        if (!range.IsUnbounded())
            passing.removeIf([&inRange](int r) { return !inRange(r); });
        return passing;
    }

    QString rowText;
    for (int i = 0; i < rows; ++i) {
        if (!inRange(i))
            continue;
        table.GetRow(rowText, i);
        const bool passes = (plain.isEmpty() || (allWords ? holdsAll(rowText, plain) : holdsAny(rowText, plain)))
            && !holdsAny(rowText, excluded);
        if (passes)
            passing.append(i);
        YieldToEventLoop();
    }
    return passing;
}

void Load(StringTableList& list, const std::shared_ptr<const StringTable>& table, QStringList& words, bool allWords,
    const RowTextIndex* index, const VersionRange& range)
{
    CleanWords(words);
    LoadRows(list, table, FilterRows(*table, words, allWords, index, range));
}

void LoadRows(StringTableList& list, const std::shared_ptr<const StringTable>& table, const QList<int>& tableRows)
{
    list.DeleteAllRows();
    list.SetColumnCount(table->ColCount());
    if (table->HasHeader()) {
        const int columns = table->ColCount();
        for (int c = 0; c < columns; ++c)
            list.SetHeading(c, table->Header(c));
    }
    list.AddTableRows(table, tableRows);
}

// Of each group of rows with one key, the row that stays is the first of the earliest version. The
// rows are split between the cores twice: first in ranges, whose keys are hashed (unless the table
// did it as it read them) and versions put in release order; then by their keys' hashes, so that
// all the rows of one key fall to one core, which walks them in table order and decides which
// stays. Removing the others in one pass afterwards gives the same table as removing each
// duplicate the moment it is found.
void DedupeOnColumn(StringTable& table, int keyColumn, int versionColumn)
{
    using ReleaseNoteHelpers::ReleaseOrder;
    const int rows = table.RowCount();
    if (rows <= 1)
        return;
    const int parts = ParallelParts::PartsFor(rows, 64 * 1024);

    // Per row: its key, its key's hash and its version's place in release order. Cells are read in
    // place when the table keeps its rows as UTF-8, else converted; converted ones are kept, since
    // the keys refer to them. Versions repeat a great deal, most often from one row to the next:
    // each distinct one is put in order once per range.
    std::vector<QByteArrayView> keys(static_cast<size_t>(rows));
    std::vector<quint64> hashes(static_cast<size_t>(rows));
    std::vector<const ReleaseOrder*> orderOfRow(static_cast<size_t>(rows));
    std::vector<std::vector<QByteArray>> converted(static_cast<size_t>(parts));
    std::vector<std::vector<ReleaseOrder>> orders(static_cast<size_t>(parts));
    ParallelParts::Run(parts, [&](int part) {
        std::vector<QByteArray>& convertedHere = converted[size_t(part)];
        std::vector<QByteArrayView> cells;
        const auto column = [&](int col, int first, int count) -> const std::vector<QByteArrayView>& {
            cells.clear();
            if (!table.ColumnUtf8(cells, col, first, count)) {
                for (int i = first; i < first + count; ++i) {
                    convertedHere.push_back(Item(table, i, col).toUtf8());
                    cells.push_back(convertedHere.back());
                }
            }
            return cells;
        };
        std::vector<ReleaseOrder>& ordersHere = orders[size_t(part)];
        std::vector<int> orderIndexOfRow;
        QHash<QByteArrayView, int> orderIndex;
        QByteArrayView lastVersion;
        int lastIndex = -1;
        QByteArray scratch;
        std::vector<quint64> hashesHere;
        const int begin = int(ParallelParts::Begin(rows, parts, part));
        const int end = int(ParallelParts::Begin(rows, parts, part + 1));
        constexpr int batch = 1024;
        for (int first = begin; first < end; first += batch) {
            const int count = std::min(batch, end - first);
            for (const QByteArrayView version : column(versionColumn, first, count)) {
                if (lastIndex < 0 || version != lastVersion) {
                    auto it = orderIndex.constFind(version);
                    if (it == orderIndex.cend()) {
                        it = orderIndex.insert(version, int(ordersHere.size()));
                        ordersHere.push_back(ReleaseNoteHelpers::ReleaseOrderOf(Text::FromUtf8(version)));
                    }
                    lastVersion = version;
                    lastIndex = *it;
                }
                orderIndexOfRow.push_back(lastIndex);
            }
            int row = first;
            const std::vector<QByteArrayView>& keysHere = column(keyColumn, first, count);
            std::copy(keysHere.begin(), keysHere.end(), keys.begin() + first);
            // The table may have hashed its keys as they came in.
            hashesHere.clear();
            if (table.ColumnKeyHashes(hashesHere, keyColumn, first, count)) {
                std::copy(hashesHere.begin(), hashesHere.end(), hashes.begin() + first);
            } else {
                for (const QByteArrayView key : keysHere)
                    hashes[size_t(row++)] = FoldedKeyTable::HashOf(key, scratch);
            }
            YieldToEventLoop();
        }
        // The orders are all known now and stay where they are.
        for (int row = begin; row < end; ++row)
            orderOfRow[size_t(row)] = &ordersHere[size_t(orderIndexOfRow[size_t(row - begin)])];
    });

    // Per key, the row that stays so far: a later row replaces it only when its version is
    // strictly earlier. Each part takes the keys whose hash falls to it.
    std::vector<char> keep(size_t(rows), 0);
    ParallelParts::Run(parts, [&](int part) {
        std::vector<int> mine;
        mine.reserve(size_t(rows / parts + rows / 16));
        for (int row = 0; row < rows; ++row) {
            if (int((hashes[size_t(row)] >> 40) % quint64(parts)) == part)
                mine.push_back(row);
        }
        FoldedKeyTable distinct {mine.size()};
        std::vector<int> numbers;
        numbers.reserve(mine.size());
        distinct.insertRows(keys, hashes, mine, numbers);
        std::vector<int> keepers;
        for (size_t i = 0; i < mine.size(); ++i) {
            const int row = mine[i];
            const int number = numbers[i];
            if (size_t(number) == keepers.size()) {
                keepers.push_back(row);
                keep[size_t(row)] = 1;
            } else if (int& keeper = keepers[size_t(number)]; *orderOfRow[size_t(row)] < *orderOfRow[size_t(keeper)]) {
                keep[size_t(keeper)] = 0;
                keep[size_t(row)] = 1;
                keeper = row;
            }
        }
    });
    keys = {};
    hashes = {};
    converted = {};

    QList<int> removed;
    for (int i = 0; i < rows; ++i) {
        if (!keep[size_t(i)])
            removed.append(i);
    }
    if (!removed.isEmpty())
        table.RemoveRows(removed);
}

} // namespace StringTableHelpers
