// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "MarkdownText.h"

#include "AsciiText.h"
#include "CancelToken.h"
#include "XhtmlEntities.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace MarkdownText {

namespace {

// Link texts nest at most this deep (a badge's image inside its link is two deep); brackets deeper
// than that stay text. Each depth copies the text inside it once more.
constexpr int maxDepth = 3;
// Characters of work between two looks at the token.
constexpr qsizetype yieldEvery = 2048;
// The longest label a reference definition may have.
constexpr qsizetype maxLabel = 999;

bool isAsciiPunctuation(char16_t u)
{
    return (u >= u'!' && u <= u'/') || (u >= u':' && u <= u'@') || (u >= u'[' && u <= u'`') || (u >= u'{' && u <= u'~');
}

bool isAsciiLetter(char16_t u)
{
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isAsciiDigit(char16_t u)
{
    return u >= u'0' && u <= u'9';
}

bool isAsciiAlnum(char16_t u)
{
    return isAsciiLetter(u) || isAsciiDigit(u);
}

bool isHexDigit(char16_t u)
{
    return isAsciiDigit(u) || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

QString foldedLabel(QStringView label)
{
    return label.toString().simplified().toCaseFolded();
}

// A link destination: the first word inside the parentheses, without angle brackets.
QString destinationOf(QStringView inside)
{
    inside = inside.trimmed();
    if (inside.startsWith(u'<')) {
        const qsizetype end = inside.indexOf(u'>');
        return (end < 0 ? inside.sliced(1) : inside.sliced(1, end - 1)).toString();
    }
    qsizetype end = 0;
    while (end < inside.size() && !inside[end].isSpace())
        ++end;
    return inside.first(end).toString();
}

QString entityCharacter(QStringView name)
{
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = (name.size() > 1 && (name[1] == u'x' || name[1] == u'X')) ? name.sliced(2).toUInt(&ok, 16)
                                                                                    : name.sliced(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        const char32_t c = char32_t(code);
        return QString::fromUcs4(&c, 1);
    }
    if (name == u"amp")
        return QStringLiteral("&");
    if (name == u"lt")
        return QStringLiteral("<");
    if (name == u"gt")
        return QStringLiteral(">");
    if (name == u"quot")
        return QStringLiteral("\"");
    if (name == u"apos")
        return QStringLiteral("'");
    if (const char16_t c = XhtmlEntities::Character(name))
        return QString(QChar(c));
    return {};
}

// The characters at which the plain run of a text may end.
struct SpecialCharacters
{
    bool table[128] = {};
    constexpr SpecialCharacters()
    {
        for (const char c : {'\\', '`', '[', '!', '<', '&', '*', '_', '~', 'h', 'H'})
            table[int(c)] = true;
    }
    bool operator()(char16_t c) const { return c < 128 && table[c]; }
};
constexpr SpecialCharacters isSpecial;

// A run of emphasis characters in the text being built, which may open or close an emphasis.
struct Delimiter
{
    qsizetype at; // where it lies in the text built
    qsizetype length;
    char16_t character; // '*', '_' or '~'
    bool canOpen;
    bool canClose;
};

// One text, read once: where its code spans and brackets close is found in a pass beforehand, so
// that no bracket or backtick needs a search of its own to the end of the text.
class Reading
{
public:
    Reading(QStringView markdown, QList<Link>* links, const References* references, const CancelToken& cancel)
        : md(markdown)
        , mCancel(cancel)
        , mLinks(links)
        , mReferences(references && !references->isEmpty() ? references : nullptr)
    {
        if (md.contains(u'`'))
            findBacktickRuns();
        if (md.contains(u'['))
            pairBrackets();
    }

    // The plain text of md from `from` up to `to`, links nested depth deep.
    QString walk(qsizetype from, qsizetype to, int depth);

private:
    void findBacktickRuns();
    void pairBrackets();
    // The start of the run of exactly `length` backticks that closes a code span opened before
    // `from`: the first such run at or after it and before `to`, or -1.
    qsizetype codeCloser(qsizetype from, qsizetype length, qsizetype to) const;
    qsizetype runAt(qsizetype i, qsizetype to) const
    {
        const char16_t c = md[i].unicode();
        qsizetype end = i;
        while (end < to && md[end] == c)
            ++end;
        return end - i;
    }
    bool isSpaceAt(qsizetype i, qsizetype from, qsizetype to) const { return i < from || i >= to || md[i].isSpace(); }
    bool isWordAt(qsizetype i, qsizetype from, qsizetype to) const
    {
        return i >= from && i < to && md[i].isLetterOrNumber();
    }
    // Where the first "-->" at or after `from` starts, or -1. The searches of one text start at
    // places that never go back, so each part of the text is searched once.
    qsizetype commentEnd(qsizetype from);
    // The link a bracket at i opens: its end (after the destination or the reference) and its
    // address, or -1.
    qsizetype linkAt(qsizetype open, qsizetype close, qsizetype to, QString& url) const;
    const QString* reference(qsizetype open, qsizetype close) const;
    qsizetype autolinkAt(qsizetype i, qsizetype to) const;
    qsizetype tagAt(qsizetype i, qsizetype to) const;
    qsizetype entityAt(qsizetype i, qsizetype to) const;
    qsizetype bareAddressAt(qsizetype i, qsizetype from, qsizetype to) const;

    QStringView md;
    CancelToken mCancel;
    QList<Link>* mLinks;
    const References* mReferences;
    // The runs of backticks as (length, start), in that order.
    std::vector<std::pair<qint32, qint32>> mBacktickRuns;
    // Every '[' and '(' outside code, in the text's order: where the bracket that closes it lies
    // (or -1), and for a '[', whether other square brackets lie between the two.
    struct Bracket
    {
        qint32 open;
        qint32 close;
        bool holdsBrackets;
    };
    std::vector<Bracket> mBrackets;
    const Bracket* bracketAt(qsizetype open) const
    {
        const auto it = std::lower_bound(mBrackets.begin(), mBrackets.end(), open,
            [](const Bracket& b, qsizetype position) { return b.open < position; });
        return it != mBrackets.end() && it->open == open ? &*it : nullptr;
    }
    qsizetype closerOf(qsizetype open) const
    {
        const Bracket* b = bracketAt(open);
        return b ? b->close : -1;
    }
    qsizetype mCommentSearchedFrom = -1;
    qsizetype mCommentFound = -1;
};

void Reading::findBacktickRuns()
{
    const qsizetype n = md.size();
    for (qsizetype i = md.indexOf(u'`'); i >= 0 && i < n;) {
        const qsizetype run = runAt(i, n);
        mBacktickRuns.emplace_back(qint32(run), qint32(i));
        i = md.indexOf(u'`', i + run);
    }
    // Runs were found in order; a stable sort by length keeps each length's runs in order.
    std::stable_sort(
        mBacktickRuns.begin(), mBacktickRuns.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

qsizetype Reading::codeCloser(qsizetype from, qsizetype length, qsizetype to) const
{
    const auto it
        = std::lower_bound(mBacktickRuns.begin(), mBacktickRuns.end(), std::pair(qint32(length), qint32(from)));
    if (it == mBacktickRuns.end() || it->first != length || it->second >= to)
        return -1;
    return it->second;
}

void Reading::pairBrackets()
{
    const qsizetype n = md.size();
    std::vector<qint32> squares; // open brackets, as indexes into mBrackets
    std::vector<qint32> rounds;
    qsizetype lastSquare = -1;
    qsizetype nextYield = yieldEvery;
    for (qsizetype i = 0; i < n;) {
        if (i >= nextYield) {
            mCancel.ThrowIfCancelled();
            nextYield = i + yieldEvery;
        }
        const char16_t c = md[i].unicode();
        if (c == u'\\') {
            i += 2;
            continue;
        }
        if (c == u'`') {
            const qsizetype run = runAt(i, n);
            const qsizetype close = codeCloser(i + run, run, n);
            i = close < 0 ? i + run : close + run;
            continue;
        }
        if (c == u'[' || c == u'(') {
            (c == u'[' ? squares : rounds).push_back(qint32(mBrackets.size()));
            mBrackets.push_back({qint32(i), -1, false});
            if (c == u'[')
                lastSquare = i;
        } else if (c == u']') {
            if (!squares.empty()) {
                Bracket& open = mBrackets[size_t(squares.back())];
                squares.pop_back();
                open.close = qint32(i);
                open.holdsBrackets = lastSquare != open.open;
            }
            lastSquare = i;
        } else if (c == u')' && !rounds.empty()) {
            mBrackets[size_t(rounds.back())].close = qint32(i);
            rounds.pop_back();
        }
        ++i;
    }
}

qsizetype Reading::commentEnd(qsizetype from)
{
    if (mCommentSearchedFrom >= 0 && from >= mCommentSearchedFrom && (mCommentFound < 0 || mCommentFound >= from))
        return mCommentFound;
    mCommentSearchedFrom = from;
    mCommentFound = md.indexOf(u"-->", from);
    return mCommentFound;
}

const QString* Reading::reference(qsizetype open, qsizetype close) const
{
    // A label that holds brackets is no reference: such labels never nest, so each part of the
    // text is folded for a look-up once at most.
    if (!mReferences || bracketAt(open)->holdsBrackets || close - open - 1 > maxLabel)
        return nullptr;
    const auto it = mReferences->constFind(foldedLabel(md.sliced(open + 1, close - open - 1)));
    return it == mReferences->cend() ? nullptr : &*it;
}

qsizetype Reading::linkAt(qsizetype open, qsizetype close, qsizetype to, QString& url) const
{
    const qsizetype after = close + 1;
    if (after < to && md[after] == u'(') {
        const qsizetype end = closerOf(after);
        if (end < 0 || end >= to)
            return -1;
        url = destinationOf(md.sliced(after + 1, end - after - 1));
        return end + 1;
    }
    if (!mReferences)
        return -1;
    if (after < to && md[after] == u'[') {
        const qsizetype end = closerOf(after);
        if (end < 0 || end >= to)
            return -1;
        const bool collapsed = md.sliced(after + 1, end - after - 1).trimmed().isEmpty();
        const QString* found = collapsed ? reference(open, close) : reference(after, end);
        if (!found)
            return -1;
        url = *found;
        return end + 1;
    }
    const QString* found = reference(open, close);
    if (!found)
        return -1;
    url = *found;
    return after;
}

// '<https://x.org>', '<a@b.org>': the index after the '>', or -1.
qsizetype Reading::autolinkAt(qsizetype i, qsizetype to) const
{
    const qsizetype start = i + 1;
    const QStringView rest = md.sliced(start, to - start);
    const auto stops = [](QChar c) { return c.isSpace() || c == u'<' || c == u'>'; };
    for (const QLatin1StringView scheme : {QLatin1StringView("https:"), QLatin1StringView("http:"),
             QLatin1StringView("ftp:"), QLatin1StringView("mailto:")}) {
        if (!AsciiText::StartsWithCaseless(rest, scheme))
            continue;
        qsizetype k = start + scheme.size();
        while (k < to && !stops(md[k]))
            ++k;
        return k < to && md[k] == u'>' ? k + 1 : -1;
    }
    qsizetype k = start;
    while (k < to && !stops(md[k]) && md[k] != u'@')
        ++k;
    if (k == start || k >= to || md[k] != u'@')
        return -1;
    const qsizetype domain = ++k;
    while (k < to && !stops(md[k]) && md[k] != u'@')
        ++k;
    return k > domain && k < to && md[k] == u'>' ? k + 1 : -1;
}

// '<b>', '</kbd>', '<img src="x"/>': the index after the '>', or -1.
qsizetype Reading::tagAt(qsizetype i, qsizetype to) const
{
    qsizetype j = i + 1;
    if (j < to && md[j] == u'/')
        ++j;
    if (j >= to || !isAsciiLetter(md[j].unicode()))
        return -1;
    ++j;
    while (j < to && (isAsciiAlnum(md[j].unicode()) || md[j] == u'-'))
        ++j;
    if (j < to && md[j] == u'>')
        return j + 1;
    if (j + 1 < to && md[j] == u'/' && md[j + 1] == u'>')
        return j + 2;
    if (j >= to || !md[j].isSpace())
        return -1;
    while (j < to && md[j] != u'<' && md[j] != u'>')
        ++j;
    return j < to && md[j] == u'>' ? j + 1 : -1;
}

// '&amp;', '&#65;', '&#x41;': the index of the ';', or -1.
qsizetype Reading::entityAt(qsizetype i, qsizetype to) const
{
    qsizetype j = i + 1;
    if (j < to && md[j] == u'#') {
        ++j;
        const bool hex = j < to && (md[j] == u'x' || md[j] == u'X');
        if (hex)
            ++j;
        const qsizetype digits = j;
        while (
            j < to && j - digits < (hex ? 6 : 7) && (hex ? isHexDigit(md[j].unicode()) : isAsciiDigit(md[j].unicode())))
            ++j;
        return j > digits && j < to && md[j] == u';' ? j : -1;
    }
    if (j >= to || !isAsciiLetter(md[j].unicode()))
        return -1;
    const qsizetype name = j++;
    while (j < to && j - name < 32 && isAsciiAlnum(md[j].unicode()))
        ++j;
    return j - name >= 2 && j < to && md[j] == u';' ? j : -1;
}

// 'https://x.org/pull/9' written out in the text: the index after it, or -1. Punctuation that ends
// a sentence and a closing bracket that opens nowhere in the address are not part of it.
qsizetype Reading::bareAddressAt(qsizetype i, qsizetype from, qsizetype to) const
{
    if (i > from && md[i - 1].isLetterOrNumber())
        return -1;
    const QStringView rest = md.sliced(i, to - i);
    qsizetype scheme = 0;
    if (AsciiText::StartsWithCaseless(rest, QLatin1StringView("https://")))
        scheme = 8;
    else if (AsciiText::StartsWithCaseless(rest, QLatin1StringView("http://")))
        scheme = 7;
    else
        return -1;
    qsizetype end = i + scheme;
    while (end < to) {
        const QChar c = md[end];
        if (c.isSpace() || c == u'<' || c == u'>' || c == u'"' || c == u'`')
            break;
        ++end;
    }
    // Balanced brackets belong to the address ('…/Foo_(bar)'); one that closes a bracket of the
    // text around it does not.
    const QStringView address = md.sliced(i, end - i);
    qsizetype rounds = address.count(u'(') - address.count(u')');
    qsizetype squares = address.count(u'[') - address.count(u']');
    while (end > i + scheme) {
        const char16_t last = md[end - 1].unicode();
        if (QStringView(u".,:;!?'*_~").contains(QChar(last))) {
            --end;
        } else if (last == u')' && rounds < 0) {
            --end;
            ++rounds;
        } else if (last == u']' && squares < 0) {
            --end;
            ++squares;
        } else {
            break;
        }
    }
    // A host at least.
    if (end <= i + scheme || md[i + scheme] == u'/')
        return -1;
    return end;
}

QString Reading::walk(qsizetype from, qsizetype to, int depth)
{
    QString out;
    out.reserve(to - from);
    std::vector<Delimiter> delimiters;
    qsizetype plainStart = from;
    const auto flushTo = [&](qsizetype upto) {
        if (upto > plainStart)
            out.append(md.sliced(plainStart, upto - plainStart));
    };
    qsizetype nextYield = from + yieldEvery;
    qsizetype i = from;
    while (i < to) {
        if (i >= nextYield) {
            mCancel.ThrowIfCancelled();
            nextYield = i + yieldEvery;
        }
        const char16_t c = md[i].unicode();
        if (!isSpecial(c)) {
            ++i;
            continue;
        }
        switch (c) {
        case u'\\':
            if (i + 1 < to && isAsciiPunctuation(md[i + 1].unicode())) {
                flushTo(i);
                out.append(md[i + 1]);
                i += 2;
                plainStart = i;
            } else {
                ++i;
            }
            continue;
        case u'`': {
            const qsizetype run = runAt(i, to);
            const qsizetype close = codeCloser(i + run, run, to);
            if (close < 0) {
                i += run;
                continue;
            }
            flushTo(i);
            QString code = md.sliced(i + run, close - i - run).toString();
            code.replace(u'\n', u' ');
            if (code.size() >= 2 && code.startsWith(u' ') && code.endsWith(u' ') && !code.trimmed().isEmpty())
                code = code.sliced(1, code.size() - 2);
            out += code;
            i = close + run;
            plainStart = i;
            continue;
        }
        case u'!':
        case u'[': {
            const bool image = c == u'!';
            if (image && !(i + 1 < to && md[i + 1] == u'[')) {
                ++i;
                continue;
            }
            const qsizetype open = image ? i + 1 : i;
            const qsizetype close = depth < maxDepth && !mBrackets.empty() ? closerOf(open) : -1;
            QString url;
            const qsizetype next = close >= 0 && close < to ? linkAt(open, close, to, url) : -1;
            if (next < 0) {
                ++i;
                continue;
            }
            const QString text = walk(open + 1, close, depth + 1);
            if (mLinks)
                mLinks->append({text, url});
            flushTo(i);
            out += text;
            i = next;
            plainStart = i;
            continue;
        }
        case u'<': {
            if (md.sliced(i, to - i).startsWith(u"<!--")) {
                const qsizetype end = commentEnd(i + 4);
                if (end >= 0 && end + 3 <= to) {
                    flushTo(i);
                    i = end + 3;
                    plainStart = i;
                    continue;
                }
            }
            if (const qsizetype end = autolinkAt(i, to); end >= 0) {
                flushTo(i);
                const QString url = md.sliced(i + 1, end - i - 2).toString();
                if (mLinks)
                    mLinks->append({url, url});
                out += url;
                i = end;
                plainStart = i;
                continue;
            }
            if (const qsizetype end = tagAt(i, to); end >= 0) {
                flushTo(i);
                // A line-break tag keeps the words apart.
                if (AsciiText::StartsWithCaseless(md.sliced(i, end - i), QLatin1StringView("<br")))
                    out += u' ';
                i = end;
                plainStart = i;
                continue;
            }
            ++i;
            continue;
        }
        case u'&': {
            const qsizetype semicolon = entityAt(i, to);
            const QString character = semicolon < 0 ? QString() : entityCharacter(md.sliced(i + 1, semicolon - i - 1));
            if (character.isEmpty()) {
                ++i;
                continue;
            }
            flushTo(i);
            out += character;
            i = semicolon + 1;
            plainStart = i;
            continue;
        }
        case u'h':
        case u'H': {
            const qsizetype end = bareAddressAt(i, from, to);
            if (end < 0) {
                ++i;
                continue;
            }
            flushTo(i);
            const QString url = md.sliced(i, end - i).toString();
            if (mLinks)
                mLinks->append({url, url});
            out += url;
            i = end;
            plainStart = i;
            continue;
        }
        default: { // '*', '_', '~'
            const qsizetype run = runAt(i, to);
            bool canOpen = !isSpaceAt(i + run, from, to);
            bool canClose = !isSpaceAt(i - 1, from, to);
            if (c == u'_') {
                // Inside a word ("snake_case") an underscore is a character.
                canOpen = canOpen && !isWordAt(i - 1, from, to);
                canClose = canClose && !isWordAt(i + run, from, to);
            }
            if (c == u'~' && run > 2)
                canOpen = canClose = false;
            if (canOpen || canClose) {
                flushTo(i);
                delimiters.push_back({out.size(), run, c, canOpen, canClose});
                out.append(md.sliced(i, run));
                plainStart = i + run;
            }
            i += run;
            continue;
        }
        }
    }
    flushTo(to);
    if (delimiters.empty())
        return out;

    // Emphasis as a reader sees it: a run that can close takes the nearest earlier run of the same
    // character that can open and is not taken; both vanish. Runs left unpaired stay as text.
    std::vector<char> gone(delimiters.size(), 0);
    std::vector<qint32> open[3];
    const auto stackOf = [&open](char16_t character) -> std::vector<qint32>& {
        return open[character == u'*' ? 0 : character == u'_' ? 1 : 2];
    };
    for (size_t k = 0; k < delimiters.size(); ++k) {
        const Delimiter& d = delimiters[k];
        std::vector<qint32>& stack = stackOf(d.character);
        if (d.canClose && !stack.empty()) {
            gone[size_t(stack.back())] = 1;
            gone[k] = 1;
            stack.pop_back();
            continue;
        }
        if (d.canOpen)
            stack.push_back(qint32(k));
    }
    QString text;
    text.reserve(out.size());
    qsizetype kept = 0;
    for (size_t k = 0; k < delimiters.size(); ++k) {
        if (!gone[k])
            continue;
        text.append(QStringView(out).sliced(kept, delimiters[k].at - kept));
        kept = delimiters[k].at + delimiters[k].length;
    }
    text.append(QStringView(out).sliced(kept));
    return text;
}

} // namespace

QString FoldedLabel(QStringView label)
{
    return foldedLabel(label);
}

QString PlainText(QStringView markdown, QList<Link>* links, const References* references, const CancelToken& cancel)
{
    Reading reading(markdown, links, references, cancel);
    return reading.walk(0, markdown.size(), 0);
}

} // namespace MarkdownText
