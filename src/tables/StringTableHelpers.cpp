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
#include <functional>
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

// A quick hash of a key, eight bytes at a time: keys are confirmed by comparison anyway, so it
// only has to spread them well.
quint64 hashOf(QByteArrayView key)
{
    const auto* p = reinterpret_cast<const unsigned char*>(key.data());
    qsizetype n = key.size();
    quint64 h = 0x9E3779B97F4A7C15ull ^ quint64(n);
    while (n >= 8) {
        quint64 word;
        memcpy(&word, p, 8);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
        p += 8;
        n -= 8;
    }
    quint64 tail = 0;
    memcpy(&tail, p, size_t(n));
    h = (h ^ tail) * 0x94D049BB133111EBull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

// The distinct keys met so far, each with the row that stays for it, found through an
// open-addressing table of small slots (a hash tag and the key's number). The keys themselves are
// not copied: a tag that matches is confirmed by folding the first row of that key again, which
// costs little next to keeping a second copy of every note in memory.
class KeyTable
{
public:
    KeyTable(int rows, std::function<void(int row, QByteArray& folded)> keyOfRow)
        : mKeyOfRow(std::move(keyOfRow))
    {
        size_t capacity = 16;
        while (capacity < size_t(rows) * 2)
            capacity *= 2;
        mSlots.assign(capacity, Slot {});
        mMask = capacity - 1;
        mKeepers.reserve(size_t(rows) / 2);
    }

    struct Keeper
    {
        int firstRow = -1; // the key's first row: what the key is compared by
        int row = -1; // the row that stays so far
        int order = -1; // index of that row's release order, -1 until needed
    };

    // The keeper of the key, or null when the key is new; then insert() records it.
    Keeper* find(QByteArrayView key)
    {
        const size_t hash = hashOf(key);
        const quint32 tag = quint32(hash >> 32) | 1u;
        for (size_t i = hash & mMask;; i = (i + 1) & mMask) {
            const Slot slot = mSlots[i];
            if (slot.tag == 0) {
                mFree = i;
                mFreeTag = tag;
                return nullptr;
            }
            if (slot.tag == tag) {
                Keeper& keeper = mKeepers[size_t(slot.key)];
                mKeyOfRow(keeper.firstRow, mCompare);
                if (mCompare == key)
                    return &keeper;
            }
        }
    }

    // Records the key that find() just missed, first met in row.
    void insert(int row)
    {
        mSlots[mFree] = Slot {mFreeTag, quint32(mKeepers.size())};
        mKeepers.push_back(Keeper {row, row, -1});
    }

private:
    struct Slot
    {
        quint32 tag = 0; // 0: empty
        quint32 key = 0;
    };

    std::function<void(int row, QByteArray& folded)> mKeyOfRow;
    std::vector<Slot> mSlots;
    size_t mMask = 0;
    size_t mFree = 0;
    quint32 mFreeTag = 0;
    std::vector<Keeper> mKeepers;
    QByteArray mCompare;
};

} // namespace

// Walks the rows once, keeping per key the row that stays so far: a later row replaces it only
// when its version is strictly earlier. Removing the others in one pass afterwards gives the same
// table as removing each duplicate the moment it is found.
void DedupeOnColumn(StringTable& table, int keyColumn, int versionColumn)
{
    using ReleaseNoteHelpers::ReleaseOrder;
    const int rows = table.RowCount();
    QString keyText;
    QByteArrayView keyView;
    // The key of a row as the text layer compares it: letters folded.
    const auto foldedKey = [&](int row, QByteArray& out) {
        out.resize(0);
        if (table.CellUtf8(keyView, row, keyColumn)) {
            RowTextIndex::appendFolded(out, keyView);
        } else {
            table.GetItem(keyText, row, keyColumn);
            out = RowTextIndex::folded(keyText);
        }
    };
    KeyTable keepers(rows, foldedKey);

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
    QByteArray folded;
    for (int i = 0; i < rows; ++i) {
        foldedKey(i, folded);
        KeyTable::Keeper* keeper = keepers.find(folded);
        if (!keeper) {
            keepers.insert(i);
            keep[size_t(i)] = 1;
        } else {
            if (keeper->order < 0)
                keeper->order = orderOf(keeper->row);
            const int order = orderOf(i);
            if (orders[size_t(keeper->order)] > orders[size_t(order)]) {
                keep[size_t(keeper->row)] = 0;
                keep[size_t(i)] = 1;
                keeper->row = i;
                keeper->order = order;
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
