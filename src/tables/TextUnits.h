// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "ByteString.h"
#include "Utf8Text.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <initializer_list>

// What a reader that parses either UTF-16 text (QStringView, built up in QString) or a file's UTF-8
// bytes as they are (QByteArrayView, built up in ByteString) does the same way in both: the marks
// it looks for and puts in are single units in either.
namespace TextUnits {

inline char32_t unitOf(QChar c)
{
    return c.unicode();
}

inline char32_t unitOf(char c)
{
    return static_cast<unsigned char>(c);
}

template<class View> char32_t unitAt(View text, qsizetype i)
{
    return unitOf(text[i]);
}

// The string a view's text is built up in.
template<class View> struct TextOf;
template<> struct TextOf<QStringView>
{
    using type = QString;
};
template<> struct TextOf<QByteArrayView>
{
    using type = ByteString;
};

inline QString toText(QStringView text)
{
    return text.toString();
}

inline QString toText(QByteArrayView utf8)
{
    return Utf8Text::ToText(utf8);
}

inline void fromText(const QString& text, QString& to)
{
    to = text;
}

inline void fromText(const QString& text, ByteString& to)
{
    to = text.toUtf8();
}

inline QByteArrayView asciiOf(QLatin1StringView ascii)
{
    return QByteArrayView(ascii.data(), ascii.size());
}

inline qsizetype indexOfUnit(QStringView text, char c, qsizetype from = 0)
{
    return text.indexOf(QChar(char16_t(c)), from);
}

// memchr itself: the library's search of a view sets up more than a line's search needs.
inline qsizetype indexOfUnit(QByteArrayView text, char c, qsizetype from = 0)
{
    if (from >= text.size())
        return -1;
    const void* hit = memchr(text.data() + from, c, size_t(text.size() - from));
    return hit ? static_cast<const char*>(hit) - text.data() : -1;
}

template<class View> bool startsWithUnit(View text, char c)
{
    return !text.isEmpty() && unitAt(text, 0) == char32_t(c);
}

// Whether text starts with the ASCII text, letter case and all.
inline bool hasPrefix(QStringView text, QLatin1StringView prefix)
{
    return text.startsWith(prefix);
}

inline bool hasPrefix(QByteArrayView text, QLatin1StringView prefix)
{
    return text.startsWith(asciiOf(prefix));
}

inline bool isBlankUnit(char32_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Text::Trim, on a view.
template<class View> View trimmed(View text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && isBlankUnit(unitAt(text, first)))
        ++first;
    while (end > first && isBlankUnit(unitAt(text, end - 1)))
        --end;
    return text.sliced(first, end - first);
}

// Appends the parts, all at once: the room is made once and each part copied into it.
template<class Text, class View> void append(Text& to, std::initializer_list<View> parts)
{
    qsizetype size = to.size();
    for (View part : parts)
        size += part.size();
    if (size > to.capacity())
        to.reserve(std::max(size, 2 * to.capacity()));
    qsizetype at = to.size();
    to.resize(size);
    auto* const data = to.data();
    for (View part : parts) {
        if (!part.isEmpty())
            memcpy(data + at, part.data(), size_t(part.size()) * sizeof(*data));
        at += part.size();
    }
}

template<class Text, class View> void append(Text& to, View part)
{
    append(to, {part});
}

template<class Text, class View> void assign(Text& to, std::initializer_list<View> parts)
{
    to.resize(0);
    append(to, parts);
}

template<class Text, class View> void assign(Text& to, View part)
{
    assign(to, {part});
}

// The marks the readers put into text, in either encoding.
template<class View> struct Marks;
template<> struct Marks<QStringView>
{
    static constexpr QStringView blank = u" ";
    static constexpr QStringView dot = u".";
    static constexpr QStringView hash = u"#";
    static constexpr QStringView open = u"[";
    static constexpr QStringView close = u"]";
    static constexpr QStringView colon = u": ";
    static constexpr QStringView paragraphBreak = u"\n\n";
};
template<> struct Marks<QByteArrayView>
{
    static constexpr QByteArrayView blank = " ";
    static constexpr QByteArrayView dot = ".";
    static constexpr QByteArrayView hash = "#";
    static constexpr QByteArrayView open = "[";
    static constexpr QByteArrayView close = "]";
    static constexpr QByteArrayView colon = ": ";
    static constexpr QByteArrayView paragraphBreak = "\n\n";
};

} // namespace TextUnits
