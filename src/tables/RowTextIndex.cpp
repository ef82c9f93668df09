// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "RowTextIndex.h"

#include "MemoryAdvice.h"
#include "ParallelParts.h"
#include "StringTable.h"
#include "Text.h"
#include "Utf8Text.h"

#include <QStringView>

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const char* findBytes(const char* from, const char* end, const QByteArray& word)
{
    return static_cast<const char*>(memmem(from, size_t(end - from), word.constData(), size_t(word.size())));
}

// Lowers the capitals of ASCII text into out; a loop the compiler turns into vector code.
void lowerAscii(char* out, QByteArrayView ascii)
{
    const auto* in = reinterpret_cast<const unsigned char*>(ascii.data());
    auto* to = reinterpret_cast<unsigned char*>(out);
    for (qsizetype i = 0; i < ascii.size(); ++i) {
        const unsigned char c = in[i];
        to[i] = c + (unsigned(c - 'A') < 26u ? 32 : 0);
    }
}

} // namespace

// Letters fold one code point at a time, the way case-insensitive comparison treats them.
QByteArray RowTextIndex::folded(const QString& text)
{
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = p[i].unicode() < 0x80;
    if (ascii) {
        QByteArray bytes(n, Qt::Uninitialized);
        char* out = bytes.data();
        for (qsizetype i = 0; i < n; ++i) {
            const char c = char(p[i].unicode());
            out[i] = (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
        }
        return bytes;
    }
    // One code point at a time, straight from UTF-16 to UTF-16 (a U+FEFF at the start stays: a
    // trip through UCS-4 and QString::fromUcs4 would drop it). A fold may leave the Basic
    // Multilingual Plane, so there is room for two units per unit.
    QString result(2 * n, Qt::Uninitialized);
    QChar* out = result.data();
    qsizetype o = 0;
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = p[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && p[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), p[++i].unicode());
        const char32_t f = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(f)) {
            out[o++] = QChar(QChar::highSurrogate(f));
            out[o++] = QChar(QChar::lowSurrogate(f));
        } else {
            out[o++] = QChar(char16_t(f));
        }
    }
    result.truncate(o);
    return result.toUtf8();
}

// Two plain loops the compiler turns into vector code: one to see whether the bytes are ASCII, one
// to lower their capitals.
void RowTextIndex::appendFolded(QByteArray& out, QByteArrayView utf8)
{
    if (!Utf8Text::IsAscii(utf8)) {
        // Not ASCII: fold it the long way.
        out += folded(Text::FromUtf8(utf8));
        return;
    }
    const qsizetype start = out.size();
    out.resize(start + utf8.size());
    lowerAscii(out.data() + start, utf8);
}

