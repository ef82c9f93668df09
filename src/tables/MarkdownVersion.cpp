// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "MarkdownVersion.h"

#include <initializer_list>

namespace MarkdownVersion {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiAlnum(QChar c)
{
    return isDigit(c) || isAsciiLetter(c);
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

qsizetype skipSpaces(QStringView s, qsizetype i)
{
    while (i < s.size() && s[i].isSpace())
        ++i;
    return i;
}

qsizetype skipDigits(QStringView s, qsizetype i)
{
    while (i < s.size() && isDigit(s[i]))
        ++i;
    return i;
}

// A version as written: 'v' or not, the release number, a pre-release and build metadata.
struct Token
{
    qsizetype start = 0;
    qsizetype end = 0;
    QStringView core;
    QStringView preRelease;
    bool prefixed = false; // 'v1.2'
    int parts = 0;
    bool year = false; // '2008r3'
};

// A pre-release or build metadata longer than this is no part of a version: it keeps the look for
// a version in a long heading from reading the same characters again and again.
constexpr qsizetype maxSuffix = 64;

// The stage words a pre-release may begin with, in the order they are tried.
constexpr std::initializer_list<QStringView> stageWords
    = {u"alpha", u"beta", u"preview", u"pre", u"dev", u"rc", u"fc", u"cr", u"a", u"b", u"c"};

// The end of a pre-release written without a hyphen ('rc1', '.dev2', 'b9.6') at i, or i.
qsizetype stageEnd(QStringView s, qsizetype i)
{
    const qsizetype n = s.size();
    qsizetype k = i;
    if (k < n && (s[k] == u'.' || s[k] == u'-'))
        ++k;
    for (const QStringView word : stageWords) {
        if (!s.sliced(k).startsWith(word, Qt::CaseInsensitive))
            continue;
        qsizetype m = k + word.size();
        if (m + 1 < n && (s[m] == u'.' || s[m] == u'-') && isDigit(s[m + 1]))
            ++m;
        m = skipDigits(s, m);
        while (m + 1 < n && s[m] == u'.' && isDigit(s[m + 1]) && isDigit(s[m - 1]))
            m = skipDigits(s, m + 1);
        if (m < n && isAsciiLetter(s[m]))
            continue;
        return m;
    }
    return i;
}

// The version written at i, if one is: it must not continue a word or a number before it
// (unless it follows a prefix word, as in 'version2'), nor run on into one after it.
bool versionAt(QStringView s, qsizetype i, Token& t, bool afterWord = false)
{
    const qsizetype n = s.size();
    if (!afterWord && i > 0 && (isWordChar(s[i - 1]) || s[i - 1] == u'.'))
        return false;
    qsizetype j = i;
    t = Token();
    if (j + 1 < n && (s[j] == u'v' || s[j] == u'V') && isDigit(s[j + 1])) {
        t.prefixed = true;
        ++j;
    }
    if (j >= n || !isDigit(s[j]))
        return false;
    const qsizetype coreStart = j;
    j = skipDigits(s, j);
    t.parts = 1;
    // A year release: '2008r3', '2008r3.1'.
    if (j - coreStart == 4 && s[coreStart] == u'2' && s[coreStart + 1] == u'0' && j + 1 < n
        && (s[j] == u'r' || s[j] == u'R') && isDigit(s[j + 1])) {
        t.year = true;
        j = skipDigits(s, j + 1);
    }
    while (j + 1 < n && s[j] == u'.' && isDigit(s[j + 1])) {
        j = skipDigits(s, j + 1);
        ++t.parts;
    }
    const qsizetype coreEnd = j;
    if (j + 1 < n && s[j] == u'-' && isAsciiAlnum(s[j + 1])) {
        // '-rc.1', '-beta-9.6', '-next.272'
        ++j;
        while (j < n && j - coreEnd <= maxSuffix && (isAsciiAlnum(s[j]) || s[j] == u'.' || s[j] == u'-'))
            ++j;
        while (s[j - 1] == u'.' || s[j - 1] == u'-')
            --j;
    } else {
        j = stageEnd(s, j);
    }
    const qsizetype preEnd = j;
    if (j + 1 < n && s[j] == u'+' && isAsciiAlnum(s[j + 1])) {
        ++j;
        while (j < n && j - preEnd <= maxSuffix && (isAsciiAlnum(s[j]) || s[j] == u'.' || s[j] == u'-'))
            ++j;
        while (s[j - 1] == u'.' || s[j - 1] == u'-')
            --j;
    }
    if (j < n && (isWordChar(s[j]) || (s[j] == u'.' && j + 1 < n && isWordChar(s[j + 1]))))
        return false;
    t.start = i;
    t.end = j;
    t.core = s.sliced(coreStart, coreEnd - coreStart);
    t.preRelease = s.sliced(coreEnd, preEnd - coreEnd);
    return true;
}

// After a version, what shows that it stands alone: the end, a bracket, a dash, a comma or other
// punctuation, or a date.
bool standsAlone(QStringView s, qsizetype end)
{
    const qsizetype j = skipSpaces(s, end);
    if (j == s.size())
        return true;
    if (QStringView(u"])-\u2013\u2014(,/:;'\"\u201c\u00ab[|").contains(s[j]))
        return true;
    return j > end && skipDigits(s, j) == j + 4 && j + 4 < s.size() && s[j + 4] == u'-';
}

// A release stamped with its date: '20160726'.
bool isDateStamp(const Token& t)
{
    if (t.prefixed || t.parts != 1 || t.core.size() != 8 || !t.preRelease.isEmpty())
        return false;
    const int year = t.core.first(4).toInt();
    const int month = t.core.sliced(4, 2).toInt();
    const int day = t.core.sliced(6, 2).toInt();
    return year >= 1970 && year < 2100 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// The end of a date at i ('2016-04-20', '2015.01.29', '2015/1/29'), or -1.
qsizetype dateAt(QStringView s, qsizetype i)
{
    const qsizetype n = s.size();
    qsizetype j = skipDigits(s, i);
    if (j - i != 4 || j >= n || !QStringView(u"-./").contains(s[j]))
        return -1;
    const QChar separator = s[j];
    const qsizetype monthStart = j + 1;
    j = skipDigits(s, monthStart);
    if (j - monthStart < 1 || j - monthStart > 2 || j >= n || s[j] != separator)
        return -1;
    const int month = s.sliced(monthStart, j - monthStart).toInt();
    const qsizetype dayStart = j + 1;
    j = skipDigits(s, dayStart);
    if (j - dayStart < 1 || j - dayStart > 2)
        return -1;
    const int day = s.sliced(dayStart, j - dayStart).toInt();
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return -1;
    return j;
}

bool startsWordAt(QStringView s, qsizetype i, QStringView word)
{
    return (i == 0 || !isWordChar(s[i - 1])) && s.sliced(i).startsWith(word, Qt::CaseInsensitive);
}

// A version after "Version" or "Release" ('Version 0.11.16', 'Stable N-API release 6').
bool namedVersion(QStringView s, qsizetype from, Token& t)
{
    for (qsizetype i = from; i < s.size(); ++i) {
        for (const QStringView word : {QStringView(u"version"), QStringView(u"release")}) {
            if (!startsWordAt(s, i, word))
                continue;
            const qsizetype j = skipSpaces(s, i + word.size());
            if (j > i + word.size() && versionAt(s, j, t))
                return true;
        }
    }
    return false;
}

// The first version with a 'v' and several parts at or after from.
bool prefixedVersion(QStringView s, qsizetype from, Token& t)
{
    for (qsizetype i = from; i < s.size(); ++i) {
        if ((s[i] == u'v' || s[i] == u'V') && versionAt(s, i, t) && t.prefixed && t.parts >= 2)
            return true;
    }
    return false;
}

// The end of a name at i: a letter, then letters, digits and '_.+-'; or i.
qsizetype nameEnd(QStringView s, qsizetype i)
{
    if (i >= s.size() || !isAsciiLetter(s[i]))
        return i;
    ++i;
    while (i < s.size() && (isWordChar(s[i]) || s[i] == u'.' || s[i] == u'+' || s[i] == u'-'))
        ++i;
    return i;
}

// "Major changes between OpenSSL 3.0.18 and OpenSSL 3.0.19": the later one.
bool laterOfTwo(QStringView s, Token& t)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (!startsWordAt(s, i, u"between") || skipSpaces(s, i + 7) == i + 7)
            continue;
        for (qsizetype a = skipSpaces(s, i + 7) + 1; a + 4 < s.size(); ++a) {
            if (!s[a - 1].isSpace() || !s.sliced(a).startsWith(u"and", Qt::CaseInsensitive) || !s[a + 3].isSpace())
                continue;
            qsizetype j = skipSpaces(s, a + 3);
            if (versionAt(s, j, t))
                return true;
            const qsizetype name = nameEnd(s, j);
            const qsizetype after = skipSpaces(s, name);
            if (name > j && after > name && versionAt(s, after, t))
                return true;
        }
        return false;
    }
    return false;
}

bool isPendingName(QStringView name)
{
    for (const QStringView word : {u"head", u"tbd", u"upcoming", u"next", u"latest", u"latest changes",
             u"in development", u"development", u"not yet released"}) {
        if (name.compare(word, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

Release releaseOf(const Token& t)
{
    Release release;
    release.version = Normalized(t.core, t.preRelease);
    release.start = t.start;
    release.end = t.end;
    release.dotted = t.parts >= 2 || t.year;
    return release;
}

} // namespace

QString Normalized(QStringView core, QStringView preRelease)
{
    QString version = core.toString();
    if (preRelease.isEmpty())
        return version;
    // The stage's word, then its number: '-rc.1', 'b3', '-beta-9.6', '.dev2'.
    const qsizetype n = preRelease.size();
    qsizetype i = 0;
    if (i < n && (preRelease[i] == u'-' || preRelease[i] == u'.'))
        ++i;
    const qsizetype wordStart = i;
    while (i < n && isAsciiLetter(preRelease[i]))
        ++i;
    const QString word = preRelease.sliced(wordStart, i - wordStart).toString().toLower();
    if (i + 1 < n && (preRelease[i] == u'.' || preRelease[i] == u'-') && isDigit(preRelease[i + 1]))
        ++i;
    qsizetype numberEnd = skipDigits(preRelease, i);
    while (numberEnd > i && numberEnd + 1 < n && preRelease[numberEnd] == u'.' && isDigit(preRelease[numberEnd + 1]))
        numberEnd = skipDigits(preRelease, numberEnd + 1);
    QStringView number = preRelease.sliced(i, numberEnd - i);
    if (number.isEmpty()) {
        // 'alpha.beta.1': the first number it holds.
        qsizetype d = 0;
        while (d < n && !isDigit(preRelease[d]))
            ++d;
        number = preRelease.sliced(d, skipDigits(preRelease, d) - d);
    }
    QString kind = QStringLiteral("a");
    if (word == u"beta" || word == u"b")
        kind = QStringLiteral("b");
    else if (word == u"rc" || word == u"fc" || word == u"c" || word == u"cr")
        kind = QStringLiteral("fc");
    return version + kind + (number.isEmpty() ? QStringLiteral("0") : number.toString());
}

Release OfHeading(QStringView heading)
{
    const QStringView text = heading.trimmed();
    const qsizetype n = text.size();
    Release release;
    qsizetype start = 0;
    if (start < n && (text[start] == u'[' || text[start] == u'('))
        ++start;
    start = skipSpaces(text, start);
    if (text.sliced(start).startsWith(u"unreleased", Qt::CaseInsensitive)
        && !(start + 10 < n && isWordChar(text[start + 10]))) {
        release.version = QStringLiteral("Unreleased");
        return release;
    }
    QStringView bare = text;
    while (!bare.isEmpty() && QStringView(u"[(").contains(bare.front()))
        bare = bare.sliced(1).trimmed();
    while (!bare.isEmpty() && QStringView(u"]):").contains(bare.back()))
        bare = bare.chopped(1).trimmed();
    if (isPendingName(bare)) {
        release.pending = true;
        return release;
    }

    Token t;
    // A heading that begins with a date names its version after it: '2016-04-20, Version 5.11.0'.
    if (const qsizetype dateEnd = dateAt(text, start); dateEnd > 0) {
        if (namedVersion(text, dateEnd, t) || prefixedVersion(text, dateEnd, t))
            return releaseOf(t);
    }

    // A version at the start, after "Version" or "Release" or alone.
    qsizetype at = start;
    bool named = false;
    for (const QStringView word : {u"version", u"release", u"ver."}) {
        if (text.sliced(at).startsWith(word, Qt::CaseInsensitive)) {
            at = skipSpaces(text, at + word.size());
            named = true;
            break;
        }
    }
    if (versionAt(text, at, t, named)) {
        const bool prefixed = named || t.prefixed;
        if (prefixed || t.parts >= 3 || ((t.parts == 2 || t.year || isDateStamp(t)) && standsAlone(text, t.end)))
            return releaseOf(t);
    }
    if (namedVersion(text, start, t))
        return releaseOf(t);
    if (laterOfTwo(text, t))
        return releaseOf(t);
    // A version after a name of one word: 'Gin v1.4.0', 'pipenv 2026.8.0 (2026-08-20)'.
    if (const qsizetype name = nameEnd(text, start); name > start) {
        const qsizetype after = skipSpaces(text, name);
        if (after > name && versionAt(text, after, t) && (t.prefixed || t.parts >= 2 || t.year)
            && (t.prefixed || standsAlone(text, t.end)))
            return releaseOf(t);
    }
    // A date alone: '2024-05-01', '[2024-05-01]'.
    if (bare.size() == 10 && dateAt(bare, 0) == 10 && bare[4] == u'-' && bare[7] == u'-') {
        release.version = bare.toString();
        release.start = bare.data() - text.data();
        release.end = release.start + bare.size();
    }
    return release;
}

QString ShapeOf(QStringView heading, const Release& release)
{
    const QStringView text = heading.trimmed();
    QString shape;
    shape += release.dotted ? u'd' : u's';
    // A year after the version: a date.
    bool year = false;
    if (release.end >= 0) {
        for (qsizetype i = release.end; i + 4 <= text.size() && !year; ++i) {
            if (isDigit(text[i]) && (i == 0 || !isDigit(text[i - 1])) && skipDigits(text, i) == i + 4
                && (text.sliced(i).startsWith(u"19") || text.sliced(i).startsWith(u"20")))
                year = true;
        }
    }
    shape += year ? u'y' : u'n';
    shape += u':';
    const QStringView before = text.first(qMax<qsizetype>(release.start, 0));
    for (qsizetype i = 0; i < before.size(); ++i) {
        const QChar c = before[i];
        if (isDigit(c)) {
            shape += u'9';
            i = skipDigits(before, i) - 1;
        } else if (c.isLetter()) {
            shape += c.toLower();
        }
    }
    return shape;
}

} // namespace MarkdownVersion
