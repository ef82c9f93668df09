// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "RowTextIndex.h"

#include "EventLoopYield.h"
#include "MemoryAdvice.h"
#include "ParallelParts.h"
#include "StringTable.h"
#include "Text.h"

#include <QStringView>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

const char* findBytes(const char* from, const char* end, const QByteArray& word)
{
    return static_cast<const char*>(memmem(from, size_t(end - from), word.constData(), size_t(word.size())));
}

bool isAscii(QByteArrayView bytes)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    unsigned char high = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        high |= in[i];
    return !(high & 0x80);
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

// lowerAscii that also says whether the bytes were ASCII, in the same pass.
bool lowerAsciiInto(char* out, QByteArrayView bytes)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    auto* to = reinterpret_cast<unsigned char*>(out);
    unsigned char high = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char c = in[i];
        high |= c;
        to[i] = c + (unsigned(c - 'A') < 26u ? 32 : 0);
    }
    return !(high & 0x80);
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
    if (!isAscii(utf8)) {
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
RowTextIndex::RowTextIndex(const StringTable& table)
{
    const int rows = table.RowCount();
    const int parts = ParallelParts::PartsFor(rows, 16 * 1024);

    const auto rowText = [&table](int row, QByteArrayView& bytes, QByteArray& scratch, QString& text) {
        if (table.RowUtf8(bytes, row)) {
            if (!isAscii(bytes)) {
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
                YieldToEventLoop();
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
                if (table.RowUtf8(bytes, r) && isAscii(bytes)) {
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
                YieldToEventLoop();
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

void RowTextIndex::foldRows(const StringTable& table, int first, int end)
{
    mOffsets.assign(1, 0);
    qsizetype used = 0;
    // Room for at least size more bytes after the used ones, kept from piece to piece.
    const auto makeRoom = [&](qsizetype size) {
        if (used + size > mText.size())
            mText.resize(std::max(used + size, 2 * mText.size()));
    };
    QByteArrayView bytes;
    QString text;
    for (int r = first; r < end; ++r) {
        if (table.RowUtf8(bytes, r)) {
            // Lowered as ASCII and looked at in the same pass; a row that isn't ASCII after all is
            // folded the long way over it.
            makeRoom(bytes.size());
            if (!lowerAsciiInto(mText.data() + used, bytes)) {
                mText.truncate(used);
                appendFolded(mText, bytes);
                used = mText.size();
            } else {
                used += bytes.size();
            }
        } else {
            mText.truncate(used);
            table.GetRow(text, r);
            mText += folded(text);
            used = mText.size();
        }
        makeRoom(1);
        mText.data()[used++] = '\0';
        mOffsets.push_back(used);
    }
    mText.truncate(used);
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
