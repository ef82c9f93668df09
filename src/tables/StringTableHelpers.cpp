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

#include <cstring>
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

namespace {

// The distinct keys met so far, each with the row that stays for it. Keys are kept folded in one
// buffer and found through an open-addressing table, so a million rows cost a million probes and
// no allocation per row.
class KeyTable
{
public:
    explicit KeyTable(int rows)
    {
        size_t capacity = 16;
        while (capacity < size_t(rows) * 2)
            capacity *= 2;
        mSlots.assign(capacity, Slot {});
        mMask = capacity - 1;
    }

    // The slot of the key: a filled one when the key was met before, else an empty one that
    // insert() fills.
    struct Slot
    {
        size_t hash = 0;
        qsizetype offset = -1; // of the key in the buffer; -1 for an empty slot
        qsizetype length = 0;
        int keeper = -1;
        int order = -1; // index of the keeper's release order, -1 until needed
    };

    Slot& find(QByteArrayView key)
    {
        const size_t hash = qHashBits(key.data(), size_t(key.size()), 0);
        for (size_t i = hash & mMask;; i = (i + 1) & mMask) {
            Slot& slot = mSlots[i];
            if (slot.offset < 0) {
                slot.hash = hash;
                return slot;
            }
            if (slot.hash == hash && slot.length == key.size()
                && memcmp(mKeys.constData() + slot.offset, key.data(), size_t(key.size())) == 0)
                return slot;
        }
    }

    void insert(Slot& slot, QByteArrayView key, int row)
    {
        slot.offset = mKeys.size();
        slot.length = key.size();
        slot.keeper = row;
        mKeys.append(key.data(), key.size());
    }

private:
    std::vector<Slot> mSlots;
    size_t mMask = 0;
    QByteArray mKeys;
};

} // namespace

// Walks the rows once, keeping per key the row that stays so far: a later row replaces it only
// when its version is strictly earlier. Removing the others in one pass afterwards gives the same
// table as removing each duplicate the moment it is found.
void DedupeOnColumn(StringTable& table, int keyColumn, int versionColumn)
{
    using ReleaseNoteHelpers::ReleaseOrder;
    const int rows = table.RowCount();
    KeyTable keepers(rows);

    // Versions repeat a great deal: each distinct one is put in order once, and a row whose version
    // is the one seen last needs no look-up at all.
    std::vector<ReleaseOrder> orders;
    QHash<QString, int> orderIndex;
    QByteArray lastVersion;
    int lastIndex = -1;
    QString versionText;
    QByteArrayView versionBytes;
    auto orderOf = [&](int row) {
        const bool haveBytes = table.CellUtf8(versionBytes, row, versionColumn);
        if (haveBytes && lastIndex >= 0 && versionBytes == lastVersion)
            return lastIndex;
        table.GetItem(versionText, row, versionColumn);
        auto it = orderIndex.constFind(versionText);
        if (it == orderIndex.cend()) {
            it = orderIndex.insert(versionText, int(orders.size()));
            orders.push_back(ReleaseNoteHelpers::ReleaseOrderOf(versionText));
        }
        lastIndex = haveBytes ? *it : -1;
        if (haveBytes)
            lastVersion = versionBytes.toByteArray();
        return *it;
    };

    std::vector<char> keep(size_t(rows), 0);
    QString key;
    QByteArrayView keyBytes;
    QByteArray folded;
    for (int i = 0; i < rows; ++i) {
        folded.resize(0);
        if (table.CellUtf8(keyBytes, i, keyColumn)) {
            RowTextIndex::appendFolded(folded, keyBytes);
        } else {
            table.GetItem(key, i, keyColumn);
            folded = RowTextIndex::folded(key);
        }
        KeyTable::Slot& slot = keepers.find(folded);
        if (slot.offset < 0) {
            keepers.insert(slot, folded, i);
            keep[size_t(i)] = 1;
        } else {
            if (slot.order < 0)
                slot.order = orderOf(slot.keeper);
            const int order = orderOf(i);
            if (orders[size_t(slot.order)] > orders[size_t(order)]) {
                keep[size_t(slot.keeper)] = 0;
                keep[size_t(i)] = 1;
                slot.keeper = i;
                slot.order = order;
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
