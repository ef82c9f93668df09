// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "MarkdownNote.h"

#include "AsciiText.h"
#include "CancelToken.h"
#include "ChangelogNote.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace MarkdownNote {

namespace {

using MarkdownBlocks::Joint;
using MarkdownText::Link;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c.isMark();
}

QStringView jointText(Joint joint)
{
    switch (joint) {
    case Joint::None:
        return {};
    case Joint::Space:
        return u" ";
    case Joint::Line:
        return u"\n";
    case Joint::Paragraph:
        return u"\n\n";
    case Joint::Item:
        return u"\n- ";
    }
    return {};
}

// Tabs become blanks, blanks at the ends of lines go, and blank lines at the ends.
QString tidied(const QString& text, const CancelToken& cancel)
{
    bool plain = !text.contains(u'\t');
    for (qsizetype i = text.indexOf(u'\n'); plain && i > 0; i = text.indexOf(u'\n', i + 1))
        plain = text[i - 1] != u' ';
    if (plain)
        return text.trimmed();
    QString out;
    out.reserve(text.size());
    qsizetype count = 0;
    for (QChar c : text) {
        if (++count % 65536 == 0)
            cancel.ThrowIfCancelled();
        if (c == u'\t')
            c = u' ';
        if (c == u'\n') {
            while (out.endsWith(u' '))
                out.chop(1);
        }
        out += c;
    }
    return out.trimmed();
}

// A number of at most nine digits as a key: its value and its length ('012' is not '12').
quint64 keyOf(QStringView number)
{
    quint64 value = 0;
    for (const QChar c : number)
        value = value * 10 + quint64(c.unicode() - u'0');
    return value | (quint64(number.size()) << 32);
}

// The numbers met so far, looked up in a set once there are more than a few.
class SeenNumbers
{
public:
    // False when the number was met already.
    bool add(QStringView number)
    {
        const quint64 key = keyOf(number);
        if (mSet.isEmpty() && mFew.size() < 16) {
            if (std::find(mFew.begin(), mFew.end(), key) != mFew.end())
                return false;
            mFew.push_back(key);
            return true;
        }
        if (mSet.isEmpty())
            mSet = QSet<quint64>(mFew.begin(), mFew.end());
        const qsizetype before = mSet.size();
        mSet.insert(key);
        return mSet.size() > before;
    }

private:
    std::vector<quint64> mFew;
    QSet<quint64> mSet;
};

// '#1234', 'GH-1234' at i, not inside a word, an entity or a path: the number, or empty.
QStringView namedNumberAt(QStringView s, qsizetype i)
{
    if (i > 0) {
        const QChar before = s[i - 1];
        if (isWordChar(before) || before == u'&' || before == u'#' || before == u'/')
            return {};
    }
    qsizetype start = i;
    if (s[i] == u'#')
        start = i + 1;
    else if (AsciiText::StartsWithCaseless(s.sliced(i), QLatin1StringView("gh-")))
        start = i + 3;
    else
        return {};
    qsizetype end = start;
    while (end < s.size() && isDigit(s[end]))
        ++end;
    if (end == start || end - start > 9 || (end < s.size() && isWordChar(s[end])))
        return {};
    return s.sliced(start, end - start);
}

// A commit's hash before a note ('[abc1234] - ', '\[[`abc1234`](…)] - '): where the note starts
// after it, or 0.
qsizetype afterHashPrefix(QStringView s, bool markdown)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    const auto take = [&](QChar c) {
        if (i < n && s[i] == c)
            ++i;
    };
    if (markdown) {
        take(u'\\');
        take(u'[');
    }
    take(u'[');
    if (markdown)
        take(u'`');
    const qsizetype hex = i;
    while (i < n && isHexDigit(s[i]))
        ++i;
    if (i - hex < 7 || i - hex > 40)
        return 0;
    if (markdown)
        take(u'`');
    take(u']');
    if (markdown) {
        if (i < n && s[i] == u'(') {
            const qsizetype close = s.indexOf(u')', i + 1);
            if (close > 0)
                i = close + 1;
        }
        take(u'\\');
        take(u']');
    }
    const qsizetype dash = i;
    while (i < n && s[i].isSpace())
        ++i;
    if (i == dash || i >= n || s[i] != u'-')
        return 0;
    const qsizetype after = ++i;
    while (i < n && s[i].isSpace())
        ++i;
    return i == after ? 0 : i;
}

