// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "DebianVersion.h"

#include <algorithm>

namespace DebianVersion {

namespace {

// Weights of the key. A run of non-digits ends with endOfRun; a version part ends with endOfPart,
// which weighs the same: whatever follows it in a longer text is a '~' (lighter) or a character
// (heavier), never the end of a run, since only the first run may be empty.
constexpr char32_t tilde = 1;
constexpr char32_t endOfRun = 2;
constexpr char32_t endOfPart = 2;
constexpr char32_t letterBase = 0x100;
constexpr char32_t otherBase = 0x20000;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A run of digits as a number: its length without leading zeros, then its digits.
void appendNumber(std::u32string& key, QStringView digits)
{
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == u'0')
        ++first;
    const qsizetype length = digits.size() - first;
    key.push_back(char32_t(length >> 16));
    key.push_back(char32_t(length & 0xFFFF));
    for (qsizetype i = first; i < digits.size(); ++i)
        key.push_back(char32_t(digits[i].unicode()));
}

void appendPart(std::u32string& key, QStringView part)
{
    qsizetype i = 0;
    do {
        while (i < part.size() && !isDigit(part[i])) {
            const QChar c = part[i++];
            if (c == u'~')
                key.push_back(tilde);
            else if (isAsciiLetter(c))
                key.push_back(letterBase + c.unicode());
            else
                key.push_back(otherBase + c.unicode());
        }
        key.push_back(endOfRun);
        const qsizetype start = i;
        while (i < part.size() && isDigit(part[i]))
            ++i;
        appendNumber(key, part.sliced(start, i - start));
    } while (i < part.size());
    key.push_back(endOfPart);
}

struct Parts
{
    QStringView epoch;
    QStringView upstream;
    QStringView revision;
};

// The epoch is the digits before the first ':' (a text without one, or with anything but digits
// before it, has epoch 0); the revision is what follows the last '-' of the rest.
Parts split(QStringView version)
{
    Parts parts;
    const qsizetype colon = version.indexOf(u':');
    if (colon > 0) {
        bool digits = true;
        for (const QChar c : version.first(colon))
            digits = digits && isDigit(c);
        if (digits) {
            parts.epoch = version.first(colon);
            version = version.sliced(colon + 1);
        }
    }
    const qsizetype hyphen = version.lastIndexOf(u'-');
    parts.upstream = hyphen < 0 ? version : version.first(hyphen);
    parts.revision = hyphen < 0 ? QStringView() : version.sliced(hyphen + 1);
    return parts;
}

} // namespace

std::u32string SortKey(QStringView version)
{
    const Parts parts = split(version);
    std::u32string key;
    key.reserve(size_t(version.size()) * 2 + 16);
    appendNumber(key, parts.epoch);
    appendPart(key, parts.upstream);
    appendPart(key, parts.revision);
    return key;
}

int Compare(QStringView a, QStringView b)
{
    const int order = SortKey(a).compare(SortKey(b));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool IsWellFormed(QStringView version)
{
    const auto allOf = [](QStringView text, QStringView others) {
        return std::all_of(text.begin(), text.end(),
            [&others](QChar c) { return isDigit(c) || isAsciiLetter(c) || others.contains(c); });
    };
    const qsizetype colon = version.indexOf(u':');
    if (colon >= 0) {
        const QStringView epoch = version.first(colon);
        if (epoch.isEmpty() || !std::all_of(epoch.begin(), epoch.end(), isDigit))
            return false;
        version = version.sliced(colon + 1);
    }
    const qsizetype hyphen = version.lastIndexOf(u'-');
    const QStringView upstream = hyphen < 0 ? version : version.first(hyphen);
    if (upstream.isEmpty() || !isDigit(upstream.front()) || !allOf(upstream, hyphen < 0 ? u".+~" : u".+~-"))
        return false;
    return hyphen < 0 || (hyphen + 1 < version.size() && allOf(version.sliced(hyphen + 1), u".+~"));
}

} // namespace DebianVersion
