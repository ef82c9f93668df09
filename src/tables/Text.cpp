// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "Text.h"

#include "TextUnits.h"

#include <iterator>
#include <string>

namespace Text {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

enum class Needle { NoLetters, AsciiLetters, Other };

Needle kindOf(QStringView find)
{
    Needle kind = Needle::NoLetters;
    for (const QChar c : find) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return Needle::Other;
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
            kind = Needle::AsciiLetters;
    }
    return kind;
}

// Letter case only matters when the text to find holds a letter: no character folds onto an ASCII
// digit, blank or punctuation mark, so those are found with the much faster exact search.
Qt::CaseSensitivity sensitivityFor(const QString& find)
{
    return kindOf(find) == Needle::NoLetters ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// Case folding of every UTF-16 unit, for the search below. Surrogates stay as they are: no
// character outside the basic plane folds into it.
const char16_t* foldTable()
{
    static const auto table = [] {
        auto* t = new char16_t[0x10000];
        for (char32_t c = 0; c < 0x10000; ++c)
            t[c] = (c >= 0xD800 && c <= 0xDFFF) ? char16_t(c) : char16_t(QChar::toCaseFolded(c));
        return t;
    }();
    return table;
}

// Case-insensitive search for an ASCII text, much faster than the general one: every unit of the
// text searched is folded through a table and compared with the folded ASCII needle. Exactly as
// the general search, the Kelvin sign still matches 'k' and the long s 's'.
qsizetype findAscii(QStringView text, QStringView find, qsizetype from)
{
    const char16_t* fold = foldTable();
    const qsizetype m = find.size();
    char16_t needle[64];
    std::u16string longNeedle;
    char16_t* n = needle;
    if (m > qsizetype(std::size(needle))) {
        longNeedle.resize(size_t(m));
        n = longNeedle.data();
    }
    for (qsizetype k = 0; k < m; ++k)
        n[k] = fold[find.at(k).unicode()];
    const char16_t* h = text.utf16();
    const qsizetype last = text.size() - m;
    const char16_t first = n[0];
    // A needle that starts with a digit or a mark ('<br>', '&amp;', '(Feedback') starts only where
    // that very character stands, which the vectorised search of one character finds quickly.
    const bool firstIsLetter = (first >= u'a' && first <= u'z');
    for (qsizetype i = from; i <= last; ++i) {
        if (!firstIsLetter) {
            i = text.indexOf(QChar(first), i);
            if (i < 0 || i > last)
                return -1;
        } else if (fold[h[i]] != first) {
            continue;
        }
        qsizetype k = 1;
        while (k < m && fold[h[i + k]] == n[k])
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

// 0-based index of the first occurrence of find at or after from, or -1.
qsizetype find0(QStringView text, QStringView find, qsizetype from)
{
    if (find.isEmpty() || from < 0)
        return -1;
    switch (kindOf(find)) {
    case Needle::NoLetters:
        if (find.size() == 1)
            return text.indexOf(find.front(), from, Qt::CaseSensitive);
        return text.indexOf(find, from, Qt::CaseSensitive);
    case Needle::AsciiLetters:
        return findAscii(text, find, from);
    case Needle::Other:
        break;
    }
    return text.indexOf(find, from, Qt::CaseInsensitive);
}

} // namespace

qsizetype IndexOf(QStringView text, QStringView find, qsizetype from)
{
    return find0(text, find, from);
}

bool Equals(const QString& a, const QString& b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

int Len(const QString& text)
{
    return int(text.size());
}

QString Left(const QString& text, int count)
{
    if (count <= 0)
        return {};
    return text.left(count);
}

QString Right(const QString& text, int count)
{
    if (count <= 0)
        return {};
    return text.right(count);
}

QString Mid(const QString& text, int start)
{
    if (start < 1)
        return text;
    if (start > text.size())
        return {};
    return text.mid(start - 1);
}

// Positions before 1 hold no characters: the window [start, start + count) is cut to the text.
QString Mid(const QString& text, int start, int count)
{
    if (count <= 0)
        return {};
    qint64 first = start;
    qint64 last = qint64(start) + count - 1; // inclusive, 1-based
    if (first < 1)
        first = 1;
    if (last > text.size())
        last = text.size();
    if (first > last)
        return {};
    return text.mid(first - 1, last - first + 1);
}

int InStr(const QString& text, const QString& find)
{
    return InStr(1, text, find);
}

int InStr(int start, const QString& text, const QString& find)
{
    if (start < 1)
        start = 1;
    if (start > text.size())
        return 0;
    const qsizetype at = find0(text, find, start - 1);
    return at < 0 ? 0 : int(at + 1);
}

QString NthField(const QString& text, const QString& separator, int n)
{
    if (n < 1)
        return {};
    if (separator.isEmpty())
        return n == 1 ? text : QString();
    qsizetype from = 0;
    for (int field = 1;; ++field) {
        const qsizetype at = find0(text, separator, from);
        if (field == n)
            return at < 0 ? text.mid(from) : text.mid(from, at - from);
        if (at < 0)
            return {};
        from = at + separator.size();
    }
}

int CountFields(const QString& text, const QString& separator)
{
    if (separator.isEmpty())
        return 1;
    int count = 1;
    for (qsizetype at = find0(text, separator, 0); at >= 0; at = find0(text, separator, at + separator.size()))
        ++count;
    return count;
}

QStringList Split(const QString& text, const QString& separator)
{
    if (separator.isEmpty())
        return {text};
    return text.split(separator, Qt::KeepEmptyParts, sensitivityFor(separator));
}

QString Join(const QStringList& parts, const QString& separator)
{
    return parts.join(separator);
}

QString Replace(const QString& text, const QString& find, const QString& replacement)
{
    const qsizetype at = find0(text, find, 0);
    if (at < 0)
        return text;
    QString result = text;
    return result.replace(at, find.size(), replacement);
}

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement)
{
    qsizetype at = find0(text, find, 0);
    if (at < 0)
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype done = 0;
    while (at >= 0) {
        result.append(QStringView(text).sliced(done, at - done));
        result.append(replacement);
        done = at + find.size();
        at = find0(text, find, done);
    }
    result.append(QStringView(text).sliced(done));
    return result;
}

QString Trim(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && isBlank(text.at(first)))
        ++first;
    while (end > first && isBlank(text.at(end - 1)))
        --end;
    if (first == 0 && end == text.size())
        return text;
    return text.mid(first, end - first);
}

// Blanks and tabs before the number are skipped, so '  12 ...' reads as 12.
namespace {

template<class View> double val(View text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto at = [&text](qsizetype k) { return TextUnits::unitAt(text, k); };
    while (i < n && (at(i) == u' ' || at(i) == u'\t'))
        ++i;
    double sign = 1.0;
    if (i < n && (at(i) == u'+' || at(i) == u'-')) {
        if (at(i) == u'-')
            sign = -1.0;
        ++i;
    }
    double value = 0.0;
    bool anyDigit = false;
    while (i < n && at(i) >= u'0' && at(i) <= u'9') {
        value = value * 10.0 + double(at(i) - u'0');
        anyDigit = true;
        ++i;
    }
    if (i < n && at(i) == u'.') {
        ++i;
        double scale = 0.1;
        while (i < n && at(i) >= u'0' && at(i) <= u'9') {
            value += scale * double(at(i) - u'0');
            scale /= 10.0;
            anyDigit = true;
            ++i;
        }
    }
    return anyDigit ? sign * value : 0.0;
}

} // namespace

double Val(QStringView text)
{
    return val(text);
}

double Val(QByteArrayView utf8)
{
    return val(utf8);
}

QString Str(int value)
{
    return QString::number(value);
}

QString Chr(int code)
{
    if (code < 0 || code > 0x10FFFF)
        return {};
    const char32_t c = char32_t(code);
    return QString::fromUcs4(&c, 1);
}

int Asc(const QString& text)
{
    if (text.isEmpty())
        return 0;
    if (text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate())
        return int(QChar::surrogateToUcs4(text.at(0), text.at(1)));
    return text.at(0).unicode();
}

QString ReplaceLineEndings(const QString& text, const QString& lineEnd)
{
    QString result;
    result.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            result += lineEnd;
        } else if (c == u'\n') {
            result += lineEnd;
        } else {
            result += c;
        }
    }
    return result;
}

QString FromUtf8(QByteArrayView utf8)
{
    QString text = QString::fromUtf8(utf8);
    if (utf8.startsWith("\xEF\xBB\xBF"))
        text.prepend(QChar(0xFEFF));
    return text;
}

} // namespace Text
