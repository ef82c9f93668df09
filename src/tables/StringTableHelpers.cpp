// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "StringTableHelpers.h"

#include "EventLoopYield.h"
#include "FoldedKeyTable.h"
#include "ReleaseNoteHelpers.h"
#include "RowTextIndex.h"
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

QList<int> FilterRows(const StringTable& table, const QStringList& words, bool allWords, const RowTextIndex* index)
{
    const int rows = table.RowCount();
    QList<int> passing;
    if (words.isEmpty()) {
        passing.reserve(rows);
        for (int i = 0; i < rows; ++i)
            passing.append(i);
        return passing;
    }
    if (index && index->rowCount() == rows)
        return index->matchingRows(words, allWords);

    QString rowText;
    for (int i = 0; i < rows; ++i) {
        table.GetRow(rowText, i);
        bool passes = allWords;
        for (const QString& word : words) {
            const bool found = Text::InStr(rowText, word) > 0;
            if (allWords && !found) {
                passes = false;
                break;
            }
            if (!allWords && found) {
                passes = true;
                break;
            }
        }
        if (passes)
            passing.append(i);
        YieldToEventLoop();
    }
    return passing;
}

void Load(StringTableList& list, const std::shared_ptr<const StringTable>& table, QStringList& words, bool allWords,
    const RowTextIndex* index)
{
    list.DeleteAllRows();
    list.SetColumnCount(table->ColCount());
    if (table->HasHeader()) {
        const int columns = table->ColCount();
        for (int c = 0; c < columns; ++c)
            list.SetHeading(c, table->Header(c));
    }
    CleanWords(words);
    list.AddTableRows(table, FilterRows(*table, words, allWords, index));
}

// Walks the rows once, keeping per key the row that stays so far: a later row replaces it only
// when its version is strictly earlier. Removing the others in one pass afterwards gives the same
// table as removing each duplicate the moment it is found.
void DedupeOnColumn(StringTable& table, int keyColumn, int versionColumn)
{
    using ReleaseNoteHelpers::ReleaseOrder;
    const int rows = table.RowCount();

    // The table is read in batches of rows, each small enough to stay in the processor's cache
    // while its versions are put in order and its keys are numbered: the rows come from memory once.
    // Cells are read in place when the table keeps its rows as UTF-8, else converted; converted keys
    // and versions are kept, since the key table and the version index refer to them.
    std::vector<QByteArray> converted;
    std::vector<QByteArrayView> cells;
    const auto column = [&](int col, int first, int count) -> const std::vector<QByteArrayView>& {
        cells.clear();
        if (!table.ColumnUtf8(cells, col, first, count)) {
            for (int i = first; i < first + count; ++i) {
                converted.push_back(Item(table, i, col).toUtf8());
                cells.push_back(converted.back());
            }
        }
        return cells;
    };

    // Versions repeat a great deal, most often from one row to the next: each distinct one is put in
    // release order once. Keys are numbered in the order they are first met.
    std::vector<ReleaseOrder> orders;
    std::vector<int> orderOfRow;
    orderOfRow.reserve(size_t(rows));
    QHash<QByteArrayView, int> orderIndex;
    QByteArrayView lastVersion;
    int lastIndex = -1;
    FoldedKeyTable distinct {size_t(rows)};
    std::vector<int> numbers;
    numbers.reserve(size_t(rows));
    constexpr int batch = 1024;
    for (int first = 0; first < rows; first += batch) {
        const int count = std::min(batch, rows - first);
        for (const QByteArrayView version : column(versionColumn, first, count)) {
            if (lastIndex < 0 || version != lastVersion) {
                auto it = orderIndex.constFind(version);
                if (it == orderIndex.cend()) {
                    it = orderIndex.insert(version, int(orders.size()));
                    orders.push_back(ReleaseNoteHelpers::ReleaseOrderOf(Text::FromUtf8(version)));
                }
                lastVersion = version;
                lastIndex = *it;
            }
            orderOfRow.push_back(lastIndex);
        }
        distinct.insertAll(column(keyColumn, first, count), numbers);
    }
    converted = {};
    const auto earlier = [&](int row, int than) {
        return orders[size_t(orderOfRow[size_t(row)])] < orders[size_t(orderOfRow[size_t(than)])];
    };

    // Per key, the row that stays so far.
    std::vector<int> keepers;
    std::vector<char> keep(size_t(rows), 0);
    for (int i = 0; i < rows; ++i) {
        const int number = numbers[size_t(i)];
        if (size_t(number) == keepers.size()) {
            keepers.push_back(i);
            keep[size_t(i)] = 1;
        } else if (int& keeper = keepers[size_t(number)]; earlier(i, keeper)) {
            keep[size_t(keeper)] = 0;
            keep[size_t(i)] = 1;
            keeper = i;
        }
    }
    QList<int> removed;
    for (int i = 0; i < rows; ++i) {
        if (!keep[size_t(i)])
            removed.append(i);
    }
    if (!removed.isEmpty())
        table.RemoveRows(removed);
}

} // namespace StringTableHelpers
