// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "FoldedKeyTable.h"

#include "MemoryAdvice.h"
#include "RowTextIndex.h"
#include "Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

namespace {

constexpr quint64 ones = 0x0101010101010101ull;
constexpr quint64 highBits = 0x8080808080808080ull;

quint64 load(const char* p, size_t n)
{
    quint64 word = 0;
    if (n > 0) // an empty view may have no data at all
        memcpy(&word, p, n);
    return word;
}

// Lower-cases the capitals among eight ASCII bytes at once. A byte from 'A' on gets its high bit
// set by the first sum, a byte past 'Z' by the second; no sum carries into the next byte while
// every byte is below 0x80. The difference, moved down two bits, is the 0x20 a capital needs.
quint64 lowered(quint64 word)
{
    const quint64 fromA = word + ones * (0x80 - 'A');
    const quint64 pastZ = word + ones * (0x80 - 'Z' - 1);
    return word | ((fromA & ~pastZ & highBits) >> 2);
}

quint64 mix(quint64 hash, quint64 word)
{
    hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
    return hash ^ (hash >> 31);
}

// The hash of folded text, sixteen bytes at a time into two sums that don't wait for each other's
// multiplications. With Lower the bytes are ASCII still to be lowered, which gives the hash of
// their folded text; false then when a byte is not ASCII.
template<bool Lower> bool hashOf(QByteArrayView bytes, quint64& hash)
{
    const char* p = bytes.data();
    size_t n = size_t(bytes.size());
    quint64 a = 0x9E3779B97F4A7C15ull ^ n;
    quint64 b = 0xC2B2AE3D27D4EB4Full;
    for (; n >= 16; p += 16, n -= 16) {
        quint64 x = load(p, 8);
        quint64 y = load(p + 8, 8);
        if constexpr (Lower) {
            if ((x | y) & highBits)
                return false;
            x = lowered(x);
            y = lowered(y);
        }
        a = mix(a, x);
        b = mix(b, y);
    }
    if (n >= 8) {
        quint64 x = load(p, 8);
        if constexpr (Lower) {
            if (x & highBits)
                return false;
            x = lowered(x);
        }
        a = mix(a, x);
        p += 8;
        n -= 8;
    }
    quint64 word = load(p, n);
    if constexpr (Lower) {
        if (word & highBits)
            return false;
        word = lowered(word);
    }
    const quint64 h = mix(mix(a, word), b) * 0x94D049BB133111EBull;
    hash = h ^ (h >> 32);
    return true;
}

quint64 hashOfKey(QByteArrayView key, QByteArray& scratch)
{
    quint64 hash = 0;
    if (!hashOf<true>(key, hash)) {
        scratch.resize(0);
        RowTextIndex::appendFolded(scratch, key);
        hashOf<false>(scratch, hash);
    }
    return hash;
}

enum class Comparison { Same, Different, NotAscii };

// Compares two texts of one length, lowering ASCII capitals, until a byte is not ASCII. Texts
// that differ in an all-ASCII stretch before that fold differently: each byte there is a code point
// of its own and folds to itself or its lower case.
Comparison compareLowered(QByteArrayView a, QByteArrayView b)
{
    const char* p = a.data();
    const char* q = b.data();
    size_t n = size_t(a.size());
    for (; n >= 8; p += 8, q += 8, n -= 8) {
        const quint64 x = load(p, 8);
        const quint64 y = load(q, 8);
        if ((x | y) & highBits)
            return Comparison::NotAscii;
        if (lowered(x) != lowered(y))
            return Comparison::Different;
    }
    const quint64 x = load(p, n);
    const quint64 y = load(q, n);
    if ((x | y) & highBits)
        return Comparison::NotAscii;
    return lowered(x) == lowered(y) ? Comparison::Same : Comparison::Different;
}

} // namespace

FoldedKeyTable::FoldedKeyTable(size_t expectedKeys)
{
    size_t capacity = 16;
    while (capacity < expectedKeys * 2)
        capacity *= 2;
    mSlots = emptySlots(capacity);
    mSlotCount = capacity;
    mMask = capacity - 1;
    mKeys.reserve(expectedKeys);
}

FoldedKeyTable::Slots FoldedKeyTable::emptySlots(size_t count)
{
    static_assert(std::is_trivially_copyable_v<Slot>);
    auto* slots = static_cast<Slot*>(std::calloc(count, sizeof(Slot)));
    if (!slots)
        throw std::bad_alloc();
    AdviseHugePages(slots, qsizetype(count * sizeof(Slot)));
    return Slots(slots);
}

bool FoldedKeyTable::sameFolded(QByteArrayView a, QByteArrayView b)
{
    if (a.size() == b.size()) {
        if (a.isEmpty() || memcmp(a.data(), b.data(), size_t(a.size())) == 0)
            return true;
        const Comparison result = compareLowered(a, b);
        if (result != Comparison::NotAscii)
            return result == Comparison::Same;
    } else if (Utf8Text::IsAscii(a) && Utf8Text::IsAscii(b)) {
        return false;
    }
    // A letter outside ASCII may fold to a different length, even to ASCII: fold both.
    QByteArray foldedA;
    QByteArray foldedB;
    RowTextIndex::appendFolded(foldedA, a);
    RowTextIndex::appendFolded(foldedB, b);
    return foldedA == foldedB;
}

