// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseTitle.h"

#include "AsciiText.h"
#include "MarkdownVersion.h"

#include <QStringList>

namespace ReleaseTitle {

namespace {

using AsciiText::IsAlnum;
using AsciiText::IsDigit;
using AsciiText::IsLetter;

constexpr qsizetype longestTitle = 200;
constexpr qsizetype longestProse = 400;
// A pre-release longer than this is no part of a version.
constexpr qsizetype longestSuffix = 32;

qsizetype skipDigits(QStringView s, qsizetype i)
{
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    return i;
}

qsizetype skipSpaces(QStringView s, qsizetype i)
{
    while (i < s.size() && s[i].isSpace())
        ++i;
    return i;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool equalsCaseless(QStringView word, QLatin1StringView lower)
{
    return word.size() == lower.size() && AsciiText::StartsWithCaseless(word, lower);
}

// The stage words a pre-release written without a hyphen may begin with ('rc1', '.beta.1', 'b2',
// '2.2a'), in the order they are tried.
const char* const stageWords[] = {"alpha", "beta", "preview", "pre", "dev", "rc", "fc", "a", "b"};

// What a version as written is made of.
struct Token
{
    qsizetype start = 0;
    qsizetype end = 0;
    QStringView core;
    QStringView preRelease;
    int parts = 0;
    bool prefixed = false; // 'v1.2'
    bool year = false; // '2008r3'
    bool attached = false; // 'bash-5.2': a name and a hyphen before it
};

// The end of a stage written after the number ('rc1', '.beta.1', 'b2', 'a') at i, or i.
qsizetype stageEnd(QStringView s, qsizetype i)
{
    const qsizetype n = s.size();
    qsizetype k = i;
    if (k < n && s[k] == u'.')
        ++k;
    for (const char* lower : stageWords) {
        const QLatin1StringView word(lower);
        if (!AsciiText::StartsWithCaseless(s.sliced(k), word))
            continue;
        qsizetype m = k + word.size();
        if (m + 1 < n && (s[m] == u'.' || s[m] == u'-') && IsDigit(s[m + 1]))
            ++m;
        m = skipDigits(s, m);
        if (m < n && IsLetter(s[m]))
            continue;
        return m;
    }
    return i;
}

// What may stand just before a version: the start, a blank, an opening bracket or quote, or a
// name and a hyphen ('bash-5.2', 'coreutils-9.0').
bool mayStartAt(QStringView s, qsizetype i, bool& attached)
{
    attached = false;
    if (i == 0)
        return true;
    const QChar c = s[i - 1];
    if (c.isSpace() || QStringView(u"([{\"'`*<").contains(c))
        return true;
    if ((c == u'-' || c == u'_') && i >= 2 && IsLetter(s[i - 2])) {
        attached = true;
        return true;
    }
    return false;
}

// The version written at i, if one is; t is left as it was when none is.
bool tokenAt(QStringView s, qsizetype i, Token& t)
{
    const qsizetype n = s.size();
    bool attached = false;
    if (!mayStartAt(s, i, attached))
        return false;
    Token token;
    token.attached = attached;
    qsizetype j = i;
    if (j + 1 < n && (s[j] == u'v' || s[j] == u'V') && IsDigit(s[j + 1])) {
        token.prefixed = true;
        ++j;
    }
    if (j >= n || !IsDigit(s[j]))
        return false;
    const qsizetype coreStart = j;
    j = skipDigits(s, j);
    const qsizetype firstDigits = j - coreStart;
    // A date is no version: '2022-04-15', '2003/09/04', '04/09'.
    if (j + 1 < n && (s[j] == u'-' || s[j] == u'/') && IsDigit(s[j + 1]))
        return false;
    token.parts = 1;
    if (firstDigits == 4 && s[coreStart] == u'2' && s[coreStart + 1] == u'0' && j + 1 < n
        && (s[j] == u'r' || s[j] == u'R') && IsDigit(s[j + 1])) {
        token.year = true;
        j = skipDigits(s, j + 1);
    }
    while (j + 1 < n && s[j] == u'.' && IsDigit(s[j + 1])) {
        j = skipDigits(s, j + 1);
        ++token.parts;
    }
    const qsizetype coreEnd = j;
    // A series: '6.1.*', '2.3.x'.
    if (j + 1 < n && s[j] == u'.' && (s[j + 1] == u'*' || s[j + 1] == u'x') && (j + 2 == n || !isWordChar(s[j + 2]))) {
        token.start = i;
        token.end = j + 2;
        token.core = s.sliced(coreStart, coreEnd - coreStart);
        t = token;
        return true;
    }
    if (j + 1 < n && s[j] == u'-' && IsLetter(s[j + 1])) {
        // '-rc.1', '-beta-9.6', '-release'
        qsizetype k = j + 1;
        while (k < n && k - j <= longestSuffix && (IsAlnum(s[k]) || s[k] == u'.' || s[k] == u'-'))
            ++k;
        while (s[k - 1] == u'.' || s[k - 1] == u'-')
            --k;
        if (k - j <= longestSuffix)
            j = k;
    } else {
        j = stageEnd(s, j);
    }
    const qsizetype preEnd = j;
    if (j + 1 < n && s[j] == u'+' && IsAlnum(s[j + 1])) {
        // Build metadata, dropped.
        qsizetype k = j + 1;
        while (k < n && k - j <= longestSuffix && (IsAlnum(s[k]) || s[k] == u'.'))
            ++k;
        j = k;
    }
    if (j < n && (isWordChar(s[j]) || (s[j] == u'.' && j + 1 < n && isWordChar(s[j + 1]))))
        return false;
    token.start = i;
    token.end = j;
    token.core = s.sliced(coreStart, coreEnd - coreStart);
    token.preRelease = s.sliced(coreEnd, preEnd - coreEnd);
    t = token;
    return true;
}

// The word that ends just before i, after blanks.
QStringView wordBefore(QStringView s, qsizetype i)
{
    qsizetype end = i;
    while (end > 0 && s[end - 1].isSpace())
        --end;
    qsizetype start = end;
    while (start > 0 && !s[start - 1].isSpace())
        --start;
    return s.sliced(start, end - start);
}

bool isVersionWord(QStringView word)
{
    for (const char* lower : {"version", "versions", "release", "releases", "with", "ver", "ver.", "v."}) {
        if (equalsCaseless(word, QLatin1StringView(lower)))
            return true;
    }
    return false;
}

// Words before a version that name no project.
bool isGenericWord(QStringView word)
{
    for (const char* lower : {"version", "versions", "release", "releases", "released", "ver", "ver.", "v", "v.",
             "changes", "change", "changed", "in", "of", "for", "the", "from", "between", "to", "and", "with", "new",
             "news", "what's", "whats", "what", "is", "has", "overview", "noteworthy", "major", "minor", "notes",
             "note", "since", "until", "stable", "unstable", "history", "changelog", "a", "an", "on", "at", "about",
             "summary", "highlights", "user-visible", "important", "fixes", "update", "updates", "-", "--", "of:"}) {
        if (equalsCaseless(word, QLatin1StringView(lower)))
            return true;
    }
    return false;
}

// After a version, what shows that it stands alone: the end, a bracket, a dash, a colon or a comma.
bool standsAlone(QStringView s, qsizetype end)
{
    const qsizetype j = skipSpaces(s, end);
    return j == s.size() || QStringView(u"([:,;-\u2013\u2014?!").contains(s[j]);
}

// How a text is written: a line that may be a title, a title that stands as a heading
// (underlined, between rules), or sentences.
enum class Mode { Line, Heading, Prose };

// Whether a version of one number may be one here.
bool singleAccepted(QStringView s, const Token& t, Mode mode)
{
    const bool prose = mode == Mode::Prose;
    // 'v8' at the start of a title, not 'GPL V3' inside one.
    if (t.prefixed)
        return !prose && s.first(t.start).trimmed().isEmpty();
    const QStringView before = wordBefore(s, t.start);
    if (isVersionWord(before))
        return true;
    if (prose || t.attached)
        return false;
    // Alone at the start: '43', '43.beta.1', '252:'.
    if (skipSpaces(s, 0) == t.start && standsAlone(s, t.end))
        return true;
    // After a name that is written as one ('GDB 13', 'at-spi2 2'), or any name in a heading ('kmod
    // 30'), at the end or before a bracket or a colon; not a year, and not after a word that is
    // only capitalised in a line ('Wed 07,').
    if (before.isEmpty() || !IsLetter(before[0]) || isGenericWord(before) || t.start == 0 || !s[t.start - 1].isSpace())
        return false;
    bool written = mode == Mode::Heading;
    for (qsizetype k = 1; k < before.size(); ++k)
        written = written || before[k].isUpper() || IsDigit(before[k]);
    const bool yearLike = t.core.size() == 4 && (t.core.startsWith(u"19") || t.core.startsWith(u"20"));
    const qsizetype after = skipSpaces(s, t.end);
    return written && !yearLike && (after == s.size() || QStringView(u"(:?").contains(s[after]));
}

bool accepted(QStringView s, const Token& t, Mode mode)
{
    if (t.parts >= 2 || t.year)
        return true;
    return singleAccepted(s, t, mode);
}

// A pre-release that says the release is final is none.
bool isFinalWord(QStringView preRelease)
{
    QStringView word = preRelease;
    if (!word.isEmpty() && (word.front() == u'-' || word.front() == u'.'))
        word = word.sliced(1);
    for (const char* lower : {"release", "final", "stable", "ga"}) {
        if (equalsCaseless(word, QLatin1StringView(lower)))
            return true;
    }
    return false;
}

QString versionOf(const Token& t)
{
    return MarkdownVersion::Normalized(t.core, isFinalWord(t.preRelease) ? QStringView() : t.preRelease);
}

// The name written before a version: the attached name of 'bash-5.2', else up to three words
// before it, back to a word that names nothing or ends in punctuation.
QString nameBefore(QStringView s, const Token& t)
{
    if (t.attached) {
        qsizetype start = t.start - 1;
        while (start > 0 && (isWordChar(s[start - 1]) || s[start - 1] == u'-' || s[start - 1] == u'.'))
            --start;
        return s.sliced(start, t.start - 1 - start).toString();
    }
    QStringList words;
    qsizetype at = t.start;
    while (words.size() < 3) {
        QStringView word = wordBefore(s, at);
        if (word.isEmpty())
            break;
        at = word.data() - s.data();
        // A word that ends a clause ('2023,' 'Notes:') ends the name before it.
        if (QStringView(u",:;)]").contains(word.back()))
            break;
        while (!word.isEmpty() && QStringView(u"\"'`").contains(word.front()))
            word = word.sliced(1);
        while (!word.isEmpty() && QStringView(u"\"'`").contains(word.back()))
            word.chop(1);
        if (word.isEmpty() || !IsLetter(word[0]) || isGenericWord(word))
            break;
        words.prepend(word.toString());
    }
    return words.join(u' ');
}

// '[stable]', '(Unstable)', '(beta)': the kind of release a title says it is.
QString kindOf(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'[' && s[i] != u'(')
            continue;
        const QChar close = s[i] == u'[' ? u']' : u')';
        const qsizetype end = s.indexOf(close, i + 1);
        if (end < 0)
            return {};
        const QStringView word = s.sliced(i + 1, end - i - 1).trimmed();
        for (const char* lower : {"stable", "unstable", "beta", "alpha", "lts", "development", "devel", "security"}) {
            if (equalsCaseless(word, QLatin1StringView(lower)))
                return u'[' + word.toString().toLower() + u']';
        }
        i = end;
    }
    return {};
}

bool isUnreleased(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && QStringView(u"[(*`").contains(s[i]))
        ++i;
    const QStringView rest = s.sliced(i);
    return AsciiText::StartsWithCaseless(rest, QLatin1StringView("unreleased"))
        && (rest.size() == 10 || !isWordChar(rest[10]));
}