// Two passes over the rows, each split between the cores: the first measures each row's folded
// text, so that the buffer is made once at its final size; the second folds the rows into their
// places. Folding leaves ASCII as long as it is, and almost every other letter too, so the first
// pass takes the lengths the table keeps without reading the rows' text. Should a row fold to
// another length after all, the rows are measured again, folded, and the second pass runs again.
RowTextIndex::RowTextIndex(const StringTable& table, const CancelToken& cancel)
{
    const int rows = table.RowCount();
    const int parts = ParallelParts::PartsFor(rows, 16 * 1024);

    const auto rowText = [&table](int row, QByteArrayView& bytes, QByteArray& scratch, QString& text) {
        if (table.RowUtf8(bytes, row)) {
            if (!Utf8Text::IsAscii(bytes)) {
                scratch.resize(0);
                appendFolded(scratch, bytes);
                bytes = scratch;
            }
            return;
        }
        table.GetRow(text, row);
        scratch = folded(text);
        bytes = scratch;
    };

    // Each row's length, NUL included, in the place of the offset that follows it.
    const auto measure = [&](bool folding) {
        mOffsets.assign(size_t(rows) + 1, 0);
        ParallelParts::Run(parts, [&](int part) {
            QByteArrayView bytes;
            QByteArray scratch;
            QString text;
            const int end = int(ParallelParts::Begin(rows, parts, part + 1));
            for (int r = int(ParallelParts::Begin(rows, parts, part)); r < end; ++r) {
                if (folding || !table.RowUtf8(bytes, r))
                    rowText(r, bytes, scratch, text);
                mOffsets[size_t(r) + 1] = bytes.size() + 1;
                if ((r & 0x3FF) == 0)
                    cancel.ThrowIfCancelled();
            }
        });
        for (size_t r = 1; r < mOffsets.size(); ++r)
            mOffsets[r] += mOffsets[r - 1];
    };

    // False when a row's folded text is not as long as measured.
    const auto fill = [&] {
        mText = QByteArray(mOffsets.back(), Qt::Uninitialized);
        AdviseHugePages(mText.data(), mText.size());
        std::atomic<bool> lengthsHold {true};
        ParallelParts::Run(parts, [&](int part) {
            QByteArrayView bytes;
            QByteArray scratch;
            QString text;
            char* const out = mText.data();
            const int end = int(ParallelParts::Begin(rows, parts, part + 1));
            for (int r = int(ParallelParts::Begin(rows, parts, part)); r < end; ++r) {
                char* to = out + mOffsets[size_t(r)];
                if (table.RowUtf8(bytes, r) && Utf8Text::IsAscii(bytes)) {
                    lowerAscii(to, bytes);
                } else {
                    rowText(r, bytes, scratch, text);
                    if (bytes.size() != mOffsets[size_t(r) + 1] - mOffsets[size_t(r)] - 1) {
                        lengthsHold = false;
                        return;
                    }
                    memcpy(to, bytes.data(), size_t(bytes.size()));
                }
                to[bytes.size()] = '\0';
                if ((r & 0x3FF) == 0)
                    cancel.ThrowIfCancelled();
            }
        });
        return lengthsHold.load();
    };

    measure(false);
    if (!fill()) {
        measure(true);
        fill();
    }
}

namespace {

unsigned char caseBit(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? 0x20 : 0;
}

// Where in the ASCII text the word's first and last bytes may stand, sixteen places at a time from
// i on: a letter in either case (only a letter and its capital agree once the lower-case bit is
// set). Calls found(at) for each place until it says yes; returns true then, or false with i where
// the sixteen-at-a-time search stopped. highBits is not 0 when a byte before i has its high bit set.
template<class Found>
bool searchBlocks(const unsigned char* text, qsizetype n, const unsigned char* word, qsizetype m, qsizetype& i,
    unsigned& highBits, const Found& found)
{
#if defined(__SSE2__)
    const __m128i firstBit = _mm_set1_epi8(char(caseBit(word[0])));
    const __m128i first = _mm_set1_epi8(char(word[0]));
    const __m128i lastBit = _mm_set1_epi8(char(caseBit(word[m - 1])));
    const __m128i last = _mm_set1_epi8(char(word[m - 1]));
    __m128i high = _mm_setzero_si128();
    for (; i + m - 1 + 16 <= n; i += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + m - 1));
        high = _mm_or_si128(high, starts);
        unsigned both = unsigned(_mm_movemask_epi8(_mm_and_si128(
            _mm_cmpeq_epi8(_mm_or_si128(starts, firstBit), first), _mm_cmpeq_epi8(_mm_or_si128(ends, lastBit), last))));
        for (; both != 0; both &= both - 1) {
            if (found(i + qsizetype(__builtin_ctz(both))))
                return true;
        }
    }
    highBits |= unsigned(_mm_movemask_epi8(high));
#else
    Q_UNUSED(text);
    Q_UNUSED(n);
    Q_UNUSED(word);
    Q_UNUSED(m);
    Q_UNUSED(i);
    Q_UNUSED(highBits);
    Q_UNUSED(found);
#endif
    return false;
}

