// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "RstText.h"

#include "AsciiText.h"

#include <array>
#include <limits>

namespace RstText {

namespace {

// The stretch, in characters, that a search for a closing mark covers at once, and how often the
// main loop checks for cancellation.
constexpr qsizetype lookEvery = 4096;
// Stands in mNoneFrom for a kind whose search has not failed yet, so no start position is ever at
// or past it.
constexpr qsizetype nowhere = std::numeric_limits<qsizetype>::max();
// Longer than any role's name or footnote's label.
constexpr qsizetype longestName = 40;

// What may stand before inline markup: the start, a blank or punctuation.
bool opensAt(QStringView s, qsizetype i)
{
    // Punctuation counts as an opener, so in '(*a*)' the '*' after '(' starts emphasis.
    return i == 0 || s[i - 1].isSpace() || s[i - 1].isPunct();
}

// What may follow inline markup: the end, a blank or punctuation.
bool closesBefore(QStringView s, qsizetype i)
{
    return i >= s.size() || s[i].isSpace() || s[i].isPunct();
}

// The characters of a role's name. ':' is among them so that a domain role such as 'py:func' is
// read as one name.
bool isNameChar(QChar c)
{
    return AsciiText::IsAlnum(c) || c == u'_' || c == u'-' || c == u'.' || c == u'+' || c == u':';
}

// The kinds of markup whose end is looked for.
enum Kind { Literal, Interpreted, Strong, Emphasis, Substitution, Kinds };

// Finds where markup ends. A search that finds no end finds none from anywhere after its start
// either: that is remembered, so that markup left open again and again costs one search.
class Ends
{
public:
    // Every kind starts with no failed search, so the first search of each kind always runs.
    Ends(QStringView s, const CancelToken& cancel)
        : mText(s)
        , mCancel(cancel)
    {
        mNoneFrom.fill(nowhere);
    }

    // Where markup of the kind, written as `mark`, ends from `from` on: the mark after something
    // other than a blank, and before a blank, punctuation or the end; -1 for nowhere.
    qsizetype find(Kind kind, QStringView mark, qsizetype from)
    {
        // A search from here would look only at marks after an earlier search's start, and all of
        // those were already turned down, so it fails at once.
        if (from >= mNoneFrom[kind])
            return -1;
        for (qsizetype at = from; at < mText.size();) {
            // Each indexOf is limited to one stretch, so that cancellation is checked between
            // stretches of a long text without a mark.
            const qsizetype end = std::min(mText.size(), at + lookEvery);
            const qsizetype found = mText.first(end).indexOf(mark, at);
            if (found < 0) {
                if (end == mText.size())
                    break;
                // The next stretch begins where a mark that the end of this one cut may begin.
                at = end - mark.size() + 1;
                mCancel.ThrowIfCancelled();
                continue;
            }
            // found > from keeps the markup from being empty; the character before the mark must
            // not be a blank, and what follows must close.
            if (found > from && !mText[found - 1].isSpace() && closesAfter(kind, found + mark.size()))
                return found;
            // This mark does not close ('*a*b*' at the middle '*'), so the search goes on from the
            // next character.
            at = found + 1;
        }
        // No end from here on; a later failure always has a smaller start, since larger ones
        // return early.
        mNoneFrom[kind] = from;
        return -1;
    }

private:
    bool closesAfter(Kind kind, qsizetype i) const
    {
        // Underscores after the mark belong to a hyperlink or anonymous reference and are skipped
        // before checking what follows.
        if (kind == Interpreted || kind == Substitution) {
            // '`name`_', '`text`:role:', '|name|__'
            while (i < mText.size() && mText[i] == u'_')
                ++i;
        }
        // A '*' right after the closing mark makes it part of '**', not the end of emphasis.
        if (kind == Emphasis && i < mText.size() && mText[i] == u'*')
            return false;
        return closesBefore(mText, i);
    }

    QStringView mText;
    const CancelToken& mCancel;
    std::array<qsizetype, Kinds> mNoneFrom {};
};

bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        if (!AsciiText::IsDigit(c))
            return false;
    }
    return true;
}

// 'title <target>': the title and the target; a text without them is its own title.
void splitTitle(QStringView content, QStringView& title, QStringView& target)
{
    title = content.trimmed();
    target = {};
    if (!title.endsWith(u'>'))
        return;
    const qsizetype open = title.lastIndexOf(u'<');
    if (open < 0 || (open > 0 && !title[open - 1].isSpace()))
        return;
    target = title.sliced(open + 1, title.size() - open - 2).trimmed();
    title = title.first(open).trimmed();
}