Release releaseOf(QStringView s, const Token& t, const Token& named)
{
    Release release;
    release.version = versionOf(t);
    release.start = t.start;
    release.end = t.end;
    release.name = nameBefore(s, named);
    release.kind = kindOf(s);
    return release;
}

} // namespace

Release Of(QStringView title, bool heading)
{
    const Mode mode = heading ? Mode::Heading : Mode::Line;
    const QStringView s = title.first(std::min(title.size(), longestTitle));
    if (isUnreleased(s.trimmed())) {
        Release release;
        release.version = QStringLiteral("Unreleased");
        return release;
    }
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (!IsDigit(s[i]) && s[i] != u'v' && s[i] != u'V')
            continue;
        Token first;
        if (!tokenAt(s, i, first))
            continue;
        if (!accepted(s, first, mode)) {
            i = first.end - 1;
            continue;
        }
        // 'from 1.07 to 1.07.1', 'between 6.2.0 and 6.2.1', 'versions 581 and 590': the later one.
        qsizetype j = skipSpaces(s, first.end);
        for (const QStringView joint :
            {QStringView(u"to"), QStringView(u"and"), QStringView(u"through"), QStringView(u"->")}) {
            if (!s.sliced(j).startsWith(joint, Qt::CaseInsensitive) || j + joint.size() >= s.size()
                || !s[j + joint.size()].isSpace())
                continue;
            qsizetype k = skipSpaces(s, j + joint.size());
            Token second;
            if (!tokenAt(s, k, second)) {
                // A name again before it: 'GTK+ 2.24.32 to GTK+ 2.24.33'.
                qsizetype name = k;
                while (name < s.size() && !s[name].isSpace())
                    ++name;
                k = skipSpaces(s, name);
                if (k == name || !tokenAt(s, k, second))
                    break;
            }
            if (second.parts >= 2 || first.parts == 1)
                return releaseOf(s, second, first);
            break;
        }
        return releaseOf(s, first, first);
    }
    return {};
}

Release InProse(QStringView text)
{
    const QStringView s = text.first(std::min(text.size(), longestProse));
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (!IsDigit(s[i]))
            continue;
        Token t;
        if (!tokenAt(s, i, t))
            continue;
        if (accepted(s, t, Mode::Prose))
            return releaseOf(s, t, t);
        i = t.end - 1;
    }
    return {};
}

} // namespace ReleaseTitle
