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
// buffer and found through an open-addressing table of small slots (a hash tag and the key's
// number), so a million rows cost a million probes into a few megabytes, and no allocation per row.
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
        mKeyEnds.reserve(size_t(rows) / 2);
    }

    struct Keeper
    {
        int row = -1;
        int order = -1; // index of the row's release order, -1 until needed
    };

    // The keeper of the key, or null when the key is new; then insert() records it.
    Keeper* find(QByteArrayView key)
    {
        const size_t hash = qHashBits(key.data(), size_t(key.size()), 0);
        const quint32 tag = quint32(hash >> 32) | 1u;
        for (size_t i = hash & mMask;; i = (i + 1) & mMask) {
            const Slot slot = mSlots[i];
            if (slot.tag == 0) {
                mFree = i;
                mFreeTag = tag;
                return nullptr;
            }
            if (slot.tag == tag && keyOf(slot.key) == key)
                return &mKeepers[size_t(slot.key)];
        }
    }

    // Records the key that find() just missed.
    void insert(QByteArrayView key, int row)
    {
        mSlots[mFree] = Slot {mFreeTag, quint32(mKeepers.size())};
        mKeys.append(key.data(), key.size());
        mKeyEnds.push_back(mKeys.size());
        mKeepers.push_back(Keeper {row, -1});
    }

private:
    struct Slot
    {
        quint32 tag = 0; // 0: empty
        quint32 key = 0;
    };

    QByteArrayView keyOf(quint32 key) const
    {
        const qsizetype begin = key == 0 ? 0 : mKeyEnds[key - 1];
        return QByteArrayView(mKeys).sliced(begin, mKeyEnds[key] - begin);
    }

    std::vector<Slot> mSlots;
    size_t mMask = 0;
    size_t mFree = 0;
    quint32 mFreeTag = 0;
    QByteArray mKeys;
    std::vector<qsizetype> mKeyEnds;
    std::vector<Keeper> mKeepers;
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

    // Versions repeat a great deal: each distinct one is put in order once, and the two versions met
    // last (the rows' own and their keepers') are recognised by their bytes alone.
    std::vector<ReleaseOrder> orders;
    QHash<QString, int> orderIndex;
    struct Recent
    {
        QByteArray version;
        int index = -1;
    };
    Recent recent[2];
    QString versionText;
    QByteArrayView versionBytes;
    auto orderOf = [&](int row) {
        const bool haveBytes = table.CellUtf8(versionBytes, row, versionColumn);
        if (haveBytes) {
            for (Recent& r : recent) {
                if (r.index >= 0 && versionBytes == r.version)
                    return r.index;
            }
        }
        table.GetItem(versionText, row, versionColumn);
        auto it = orderIndex.constFind(versionText);
        if (it == orderIndex.cend()) {
            it = orderIndex.insert(versionText, int(orders.size()));
            orders.push_back(ReleaseNoteHelpers::ReleaseOrderOf(versionText));
        }
        if (haveBytes) {
            recent[1] = std::move(recent[0]);
            recent[0] = Recent {versionBytes.toByteArray(), *it};
        }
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
        KeyTable::Keeper* keeper = keepers.find(folded);
        if (!keeper) {
            keepers.insert(folded, i);
            keep[size_t(i)] = 1;
        } else {
            if (keeper->order < 0)
                keeper->order = orderOf(keeper->row);
            const int order = orderOf(i);
            if (orders[size_t(keeper->order)] > orders[size_t(order)]) {
                keep[size_t(keeper->row)] = 0;
                keep[size_t(i)] = 1;
                *keeper = KeyTable::Keeper {i, order};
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