// Whether the text holds the folded word, taking the text's ASCII capitals for their lower case:
// 1 or 0. With seeAscii, -1 instead for text that isn't ASCII, seen in the same pass.
int holds(QByteArrayView bytes, QByteArrayView foldedWord, bool seeAscii)
{
    const qsizetype n = bytes.size();
    const qsizetype m = foldedWord.size();
    if (m == 0 || m > n)
        return seeAscii && !Utf8Text::IsAscii(bytes) ? -1 : int(m == 0);
    const auto* text = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* word = reinterpret_cast<const unsigned char*>(foldedWord.data());
    const auto sameAt = [&](qsizetype at) {
        for (qsizetype k = 0; k < m; ++k) {
            if ((text[at + k] | caseBit(word[k])) != word[k])
                return false;
        }
        return true;
    };
    qsizetype i = 0;
    unsigned highBits = 0;
    // A word found: whether the text is ASCII is then seen in a pass of its own.
    if (searchBlocks(text, n, word, m, i, highBits, sameAt))
        return seeAscii && !Utf8Text::IsAscii(bytes) ? -1 : 1;
    bool held = false;
    for (qsizetype k = i; k < n && !(held && !seeAscii); ++k) {
        highBits |= text[k] & 0x80;
        held = held || (k + m <= n && sameAt(k));
    }
    if (seeAscii && highBits != 0)
        return -1;
    return held ? 1 : 0;
}

} // namespace

bool RowTextIndex::AsciiHolds(QByteArrayView ascii, QByteArrayView foldedWord)
{
    return holds(ascii, foldedWord, false) == 1;
}

int RowTextIndex::HoldsWhenAscii(QByteArrayView bytes, QByteArrayView foldedWord)
{
    return holds(bytes, foldedWord, true);
}

bool RowTextIndex::rowHolds(int row, const QByteArray& word) const
{
    const char* begin = mText.constData() + mOffsets[size_t(row)];
    const char* end = mText.constData() + mOffsets[size_t(row) + 1] - 1;
    return end - begin >= word.size() && findBytes(begin, end, word) != nullptr;
}

void RowTextIndex::markRowsHolding(const QByteArray& word, std::vector<char>& marks, char mark) const
{
    const char* const base = mText.constData();
    const char* const end = base + mText.size();
    const char* from = base;
    while (from < end) {
        const char* hit = findBytes(from, end, word);
        if (!hit)
            return;
        const auto next = std::upper_bound(mOffsets.begin(), mOffsets.end(), qsizetype(hit - base));
        const size_t row = size_t(next - mOffsets.begin()) - 1;
        const char* rowEnd = base + *next - 1; // the row's NUL
        if (hit + word.size() <= rowEnd)
            marks[row] = mark;
        // A row counts once: go on with the next row.
        from = base + *next;
    }
}

QList<int> RowTextIndex::matchingRows(const QStringList& words, bool allWords) const
{
    const int rows = rowCount();
    QList<int> result;
    if (rows <= 0)
        return result;
    QList<QByteArray> needles;
    for (const QString& word : words)
        needles.append(folded(word));

    std::vector<char> marks(size_t(rows), 0);
    if (!allWords) {
        for (const QByteArray& needle : needles)
            markRowsHolding(needle, marks, 1);
    } else {
        markRowsHolding(needles.first(), marks, 1);
        QList<int> candidates;
        for (int r = 0; r < rows; ++r) {
            if (marks[size_t(r)])
                candidates.append(r);
        }
        for (qsizetype w = 1; w < needles.size() && !candidates.isEmpty(); ++w) {
            const QByteArray& needle = needles.at(w);
            if (candidates.size() > rows / 16) {
                // Many candidates: one scan of everything is cheaper than a search per row.
                std::vector<char> hits(size_t(rows), 0);
                markRowsHolding(needle, hits, 1);
                candidates.removeIf([&hits](int r) { return !hits[size_t(r)]; });
            } else {
                candidates.removeIf([&](int r) { return !rowHolds(r, needle); });
            }
        }
        return candidates;
    }
    for (int r = 0; r < rows; ++r) {
        if (marks[size_t(r)])
            result.append(r);
    }
    return result;
}
