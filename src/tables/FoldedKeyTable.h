// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdlib>
#include <memory>
#include <vector>

// The distinct keys met so far, numbered in the order they were first met. Keys are UTF-8 and
// compare as the text layer compares text: letters folded, one code point at a time. ASCII keys,
// by far the most common, are hashed and compared eight bytes at a time without being copied or
// folded into a buffer. The table keeps views of the keys, not copies: their bytes must outlive it.
class FoldedKeyTable final
{
public:
    explicit FoldedKeyTable(size_t expectedKeys);

    // The number of the key; a key not met before gets the next number and added is set.
    int insert(QByteArrayView key, bool& added);

    // Inserts every key in order and appends each one's number to numbers. Keys are hashed a few
    // ahead, so that the memory each needs is on its way by the time it is inserted.
    void insertAll(const std::vector<QByteArrayView>& keys, std::vector<int>& numbers);

    // Inserts keys[rows[i]], whose hash is hashes[rows[i]], for each i in order, and appends each
    // one's number to numbers; as insertAll for a subset of keys hashed beforehand.
    void insertRows(const std::vector<QByteArrayView>& keys, const std::vector<quint64>& hashes,
        const std::vector<int>& rows, std::vector<int>& numbers);

    size_t size() const { return mKeys.size(); }

    // The hash insert uses for a key, folded into scratch where it isn't ASCII. The same for keys
    // that fold to the same text.
    static quint64 HashOf(QByteArrayView key, QByteArray& scratch);

    // Whether two keys fold to the same text.
    static bool sameFolded(QByteArrayView a, QByteArrayView b);

private:
    // Eight bytes: the table is fresh memory, and a smaller one is quicker to get from the system.
    struct Slot
    {
        quint32 tag = 0; // 0: empty
        quint32 key = 0;
    };

    struct Free
    {
        void operator()(Slot* slots) const { std::free(slots); }
    };
    using Slots = std::unique_ptr<Slot[], Free>;

    // Empty slots, all bytes zero: fresh memory, touched only where a key lands.
    static Slots emptySlots(size_t count);
    quint64 hash(QByteArrayView key);
    int insert(QByteArrayView key, quint64 hash, bool& added);
    // Fetches what inserting a key of that hash will look at, in three steps taken some keys
    // apart, each once the one before has arrived: the slot, the key it holds, that key's bytes.
    void fetchSlot(quint64 hash) const;
    void fetchKeyOf(quint64 hash) const;
    void fetchBytesOf(quint64 hash) const;
    void grow();

    Slots mSlots;
    size_t mSlotCount = 0;
    size_t mMask = 0;
    std::vector<QByteArrayView> mKeys;
    QByteArray mFolded;
};