// What a role shows: ':issue:`12`' '#12', ':func:`~a.b`' 'b', ':ref:`title <label>`' 'title'.
QString roleText(QStringView role, QStringView content, Plain& out)
{
    // 'py:func' is 'func' of a domain.
    const qsizetype colon = role.lastIndexOf(u':');
    // The role's name is lower-cased and compared without its domain prefix.
    QString name = (colon >= 0 ? role.sliced(colon + 1) : role).toString().toLower();
    QStringView title;
    QStringView target;
    splitTitle(content, title, target);
    // An explicit title always wins, whatever the role.
    if (!target.isEmpty() && !title.isEmpty())
        return title.toString();
    // With only '<label>' written, the label is what is shown.
    if (title.isEmpty())
        title = target;
    // Comma-separated numbers each get the prefix: ':issue:`12, 13`' gives '#12, #13'. Any part
    // that is not all digits makes the whole title show as written. keep also records each number
    // in out.numbers.
    const auto numbered = [&](QStringView prefix, bool keep) {
        QStringList parts;
        for (QStringView part : title.split(u',')) {
            part = part.trimmed();
            if (!allDigits(part))
                return title.toString();
            parts.append(prefix + part);
            if (keep)
                out.numbers.append(part.toString());
        }
        return parts.join(QStringLiteral(", "));
    };
    if (name == u"issue" || name == u"issues" || name == u"ghissue" || name == u"pr" || name == u"pull"
        || name == u"ghpull" || name == u"bug")
        return numbered(u"#", false);
    if (name == u"gh")
        return numbered(u"gh-", false);
    if (name == u"mr")
        return numbered(u"!", true);
    if (name == u"bpo")
        return numbered(u"bpo-", false);
    if (name == u"user")
        return u'@' + title.toString();
    if (name == u"commit")
        return title.first(std::min<qsizetype>(title.size(), 7)).toString();
    if (name == u"cve")
        return QStringLiteral("CVE-") + title;
    if (name == u"cwe")
        return QStringLiteral("CWE-") + title;
    if (name == u"pep")
        return QStringLiteral("PEP ") + title;
    if (name == u"rfc")
        return QStringLiteral("RFC ") + title;
    QStringView text = title;
    // A leading '!' is dropped; a leading '~' keeps only what follows the last dot, so '~a.b'
    // gives 'b'.
    if (text.startsWith(u'!'))
        text = text.sliced(1);
    if (text.startsWith(u'~')) {
        text = text.sliced(1);
        const qsizetype dot = text.lastIndexOf(u'.');
        if (dot >= 0 && dot + 1 < text.size())
            text = text.sliced(dot + 1);
    }
    return text.toString();
}

} // namespace

QString FoldedName(QStringView name)
{
    // simplified() merges runs of blanks and trims, so 'Bug  12' and ' bug 12' both look up the
    // key 'bug 12'.
    return name.toString().simplified().toCaseFolded();
}

