// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "RowTextIndex.h"

#include "EventLoopYield.h"
#include "MemoryAdvice.h"
#include "StringTable.h"
#include "Text.h"

#include <QStringView>

#include <algorithm>
#include <cstring>

namespace {

const char* findBytes(const char* from, const char* end, const QByteArray& word)
{
    return static_cast<const char*>(memmem(from, size_t(end - from), word.constData(), size_t(word.size())));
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
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const qsizetype n = utf8.size();
    unsigned char high = 0;
    for (qsizetype i = 0; i < n; ++i)
        high |= in[i];
    if (high & 0x80) {
        // Not ASCII: fold it the long way.
        out += folded(Text::FromUtf8(utf8));
        return;
    }
    const qsizetype start = out.size();
    out.resize(start + n);
    auto* to = reinterpret_cast<unsigned char*>(out.data() + start);
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = in[i];
        to[i] = c + (unsigned(c - 'A') < 26u ? 32 : 0);
    }
}

RowTextIndex::RowTextIndex(const StringTable& table)
{
    const int rows = table.RowCount();
    mOffsets.reserve(size_t(rows) + 1);
    QString rowText;
    QByteArrayView rowBytes;
    // Room for the whole text at once: growing by doubling would, at the last step, hold the old
    // and the new buffer together, up to three times the index. Folding keeps ASCII's length.
    qsizetype expected = 0;
    for (int r = 0; r < rows; ++r)
        expected += (table.RowUtf8(rowBytes, r) ? rowBytes.size() : 0) + 1;
    mText.reserve(expected);
    AdviseHugePages(mText.data(), mText.capacity());
    for (int r = 0; r < rows; ++r) {
        mOffsets.push_back(mText.size());
        if (table.RowUtf8(rowBytes, r)) {
            appendFolded(mText, rowBytes);
        } else {
            table.GetRow(rowText, r);
            mText += folded(rowText);
        }
        mText += '\0';
        YieldToEventLoop();
    }
    mOffsets.push_back(mText.size());
    mText.squeeze();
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
