// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ChangelogNote.h"

#include "AsciiText.h"
#include "MarkdownNote.h"

namespace ChangelogNote {

namespace {

using AsciiText::IsDigit;
using AsciiText::IsLetter;

// A long scan looks at its token at least this often, in characters.
constexpr qsizetype lookEvery = 4096;
// Longer than any issue number.
constexpr qsizetype longestNumber = 9;
// Longer than any address a browser takes.
constexpr qsizetype longestAddress = 8192;

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c.isMark();
}

// The digits at i, not running on into a word: empty when there are none or too many.
QStringView numberAt(QStringView s, qsizetype i)
{
    qsizetype end = i;
    while (end < s.size() && IsDigit(s[end]))
        ++end;
    if (end == i || end - i > longestNumber || (end < s.size() && isWordChar(s[end])))
        return {};
    return s.sliced(i, end - i);
}

// '#12', 'GH-12', 'gh-issue-12' at i, not inside a word, an entity or a path: the number, and in
// `end` where the reference ends; empty for none.
QStringView referenceAt(QStringView s, qsizetype i, qsizetype& end)
{
    if (i > 0) {
        const QChar before = s[i - 1];
        if (isWordChar(before) || before == u'&' || before == u'#' || before == u'/' || before == u'-')
            return {};
    }
    qsizetype start = -1;
    if (s[i] == u'#')
        start = i + 1;
    else if (AsciiText::StartsWithCaseless(s.sliced(i), QLatin1StringView("gh-issue-")))
        start = i + 9;
    else if (AsciiText::StartsWithCaseless(s.sliced(i), QLatin1StringView("gh-")))
        start = i + 3;
    if (start < 0)
        return {};
    const QStringView number = numberAt(s, start);
    end = start + number.size();
    return number;
}

// A web address written out at i ('https://…'), up to a blank or a character no address holds,
// without the punctuation that ends a sentence after it; empty for none. `end` is where the run of
// characters that begins at i ends, an address or not: one longer than any address is none.
QStringView addressAt(QStringView s, qsizetype i, qsizetype& end)
{
    end = i + 1;
    if (i > 0 && isWordChar(s[i - 1]))
        return {};
    const QStringView rest = s.sliced(i);
    if (!AsciiText::StartsWithCaseless(rest, QLatin1StringView("https://"))
        && !AsciiText::StartsWithCaseless(rest, QLatin1StringView("http://")))
        return {};
    end = i;
    while (
        end < s.size() && end - i <= longestAddress && !s[end].isSpace() && !QStringView(u"<>\"'`|").contains(s[end]))
        ++end;
    if (end - i > longestAddress)
        return {};
    QStringView url = s.sliced(i, end - i);
    while (!url.isEmpty() && QStringView(u".,;:!?)]}").contains(url.back())) {
        // A bracket the address opens itself is its own.
        if (url.back() == u')' && url.count(u'(') >= url.count(u')'))
            break;
        url.chop(1);
    }
    return url;
}

// 'gh-issue-92173', '#12', 'bpo-12345', 'Issue #12', '[#12]': an issue named at the start of a note,
// followed by ':' or a blank. Where the words after it begin; 0 for none.
qsizetype afterLeadingIssue(QStringView s)
{
    qsizetype i = 0;
    if (AsciiText::StartsWithCaseless(s, QLatin1StringView("issue ")))
        i = 6;
    const bool bracket = i < s.size() && s[i] == u'[';
    if (bracket)
        ++i;
    qsizetype end = 0;
    if (AsciiText::StartsWithCaseless(s.sliced(i), QLatin1StringView("bpo-"))) {
        end = i + 4 + numberAt(s, i + 4).size();
        if (end == i + 4)
            return 0;
    } else if (referenceAt(s, i, end).isEmpty()) {
        return 0;
    }
    if (bracket) {
        if (end >= s.size() || s[end] != u']')
            return 0;
        ++end;
    }
    if (end < s.size() && s[end] == u':')
        ++end;
    if (end < s.size() && !s[end].isSpace())
        return 0;
    while (end < s.size() && s[end].isSpace())
        ++end;
    return end;
}

// 'gpg: …', 'build/ci tools: …', 'GtkFileChooser: …': a scope of up to three words before ': '.
QStringView leadingScope(QStringView line)
{
    const auto allowed = [](QChar c) { return isWordChar(c) || QStringView(u"./@()-+").contains(c); };
    qsizetype i = 0;
    for (int words = 1; words <= 3; ++words) {
        const qsizetype start = i;
        while (i < line.size() && allowed(line[i]))
            ++i;
        if (i == start)
            return {};
        const qsizetype wordEnd = i;
        while (i < line.size() && line[i] == u' ')
            ++i;
        // 'gpg: …', or aligned as 'cli  : …'
        if (i < line.size() && line[i] == u':')
            return i + 1 < line.size() && line[i + 1].isSpace() && i <= 40 ? line.first(wordEnd) : QStringView();
        if (i == wordEnd || i >= line.size())
            return {};
    }
    return {};
}

} // namespace

