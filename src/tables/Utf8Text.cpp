// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "Utf8Text.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace Utf8Text {

namespace {

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

bool isLetter(char c)
{
    return lower(c) >= 'a' && lower(c) <= 'z';
}

} // namespace

QByteArrayView WithoutMark(QByteArrayView bytes)
{
    // Only one leading mark is dropped; a second mark right after it is kept.
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

bool ReadsAsBytes(QByteArrayView bytes)
{
    // ASCII bytes are checked first; they are valid UTF-8 and hold neither of the rejected
    // multi-byte sequences.
    return IsAscii(bytes) || (bytes.isValidUtf8() && !bytes.contains("\xC5\xBF") && !bytes.contains("\xE2\x84\xAA"));
}

// A plain loop the compiler turns into vector code.
bool IsAscii(QByteArrayView bytes)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    // The OR of all bytes has its high bit set exactly when some byte is 0x80 or above; empty
    // bytes count as ASCII.
    unsigned char high = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        high |= in[i];
    return !(high & 0x80);
}

QString ToText(QByteArrayView utf8)
{
    // Stateless makes each call start fresh, and ConvertInitialBom keeps a leading mark as a
    // character instead of dropping it.
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(utf8);
}

bool EqualsIgnoringAsciiCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

qsizetype IndexOfIgnoringAsciiCase(QByteArrayView text, QByteArrayView find, qsizetype from)
{
    // An empty needle or a negative from finds nothing, and a from past the last fitting start
    // leaves the loop unrun.
    if (find.isEmpty() || from < 0)
        return -1;
    // The last start where find still fits: for 10 bytes of text and a 3-byte needle it is 7. A
    // needle longer than the text makes it negative.
    const qsizetype last = text.size() - find.size();
    const char first = find[0];
    const bool firstIsLetter = isLetter(first);
    for (qsizetype i = from; i <= last; ++i) {
        if (!firstIsLetter) {
            // A needle that starts with a mark starts only where that very byte stands.
            const void* hit = memchr(text.data() + i, first, size_t(last + 1 - i));
            if (!hit)
                return -1;
            // On a failed compare, the loop's ++i moves past this hit before the next memchr.
            i = static_cast<const char*>(hit) - text.data();
        } else if (lower(text[i]) != lower(first)) {
            continue;
        }
        if (EqualsIgnoringAsciiCase(text.sliced(i, find.size()), find))
            return i;
    }
    return -1;
}

} // namespace Utf8Text
