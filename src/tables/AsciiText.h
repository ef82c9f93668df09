// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QLatin1StringView>
#include <QStringView>

// The ASCII letters and digits of any text, and its ASCII words compared without regard to letter
// case: what markup and addresses are made of, looked at without the cost of Unicode case folding.
namespace AsciiText {

inline bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

inline bool IsLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

inline bool IsAlnum(QChar c)
{
    return IsDigit(c) || IsLetter(c);
}

inline char16_t Lower(QChar c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c.unicode() + (u'a' - u'A')) : c.unicode();
}

// Whether text begins with prefix, which is written in lower case, letters compared without
// regard to their case ('HTTPS://x' begins with "https://").
inline bool StartsWithCaseless(QStringView text, QLatin1StringView prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (Lower(text[i]) != prefix[i].unicode())
            return false;
    }
    return true;
}

} // namespace AsciiText