// '[Windows]' at the start, not '[abc1234]', '[#12]', '[12]', '[x]' or '[ ]': its text.
QStringView areaAt(QStringView s, qsizetype& end)
{
    if (s.isEmpty() || s[0] != u'[')
        return {};
    qsizetype i = 1;
    while (i < s.size() && i <= 41 && s[i] != u'[' && s[i] != u']')
        ++i;
    if (i == 1 || i > 41 || i >= s.size() || s[i] != u']')
        return {};
    const QStringView area = s.sliced(1, i - 1);
    const auto all = [&](auto test, qsizetype from) {
        for (qsizetype k = from; k < area.size(); ++k) {
            if (!test(area[k]))
                return false;
        }
        return true;
    };
    const bool hash = area.size() >= 7 && area.size() <= 40 && all([](QChar c) { return isHexDigit(c.toLower()); }, 0);
    const qsizetype digitsFrom = area.startsWith(u'#') ? 1 : 0;
    const bool number = area.size() > digitsFrom && all([](QChar c) { return c.isDigit(); }, digitsFrom);
    if (hash || number || area.compare(u"x", Qt::CaseInsensitive) == 0 || area == u" ")
        return {};
    end = i + 1;
    return area;
}

// '**scope**' at i: the text between the marks, on one line.
bool boldAt(QStringView s, qsizetype i, QStringView& inner)
{
    if (i + 2 > s.size())
        return false;
    const QStringView mark = s.sliced(i, 2);
    if (mark != u"**" && mark != u"__")
        return false;
    for (qsizetype q = i + 2; q + 2 <= s.size(); ++q) {
        if (s[q] == u'\n')
            return false;
        if (q >= i + 3 && s[q] == mark[0] && s[q + 1] == mark[1]) {
            inner = s.sliced(i + 2, q - i - 2);
            return true;
        }
    }
    return false;
}

// A bold scope at the start ('**deps**: …'), after a bold area in parentheses ('**(cli)** **x**').
bool boldScope(QStringView s, QStringView& inner)
{
    if (s.size() >= 3 && (s.startsWith(u"**(") || s.startsWith(u"__("))) {
        const QStringView mark = s.first(2);
        qsizetype i = 3;
        while (i < s.size() && s[i] != u'*' && s[i] != u'_' && s[i] != u')')
            ++i;
        if (i < s.size() && s[i] == u')' && s.sliced(i + 1).startsWith(mark)) {
            qsizetype after = i + 3;
            while (after < s.size() && s[after].isSpace())
                ++after;
            if (boldAt(s, after, inner))
                return true;
        }
    }
    return boldAt(s, 0, inner);
}

QString topicOf(QStringView rawStart, QStringView plainStart)
{
    QStringView inner;
    if (boldScope(rawStart, inner)) {
        QString topic = MarkdownText::PlainText(inner).trimmed();
        while (topic.endsWith(u':'))
            topic.chop(1);
        if (!topic.isEmpty())
            return topic;
    }
    const qsizetype lineEnd = plainStart.indexOf(u'\n');
    return ChangelogNote::ScopeOrFirstWords(lineEnd < 0 ? plainStart : plainStart.first(lineEnd));
}

