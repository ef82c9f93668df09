// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "StringHelpers.h"

#include "Text.h"

#include <algorithm>
#include <numeric>

namespace StringHelpers {

QString After(const QString& text, const QString& find)
{
    // Positions from Text are 1-based, with 0 for not found, as the checks against 0 here rely on.
    // Example: After("a=b=c", "=") gives "b=c".
    const int at = Text::InStr(text, find);
    if (at == 0)
        return {};
    return Text::Mid(text, at + Text::Len(find));
}

QString Before(const QString& text, const QString& find)
{
    return Text::NthField(text, find, 1);
}

bool Contains(const QString& text, const QString& find)
{
    return Text::InStr(text, find) > 0;
}

int LastPosOf(const QString& text, const QString& find)
{
    int last = 0;
    // Each search restarts after the previous match, so matches don't overlap: "aaa" with "aa"
    // gives 1.
    for (int at = Text::InStr(text, find); at > 0; at = Text::InStr(at + Text::Len(find), text, find)) {
        last = at;
    }
    return last;
}

QString AfterLast(const QString& text, const QString& find)
{
    const int at = LastPosOf(text, find);
    if (at == 0)
        return {};
    return Text::Mid(text, at + Text::Len(find));
}

bool StartsWith(const QString& text, std::initializer_list<QString> prefixes)
{
    for (const QString& prefix : prefixes) {
        // The comparison ignores case; a prefix longer than the text is skipped instead of
        // compared.
        if (prefix.size() <= text.size()
            && QStringView(text).first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool EndsWith(const QString& text, std::initializer_list<QString> suffixes)
{
    for (const QString& suffix : suffixes) {
        if (suffix.size() <= text.size()
            && QStringView(text).last(suffix.size()).compare(suffix, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString Str(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

namespace {

QString closingQuoteFor(const QString& open)
{
    // Brackets close with their partner; any other character closes itself.
    if (open == u"{")
        return QStringLiteral("}");
    if (open == u"(")
        return QStringLiteral(")");
    if (open == u"<")
        return QStringLiteral(">");
    if (open == u"[")
        return QStringLiteral("]");
    return open;
}

bool isSeparator(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

// Splits at blanks, tabs and line breaks, keeping a quoted phrase as one word. Example: 'a "b c"
// d' with quote '"' gives a, b c, d.
QStringList Words(const QString& text, const QString& quote)
{
    const QString open = Text::Left(quote, 1);
    const QString close = closingQuoteFor(open);
    QStringList words;
    const int length = Text::Len(text);
    bool inWord = false;
    int wordStart = 0;
    int wordLength = 0;
    auto endWord = [&] {
        if (inWord)
            words.append(Text::Mid(text, wordStart, wordLength));
        inWord = false;
    };

    for (int pos = 1; pos <= length; ++pos) {
        const QChar c = text.at(pos - 1);
        if (!open.isEmpty() && Text::Equals(QString(c), open)) {
            endWord();
            if (pos == length)
                break;
            // Here the quote is at 3 and closes at 7, so Mid(text, 4, 3) is "b c". An empty phrase
            // adds nothing. An unclosed quote takes the rest of the text as its phrase and ends
            // the split.
            const int closeAt = Text::InStr(pos + 1, text, close);
            const int phraseEnd = closeAt > 0 ? closeAt - 1 : length;
            if (phraseEnd >= pos + 1)
                words.append(Text::Mid(text, pos + 1, phraseEnd - pos));
            if (closeAt == 0)
                break;
            pos = closeAt; // the loop's ++ resumes right after the closing quote
        } else if (isSeparator(c)) {
            endWord();
        } else if (!inWord) {
            inWord = true;
            wordStart = pos;
            wordLength = 1;
        } else {
            ++wordLength;
        }
    }
    endWord();
    return words;
}

std::vector<int> Ranks(const QStringList& texts, const std::function<int(const QString&, const QString&)>& compare)
{
    const size_t n = size_t(texts.size());
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps equal texts in their input order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(texts.at(a), texts.at(b)) < 0; });
    std::vector<int> ranks(n, 0);
    int rank = 0;
    for (size_t i = 0; i < n; ++i) {
        // Dense ranks, shared by texts that compare equal: ["b", "a", "b"] sorts to order [1, 0,
        // 2] and gives ranks [1, 0, 1].
        if (i > 0 && compare(texts.at(order[i - 1]), texts.at(order[i])) != 0)
            ++rank;
        ranks[size_t(order[i])] = rank;
    }
    return ranks;
}

} // namespace StringHelpers