bool IsLabel(QStringView text, qsizetype longest, int words)
{
    if (text.isEmpty() || text.size() > longest || text.endsWith(u'.') || text.endsWith(u','))
        return false;
    if (text.count(u' ') >= words)
        return false;
    return IsLetter(text[0]) || text[0].isLetter();
}

bool IsCapitalsLabel(QStringView text)
{
    if (text.size() > 40 || text.endsWith(u'.'))
        return false;
    int letters = 0;
    for (const QChar c : text) {
        if (c.isLower())
            return false;
        if (c.isLetter())
            ++letters;
    }
    return letters >= 3;
}

QString TypeOf(QStringView heading)
{
    QString text = heading.trimmed().toString();
    while (!text.isEmpty() && QStringView(u":*").contains(text.back()))
        text.chop(1);
    text = text.simplified();
    text.replace(u'\t', u' ');
    return text.isEmpty() ? QString() : u'[' + text + u']';
}

bool IsReleaseInfo(QStringView text)
{
    QStringView t = text.trimmed();
    while (!t.isEmpty() && (t.front() == u'*' || t.front() == u'_'))
        t = t.sliced(1);
    if (t.contains(u'\n'))
        return false;
    for (const char* lower : {"released", "release date", "release-date", "release-info", "release info", "date"}) {
        const QLatin1StringView word(lower);
        if (!AsciiText::StartsWithCaseless(t, word))
            continue;
        const QStringView rest = t.sliced(word.size()).trimmed();
        return rest.startsWith(u':') || (!rest.isEmpty() && IsDigit(rest[0]))
            || AsciiText::StartsWithCaseless(rest, QLatin1StringView("on "));
    }
    return false;
}

bool IsOnlyAddress(QStringView text)
{
    const qsizetype at = text.indexOf(QStringLiteral("http"), 0, Qt::CaseInsensitive);
    if (at < 0 || text.sliced(at).contains(u' ') || text.contains(u'\n'))
        return false;
    const QStringView before = text.first(at).trimmed();
    return before.isEmpty() || (before.endsWith(u':') && before.count(u' ') < 3);
}

QString TopicOf(QStringView note)
{
    const qsizetype lineEnd = note.indexOf(u'\n');
    QStringView line = (lineEnd < 0 ? note : note.first(lineEnd)).trimmed();
    return ScopeOrFirstWords(line.sliced(afterLeadingIssue(line)));
}

QString ScopeOrFirstWords(QStringView line)
{
    if (const QStringView scope = leadingScope(line); !scope.isEmpty())
        return scope.toString();
    QString topic;
    int words = 0;
    for (const QStringView word : line.tokenize(u' ', Qt::SkipEmptyParts)) {
        if (words++ > 0)
            topic += u' ';
        topic += word;
        if (words == 2)
            break;
    }
    return topic;
}

void Feedback::AddText(QStringView text, const CancelToken& cancel)
{
    qsizetype nextLook = lookEvery;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i >= nextLook) {
            cancel.ThrowIfCancelled();
            nextLook = i + lookEvery;
        }
        const QChar c = text[i];
        if (c == u'#' || c == u'g' || c == u'G') {
            qsizetype end = 0;
            if (const QStringView number = referenceAt(text, i, end); !number.isEmpty()) {
                addNumber(number, false);
                i = end - 1;
            }
        } else if (c == u'h' || c == u'H') {
            qsizetype end = 0;
            if (const QStringView url = addressAt(text, i, end); !url.isEmpty())
                AddLink(url, url);
            i = end - 1;
        }
    }
}

void Feedback::AddNumber(QStringView number)
{
    if (!numberAt(number, 0).isEmpty() && numberAt(number, 0).size() == number.size())
        addNumber(number, false);
}

void Feedback::AddLink(QStringView text, QStringView url)
{
    const MarkdownNote::Address address = MarkdownNote::AddressOf(url);
    QStringView number = address.number;
    if (!number.isEmpty()) {
        addNumber(number, true);
    } else {
        qsizetype end = 0;
        const QStringView trimmed = text.trimmed();
        if (!trimmed.isEmpty())
            number = referenceAt(trimmed, 0, end);
        if (end != trimmed.size())
            number = {};
    }
    if (number.isEmpty() || !address.web)
        return;
    const QString key = number.toString();
    if (mAddressed.contains(key))
        return;
    mAddressed.insert(key);
    mAddresses.emplace_back(key, url.toString());
}

void Feedback::addNumber(QStringView number, bool fromLink)
{
    const QString key = number.toString();
    if (fromLink) {
        mLinkedNumbers.push_back(key);
        return;
    }
    if (mSeen.contains(key))
        return;
    mSeen.insert(key);
    mNumbers.push_back(key);
}

QString Feedback::Numbers() const
{
    QStringList numbers(mNumbers.begin(), mNumbers.end());
    QSet<QString> seen = mSeen;
    for (const QString& number : mLinkedNumbers) {
        if (!seen.contains(number)) {
            seen.insert(number);
            numbers.append(number);
        }
    }
    return numbers.join(u',');
}

QString Feedback::Links() const
{
    QString links;
    for (const auto& [number, address] : mAddresses) {
        links += number;
        links += u' ';
        links += address;
        links += u'\n';
    }
    return links;
}

} // namespace ChangelogNote