// Whether the note is a link and nothing else, or a short label and an address written out
// ('Full Changelog: https://…'). The link that ends the note is the last one met.
bool isOnlyLink(const QString& text, const QList<Link>& links)
{
    const Link& link = links.back();
    if (link.text.isEmpty() || !text.endsWith(link.text))
        return false;
    QStringView before = QStringView(text).chopped(link.text.size()).trimmed();
    if (before.isEmpty())
        return true;
    if (link.text != link.url || !before.endsWith(u':') || before.size() > 41)
        return false;
    before.chop(1);
    return !before.isEmpty() && before.count(u' ') < 4 && !before.contains(u'\n');
}

} // namespace

Address AddressOf(QStringView url)
{
    Address address;
    // Longer than any address a browser takes: none.
    if (url.size() > 8192)
        return address;
    qsizetype host = 0;
    if (AsciiText::StartsWithCaseless(url, QLatin1StringView("https://")))
        host = 8;
    else if (AsciiText::StartsWithCaseless(url, QLatin1StringView("http://")))
        host = 7;
    else
        return address;
    // The host, then the path up to the query or the fragment; no blank or control anywhere.
    qsizetype pathStart = -1;
    qsizetype pathEnd = -1;
    for (qsizetype i = host; i < url.size(); ++i) {
        const char16_t c = url[i].unicode();
        if (c <= 0x20 || c == 0x7f || c == u'\\' || (c >= 0x80 && url[i].isSpace()))
            return address;
        if (pathEnd < 0 && (c == u'?' || c == u'#')) {
            if (pathStart < 0)
                pathStart = i;
            pathEnd = i;
        } else if (pathStart < 0 && c == u'/') {
            pathStart = i;
        }
    }
    if (pathStart < 0)
        pathStart = url.size();
    if (pathEnd < 0)
        pathEnd = url.size();
    if (pathStart == host)
        return address;
    address.web = true;
    const QStringView path = url.sliced(pathStart, pathEnd - pathStart);
    for (qsizetype i = 0; i + 1 < path.size(); ++i) {
        if (path[i] != u'/')
            continue;
        for (const QLatin1StringView kind :
            {QLatin1StringView("/pull/"), QLatin1StringView("/pulls/"), QLatin1StringView("/issues/"),
                QLatin1StringView("/merge_requests/"), QLatin1StringView("/pull-requests/")}) {
            if (!AsciiText::StartsWithCaseless(path.sliced(i), kind))
                continue;
            const qsizetype start = i + kind.size();
            qsizetype end = start;
            while (end < path.size() && isDigit(path[end]))
                ++end;
            if (end > start && end - start <= 9 && (end == path.size() || path[end] == u'/')) {
                address.number = path.sliced(start, end - start);
                return address;
            }
        }
    }
    return address;
}

