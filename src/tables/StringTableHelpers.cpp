// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "StringTableHelpers.h"

#include "EventLoopYield.h"
#include "ReleaseNoteHelpers.h"
#include "RowTextIndex.h"
#include "StringTable.h"
#include "StringTableList.h"
#include "Text.h"

#include <QHash>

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
    const int rows = table.RowCount();
    QHash<QByteArray, int> keeperOf; // keys folded the way the text layer compares them
    keeperOf.reserve(rows);
    std::vector<char> keep(size_t(rows), 0);
    QHash<QPair<QString, QString>, int> comparisons; // versions repeat: compare each pair once
    QString key;
    for (int i = 0; i < rows; ++i) {
        table.GetItem(key, i, keyColumn);
        const QByteArray folded = RowTextIndex::folded(key);
        auto it = keeperOf.find(folded);
        if (it == keeperOf.end()) {
            keeperOf.insert(folded, i);
            keep[size_t(i)] = 1;
        } else {
            const int j = *it;
            const QPair<QString, QString> versions(Item(table, j, versionColumn), Item(table, i, versionColumn));
            auto cached = comparisons.constFind(versions);
            if (cached == comparisons.cend())
                cached = comparisons.insert(
                    versions, ReleaseNoteHelpers::CompareNormalizedReleaseVersions(versions.first, versions.second));
            if (*cached == 1) {
                keep[size_t(j)] = 0;
                keep[size_t(i)] = 1;
                *it = i;
            }
        }
        YieldToEventLoop();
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