void PlainText(QStringView s, Plain& out, const Targets* targets, const CancelToken& cancel)
{
    const qsizetype n = s.size();
    Ends ends(s, cancel);
    QString& text = out.text;
    // Text is appended to out.text, never replacing what is already there.
    text.reserve(text.size() + n);
    qsizetype nextLook = lookEvery;
    // Interpreted text from the backquote at b on, with its role if one was written before it.
    const auto interpreted = [&](qsizetype b, QStringView role) -> qsizetype {
        // Content must start with a non-blank character; the closing backquote is searched for
        // through the shared Ends, so repeated open markup costs one search.
        const qsizetype close = b + 1 < n && !s[b + 1].isSpace() ? ends.find(Interpreted, u"`", b + 1) : -1;
        if (close < 0)
            return -1;
        const QStringView content = s.sliced(b + 1, close - b - 1);
        qsizetype after = close + 1;
        // A trailing role ('`text`:role:') is read only when no role was written before; the name
        // must be non-empty and end with ':'.
        if (role.isEmpty() && after + 1 < n && s[after] == u':') {
            // '`text`:role:'
            qsizetype end = after + 1;
            while (end < n && end - after <= longestName && isNameChar(s[end]) && s[end] != u':')
                ++end;
            if (end < n && s[end] == u':' && end > after + 1) {
                role = s.sliced(after + 1, end - after - 1);
                after = end + 1;
            }
        }
        // A role's text is used and underscores after it are not read as a hyperlink.
        if (!role.isEmpty()) {
            text += roleText(role, content, out);
            return after;
        }
        if (after < n && s[after] == u'_') {
            // A hyperlink: '`text <url>`_', '`name`_', '`name`__'.
            while (after < n && s[after] == u'_')
                ++after;
            QStringView title;
            QStringView target;
            splitTitle(content, title, target);
            Link link;
            // The link shows its title, or its target when no title was written. Without an
            // explicit target, the URL is looked up by the folded title; a link with no URL keeps
            // its text but is not recorded.
            link.text = (title.isEmpty() ? target : title).toString();
            if (!target.isEmpty())
                link.url = target.toString();
            else if (targets)
                link.url = targets->value(FoldedName(title));
            text += link.text;
            if (!link.url.isEmpty())
                out.links.append(link);
            return after;
        }
        text += content;
        return after;
    };
    for (qsizetype i = 0; i < n;) {
        if (i >= nextLook) {
            cancel.ThrowIfCancelled();
            nextLook = i + lookEvery;
        }
        const QChar c = s[i];
        switch (c.unicode()) {
        case u'\\':
            if (i + 1 < n) {
                if (!s[i + 1].isSpace())
                    text += s[i + 1];
                i += 2;
                continue;
            }
            break;
        case u'`':
            if (i + 1 < n && s[i + 1] == u'`') {
                // '``literal``'
                const qsizetype close
                    = opensAt(s, i) && i + 2 < n && !s[i + 2].isSpace() ? ends.find(Literal, u"``", i + 2) : -1;
                if (close < 0) {
                    // An unclosed '``' is copied, and scanning resumes after it, so the text that
                    // follows is still read for other markup.
                    text += u"``";
                    i += 2;
                    continue;
                }
                text += s.sliced(i + 2, close - i - 2);
                i = close + 2;
                continue;
            }
            if (opensAt(s, i)) {
                if (const qsizetype after = interpreted(i, {}); after >= 0) {
                    i = after;
                    continue;
                }
            }
            break;
        case u':': {
            // ':role:`text`'
            if (!opensAt(s, i))
                break;
            // The name scan stops at a ':' followed by '`', so ':py:func:`x`' yields the role
            // 'py:func'.
            qsizetype end = i + 1;
            while (end < n && end - i <= longestName && isNameChar(s[end])
                && !(s[end] == u':' && end + 1 < n && s[end + 1] == u'`'))
                ++end;
            if (end == i + 1 || end + 1 >= n || s[end] != u':' || s[end + 1] != u'`')
                break;
            if (const qsizetype after = interpreted(end + 1, s.sliced(i + 1, end - i - 1)); after >= 0) {
                i = after;
                continue;
            }
            break;
        }
        case u'*': {
            const bool strong = i + 1 < n && s[i + 1] == u'*';
            const qsizetype width = strong ? 2 : 1;
            // Asterisks that cannot open, such as those of '***' or ones followed by a blank, are
            // copied as written.
            if (!opensAt(s, i) || i + width >= n || s[i + width].isSpace() || s[i + width] == u'*') {
                text += s.sliced(i, width);
                i += width;
                continue;
            }
            const qsizetype close = ends.find(strong ? Strong : Emphasis, strong ? u"**" : u"*", i + width);
            if (close < 0) {
                text += s.sliced(i, width);
                i += width;
                continue;
            }
            text += s.sliced(i + width, close - i - width);
            i = close + width;
            continue;
        }
        case u'|': {
            // '|name|', '|name|_'
            const qsizetype close
                = opensAt(s, i) && i + 1 < n && !s[i + 1].isSpace() ? ends.find(Substitution, u"|", i + 1) : -1;
            if (close < 0)
                break;
            // A substitution shows its name, and any underscores after it are dropped.
            text += s.sliced(i + 1, close - i - 1);
            i = close + 1;
            while (i < n && s[i] == u'_')
                ++i;
            continue;
        }
        case u'[': {
            // A footnote or citation reference, '[1]_', '[#note]_': gone, with the blank before it.
            qsizetype close = i + 1;
            while (close < n && close - i <= longestName && s[close] != u']' && !s[close].isSpace())
                ++close;
            if (close > i + 1 && close + 1 < n && s[close] == u']' && s[close + 1] == u'_'
                && closesBefore(s, close + 2)) {
                // The reference and one blank before it go, so 'text [1]_.' becomes 'text.'.
                if (text.endsWith(u' '))
                    text.chop(1);
                i = close + 2;
                continue;
            }
            break;
        }
        case u'_': {
            // '_`target`' is its text; 'name_' a reference to a target, 'name__' an anonymous one.
            if (i + 1 < n && s[i + 1] == u'`' && opensAt(s, i)) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < n && s[end] == u'_')
                ++end;
            // One or two underscores after a name, before a blank, punctuation or the end, make a
            // reference. The name, already copied, is found by walking back over letters, digits,
            // '-' and '.'.
            if (i > 0 && s[i - 1].isLetterOrNumber() && end - i <= 2 && closesBefore(s, end)) {
                qsizetype start = i;
                while (start > 0 && (s[start - 1].isLetterOrNumber() || s[start - 1] == u'-' || s[start - 1] == u'.'))
                    --start;
                // A name preceded by '_' ('_name_') is not a reference, and its underscores are
                // kept.
                if (start == 0 || s[start - 1] != u'_') {
                    // Only a named reference (one underscore) is looked up; an anonymous one
                    // ('name__') just loses its underscores.
                    if (targets && end - i == 1) {
                        const QString url = targets->value(FoldedName(s.sliced(start, i - start)));
                        if (!url.isEmpty())
                            out.links.append({s.sliced(start, i - start).toString(), url});
                    }
                    i = end;
                    continue;
                }
            }
            // Other underscores stay as written: in 'snake_case' a letter follows, so it is no
            // reference.
            text += s.sliced(i, end - i);
            i = end;
            continue;
        }
        default:
            break;
        }
        text += c;
        ++i;
    }
}

} // namespace RstText