bool Read(const MarkdownBlocks::Line* lines, size_t count, const MarkdownText::References& references, Note& note,
    const CancelToken& cancel)
{
    note = Note();
    // Lines joined by a blank are read together, so that a link or an emphasis may span them.
    QList<Link> links;
    // The note as written is looked at for a commit's hash or a bold scope at its start; only a
    // note that begins with what either begins with needs it whole.
    const QStringView firstLine = count > 0 ? lines[0].text.trimmed() : QStringView();
    const bool needRaw
        = !firstLine.isEmpty() && (QStringView(u"\\[`*_").contains(firstLine[0]) || isHexDigit(firstLine[0]));
    QString raw;
    QString text;
    QString pending;
    const MarkdownBlocks::Line* pendingLine = nullptr; // a run of one line, read in place
    const auto flush = [&] {
        if (pendingLine)
            text += MarkdownText::PlainText(pendingLine->text, &links, &references, cancel);
        else if (!pending.isEmpty())
            text += MarkdownText::PlainText(pending, &links, &references, cancel);
        pending.clear();
        pendingLine = nullptr;
    };
    for (size_t i = 0; i < count; ++i) {
        if (i % 1024 == 1023)
            cancel.ThrowIfCancelled();
        const MarkdownBlocks::Line& line = lines[i];
        const QStringView joint = jointText(line.joint);
        if (needRaw) {
            raw += joint;
            raw += line.text;
        }
        if (line.literal) {
            flush();
            text += joint;
            text += line.text;
        } else if (line.joint == Joint::Space) {
            if (pendingLine) {
                pending = pendingLine->text.toString();
                pendingLine = nullptr;
            }
            pending += joint;
            pending += line.text;
        } else {
            flush();
            text += joint;
            pendingLine = &line;
        }
    }
    flush();
    note.text = tidied(text, cancel);
    if (note.text.isEmpty())
        return false;
    note.onlyLink = !links.isEmpty() && isOnlyLink(note.text, links);

    // Feedback: the numbers named in the text, then those only a link's address gives. A number
    // links to the first web address that leads to it, or whose text it is.
    std::vector<QStringView> numbers;
    SeenNumbers seen;
    const QStringView plain = note.text;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (i % 65536 == 65535)
            cancel.ThrowIfCancelled();
        const QChar c = plain[i];
        if (c != u'#' && c != u'G' && c != u'g')
            continue;
        const QStringView number = namedNumberAt(plain, i);
        if (!number.isEmpty() && seen.add(number))
            numbers.push_back(number);
    }
    QHash<quint64, QStringView> addresses;
    std::vector<QStringView> linkedNumbers;
    qsizetype linksSeen = 0;
    for (const Link& link : std::as_const(links)) {
        if (++linksSeen % 1024 == 0)
            cancel.ThrowIfCancelled();
        const Address address = AddressOf(link.url);
        QStringView number = address.number;
        if (!number.isEmpty())
            linkedNumbers.push_back(number);
        else if (!link.text.isEmpty())
            number = namedNumberAt(link.text, 0);
        if (!number.isEmpty() && address.web && !addresses.contains(keyOf(number)))
            addresses.insert(keyOf(number), link.url);
    }
    for (const QStringView number : linkedNumbers) {
        if (seen.add(number))
            numbers.push_back(number);
    }
    for (const QStringView number : numbers) {
        if (!note.feedback.isEmpty())
            note.feedback += u',';
        note.feedback += number;
        if (addresses.isEmpty())
            continue;
        if (const auto it = addresses.constFind(keyOf(number)); it != addresses.cend()) {
            note.feedbackLinks += number;
            note.feedbackLinks += u' ';
            note.feedbackLinks += *it;
            note.feedbackLinks += u'\n';
        }
    }

    // The topic: a bold scope at the start, a leading "scope:", or the first two words. A commit's
    // hash before it ('[abc1234] - ') is not part of it.
    QStringView rawStart = QStringView(raw).trimmed();
    QStringView plainStart = note.text;
    rawStart = rawStart.sliced(afterHashPrefix(rawStart, true));
    plainStart = plainStart.sliced(afterHashPrefix(plainStart, false));
    qsizetype areaEnd = 0;
    if (const QStringView area = areaAt(plainStart, areaEnd); !area.isEmpty()) {
        note.misc = u'[' + area.trimmed().toString() + u']';
        plainStart = plainStart.sliced(areaEnd).trimmed();
    }
    note.topic = topicOf(rawStart, plainStart);
    return true;
}

QString LabelOf(QStringView line, const MarkdownText::References& references)
{
    const QStringView raw = line.trimmed();
    if (raw.size() > 80)
        return {};
    QString label = MarkdownText::PlainText(raw, nullptr, &references).simplified();
    const bool bold = (raw.startsWith(u"**") && raw.endsWith(u"**")) || (raw.startsWith(u"__") && raw.endsWith(u"__"));
    if (!label.endsWith(u':') && !bold)
        return {};
    while (label.endsWith(u':'))
        label.chop(1);
    label = label.trimmed();
    // A label is a few words; a longer line with a colon is a sentence that leads into a list.
    if (label.isEmpty() || label.size() > 50 || label.count(u' ') > (bold ? 5 : 3))
        return {};
    return u'[' + label + u']';
}

} // namespace MarkdownNote