quint64 FoldedKeyTable::HashOf(QByteArrayView key, QByteArray& scratch)
{
    return hashOfKey(key, scratch);
}

quint64 FoldedKeyTable::hash(QByteArrayView key)
{
    return hashOfKey(key, mFolded);
}

int FoldedKeyTable::insert(QByteArrayView key, bool& added)
{
    return insert(key, hash(key), added);
}

int FoldedKeyTable::insert(QByteArrayView key, quint64 hash, bool& added)
{
    if ((mKeys.size() + 1) * 2 > mSlotCount)
        grow();
    const quint32 tag = quint32(hash >> 32) | 1u;
    for (size_t i = hash & mMask;; i = (i + 1) & mMask) {
        Slot& slot = mSlots[i];
        if (slot.tag == 0) {
            slot = Slot {tag, quint32(mKeys.size())};
            mKeys.push_back(key);
            added = true;
            return int(slot.key);
        }
        if (slot.tag == tag && sameFolded(mKeys[slot.key], key)) {
            added = false;
            return int(slot.key);
        }
    }
}

void FoldedKeyTable::fetchSlot(quint64 hash) const
{
    __builtin_prefetch(&mSlots[hash & mMask]);
}

void FoldedKeyTable::fetchKeyOf(quint64 hash) const
{
    const Slot& slot = mSlots[hash & mMask];
    if (slot.tag != 0 && slot.key < mKeys.size())
        __builtin_prefetch(&mKeys[slot.key]);
}

namespace {
// A note takes a few cache lines; the address is only a hint, so it may run past the key.
void fetchBytes(const char* data)
{
    const auto bytes = reinterpret_cast<quintptr>(data);
    for (quintptr line = 0; line < 4; ++line)
        __builtin_prefetch(reinterpret_cast<const void*>(bytes + 64 * line));
}
} // namespace

void FoldedKeyTable::fetchBytesOf(quint64 hash) const
{
    const Slot& slot = mSlots[hash & mMask];
    if (slot.tag != 0 && slot.key < mKeys.size())
        fetchBytes(mKeys[slot.key].data());
}

// Keys are hashed far ahead of the one being inserted, and what their insertion will look at is
// fetched step by step as they come nearer.
namespace {
constexpr size_t far = 32;
constexpr size_t near = 20;
constexpr size_t nearer = 10;
} // namespace

void FoldedKeyTable::insertAll(const std::vector<QByteArrayView>& keys, std::vector<int>& numbers)
{
    const size_t count = keys.size();
    const size_t before = numbers.size();
    numbers.resize(before + count);
    quint64 hashes[far];
    for (size_t i = 0; i < std::min(far, count); ++i) {
        hashes[i] = hash(keys[i]);
        fetchSlot(hashes[i]);
    }
    for (size_t i = 0; i < count; ++i) {
        const quint64 hashOfThis = hashes[i % far];
        if (i + near < count)
            fetchKeyOf(hashes[(i + near) % far]);
        if (i + nearer < count)
            fetchBytesOf(hashes[(i + nearer) % far]);
        if (i + far < count) {
            quint64& next = hashes[i % far];
            next = hash(keys[i + far]);
            fetchSlot(next);
        }
        bool added = false;
        numbers[before + i] = insert(keys[i], hashOfThis, added);
    }
}

// As insertAll, with the hashes at hand.
void FoldedKeyTable::insertRows(const std::vector<QByteArrayView>& keys, const std::vector<quint64>& hashes,
    const std::vector<int>& rows, std::vector<int>& numbers)
{
    const size_t count = rows.size();
    const size_t before = numbers.size();
    numbers.resize(before + count);
    for (size_t i = 0; i < std::min(far, count); ++i)
        fetchSlot(hashes[size_t(rows[i])]);
    for (size_t i = 0; i < count; ++i) {
        if (i + far < count)
            fetchSlot(hashes[size_t(rows[i + far])]);
        if (i + near < count)
            fetchKeyOf(hashes[size_t(rows[i + near])]);
        if (i + nearer < count) {
            // A key met before is compared with the one it repeats, byte for byte.
            const size_t row = size_t(rows[i + nearer]);
            fetchBytesOf(hashes[row]);
            fetchBytes(keys[row].data());
        }
        const size_t row = size_t(rows[i]);
        bool added = false;
        numbers[before + i] = insert(keys[row], hashes[row], added);
    }
}

void FoldedKeyTable::grow()
{
    Slots slots = emptySlots(mSlotCount * 2);
    mSlotCount *= 2;
    mMask = mSlotCount - 1;
    for (size_t k = 0; k < mKeys.size(); ++k) {
        const quint64 hash = this->hash(mKeys[k]);
        size_t i = hash & mMask;
        while (slots[i].tag != 0)
            i = (i + 1) & mMask;
        slots[i] = Slot {quint32(hash >> 32) | 1u, quint32(k)};
    }
    mSlots = std::move(slots);
}
