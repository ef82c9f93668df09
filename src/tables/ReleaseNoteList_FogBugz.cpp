// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteList_FogBugz.h"

#include "ExceptionHelpers.h"
#include "Exceptions.h"
#include "PlainXmlReader.h"
#include "ReleaseNoteHelpers.h"
#include "StringHelpers.h"
#include "Text.h"
#include "TextFile.h"
#include "TextUnits.h"
#include "Utf8Text.h"
#include "XhtmlEntities.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace StringHelpers;
using namespace TextUnits;

namespace {

const QString blank = QStringLiteral(" ");

void logXmlError(const XmlException& e)
{
    ExceptionHelpers::Log(QStringLiteral("msg  = ") + e.Message, false);
    ExceptionHelpers::Log(QStringLiteral("line = ") + e.Line, false);
    ExceptionHelpers::Log(QStringLiteral("node = ") + e.Node, false);
}

// The view a reader gives its text in, and the string it is built up in.
template<class Reader> using ViewOf = decltype(std::declval<const Reader&>().text());
template<class Reader> using TextFor = typename TextOf<ViewOf<Reader>>::type;

// Names compare whole: a prefixed element ('x:p') is not the element without the prefix.
bool namedAs(QStringView name, QLatin1StringView wanted)
{
    return name.compare(wanted, Qt::CaseInsensitive) == 0;
}

// The quick reader's names are ASCII.
bool namedAs(QByteArrayView name, QLatin1StringView wanted)
{
    return Utf8Text::EqualsIgnoringAsciiCase(name, asciiOf(wanted));
}

template<class Reader> bool isNamed(const Reader& xml, QLatin1StringView wanted)
{
    return namedAs(xml.qualifiedName(), wanted);
}

XmlException errorOf(const QXmlStreamReader& xml, const QString& text)
{
    // The node is the text where the parser stopped, as far as 80 characters.
    const qsizetype at = qBound<qsizetype>(0, xml.characterOffset(), text.size());
    return XmlException(xml.errorString(), QString::number(xml.lineNumber()), text.mid(at, 80));
}

// Moves to the next child of the current element: an element, a text that is not only white
// space, a comment or a processing instruction. False at the element's end (or the document's).
template<class Reader> bool nextChild(Reader& xml)
{
    for (;;) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            return true;
        case QXmlStreamReader::Characters:
            if (!xml.isWhitespace())
                return true;
            break;
        case QXmlStreamReader::EndElement:
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
    }
}

// Skips what is left of the current child when it is an element.
template<class Reader> void skipChild(Reader& xml)
{
    if (xml.tokenType() != QXmlStreamReader::StartElement)
        return;
    for (qint64 depth = 1; depth > 0 && !xml.atEnd();) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement)
            ++depth;
        else if (token == QXmlStreamReader::EndElement)
            --depth;
    }
}

// All the text inside the element just started, at any depth, appended to text; the reader ends
// at its end. A loop with a depth count, so that deeply nested pages can't exhaust the stack.
template<class Reader, class Text> void appendTextInside(Reader& xml, Text& text)
{
    for (qint64 depth = 1; depth > 0 && !xml.atEnd();) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            append(text, xml.text());
            break;
        default:
            break;
        }
    }
}

// The first child of the element just started: its text, or for a child element the text inside
// it, or for a comment or processing instruction its value (the comment's text, the instruction's
// data). The reader ends at the element's end. False when the element has no child (an empty
// paragraph or heading, or a rule). The value's string is reused from one element to the next.
template<class Reader, class Text> bool firstChildValue(Reader& xml, Text& value)
{
    if (!nextChild(xml))
        return false;
    value.resize(0);
    if (xml.tokenType() == QXmlStreamReader::StartElement)
        appendTextInside(xml, value);
    else if (xml.tokenType() == QXmlStreamReader::ProcessingInstruction)
        append(value, xml.processingInstructionData());
    else
        append(value, xml.text());
    while (nextChild(xml))
        skipChild(xml);
    return true;
}

// What follows the first c; nothing when there is no c.
template<class View> View after(View text, char c)
{
    const qsizetype at = indexOfUnit(text, c);
    return at < 0 ? View() : text.sliced(at + 1);
}

// What precedes the first c; all of it when there is no c.
template<class View> View before(View text, char c)
{
    const qsizetype at = indexOfUnit(text, c);
    return at < 0 ? text : text.first(at);
}

// The part of text between its first "[" and the "]" that follows, trimmed.
template<class View> View bracketed(View text)
{
    return trimmed(before(after(text, '['), ']'));
}

void tabsAsBlanks(QString& text)
{
    text.replace(u'\t', u' ');
}

void tabsAsBlanks(ByteString& text)
{
    char* const data = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (data[i] == '\t')
            data[i] = ' ';
    }
}

enum class Element { Other, H1, H2, P };

// Names compare without regard to case; nothing but the ASCII capitals folds onto "h", "p" or a
// digit, so folding ASCII is enough.
template<class View> Element elementNamed(View name)
{
    const auto lower = [](char32_t c) { return c | ((c >= u'A' && c <= u'Z') ? 0x20 : 0); };
    const auto at = [&](qsizetype i) { return unitOf(name[i]); };
    if (name.size() == 1 && lower(at(0)) == u'p')
        return Element::P;
    if (name.size() == 2 && lower(at(0)) == u'h') {
        if (at(1) == u'1')
            return Element::H1;
        if (at(1) == u'2')
            return Element::H2;
    }
    return Element::Other;
}

// The walk: html, its second child body, body's first child div, then each element of the div.
// A page of another shape is read to its end all the same, so that an error anywhere is seen. The
// rows found go one after the other into rows, and where each ends into rowEnds.
template<class Reader>
void walkPage(Reader& xml, const TextFor<Reader>& fileVersion, const QString& delimiter, TextFor<Reader>& rows,
    std::vector<qsizetype>& rowEnds, const CancelToken& cancel)
{
    using View = ViewOf<Reader>;
    using Str = TextFor<Reader>;
    using M = Marks<View>;
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
        if (xml.tokenType() == QXmlStreamReader::Characters && !xml.isWhitespace())
            return;
    }
    if (xml.atEnd() || !isNamed(xml, QLatin1StringView("html")))
        return;
    if (!nextChild(xml))
        return;
    skipChild(xml);
    if (!nextChild(xml) || xml.tokenType() != QXmlStreamReader::StartElement
        || !isNamed(xml, QLatin1StringView("body")))
        return;
    if (!nextChild(xml) || xml.tokenType() != QXmlStreamReader::StartElement || !isNamed(xml, QLatin1StringView("div")))
        return;

    Str version = fileVersion;
    // What a heading says holds for the paragraphs after it, up to the first of them.
    Str caseNumber;
    Str title;
    Str misc;
    Str feedback;
    Str value;
    Str type;
    Str delimiterText;
    fromText(delimiter, delimiterText);
    const View delim(delimiterText);

    while (nextChild(xml)) {
        if (xml.tokenType() != QXmlStreamReader::StartElement)
            continue;
        const Element element = elementNamed(xml.qualifiedName());
        if (!firstChildValue(xml, value)) {
            cancel.ThrowIfCancelled();
            continue;
        }
        // A tab would split a cell, so it reads as a blank.
        tabsAsBlanks(value);

        switch (element) {
        case Element::H1:
            if (version.isEmpty() && indexOfUnit(View(value), ':') >= 0) {
                const QString text = toText(value);
                fromText(Text::Replace(
                             Text::Trim(After(text, QStringLiteral(":"))), QStringLiteral("r"), QStringLiteral(".")),
                    version);
            }
            break;
        case Element::H2: {
            // "number: title" then perhaps ": more", which is dropped.
            const View heading(value);
            const qsizetype colon = indexOfUnit(heading, ':');
            assign(caseNumber, {M::hash, trimmed(colon < 0 ? heading : heading.first(colon))});
            View name = colon < 0 ? View() : trimmed(before(heading.sliced(colon + 1), ':'));
            if (!name.isEmpty() && unitOf(name.front()) == u'[') {
                assign(misc, {M::open, bracketed(name), M::close});
                name = trimmed(after(name, ']'));
            }
            if (indexOfUnit(name, '[') >= 0) {
                assign(feedback, {bracketed(name)});
                name = trimmed(before(name, '['));
            }
            assign(title, {name});
            break;
        }
        case Element::P: {
            View body(value);
            type.resize(0);
            if (indexOfUnit(body, '[') >= 0) {
                assign(type, {M::open, bracketed(body), M::close});
                body = trimmed(after(body, ']'));
            }
            append(rows,
                {View(version), delim, View(type), delim, View(misc), delim, View(feedback), delim, View(caseNumber),
                    delim, View(title), M::colon, body});
            rowEnds.push_back(rows.size());
            caseNumber.resize(0);
            title.resize(0);
            misc.resize(0);
            feedback.resize(0);
            break;
        }
        case Element::Other:
            break;
        }
        cancel.ThrowIfCancelled();
    }
}

// Text::ReplaceAll for a replacement no longer than what it replaces, done in place: the page is
// written over from the left, behind the search, so a large page is not copied for each step.
// search(text, find, from) finds as Text::IndexOf does.
template<class Str, class View, class Search>
void replaceAllInPlace(Str& text, View find, View replacement, const Search& search)
{
    Q_ASSERT(replacement.size() <= find.size());
    qsizetype at = search(View(text), find, 0) + 1;
    if (at == 0)
        return;
    auto* const data = text.data();
    constexpr size_t unit = sizeof(*data);
    qsizetype in = 0;
    qsizetype out = 0;
    while (at > 0) {
        const qsizetype match = at - 1;
        if (out != in)
            memmove(data + out, data + in, size_t(match - in) * unit);
        out += match - in;
        if (!replacement.isEmpty())
            memcpy(data + out, replacement.data(), size_t(replacement.size()) * unit);
        out += replacement.size();
        in = match + find.size();
        at = search(View(text), find, in) + 1;
    }
    const qsizetype rest = text.size() - in;
    memmove(data + out, data + in, size_t(rest) * unit);
    text.truncate(out + rest);
}

// Where tag ("<", a letter other than "k" and "s", then anything) stands in text from from on,
// in any case, as Text::IndexOf finds it; or -1. Markup has a "<" every few words: the search
// looks for "<" and the letter side by side, eight places at a time where it can, and compares the
// rest only there. (Only the capital folds onto such a letter; other letters fold from signs too.)
qsizetype findTag(QStringView text, QStringView tag, qsizetype from)
{
    Q_ASSERT(tag.size() >= 2 && tag[0] == u'<' && tag[1] >= u'a' && tag[1] <= u'z' && tag[1] != u'k' && tag[1] != u's');
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    const char16_t letter = tag[1].unicode();
    const auto isTagAt = [&](qsizetype at) {
        return at + tag.size() <= n && text.sliced(at, tag.size()).compare(tag, Qt::CaseInsensitive) == 0;
    };
    qsizetype i = std::max<qsizetype>(from, 0);
#if defined(__SSE2__)
    const __m128i lessThan = _mm_set1_epi16(u'<');
    const __m128i lowerCase = _mm_set1_epi16(0x20);
    const __m128i wanted = _mm_set1_epi16(short(letter));
    for (; i + 9 <= n; i += 8) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        // Only the letter and its capital have it with the lower-case bit set.
        const __m128i both
            = _mm_and_si128(_mm_cmpeq_epi16(here, lessThan), _mm_cmpeq_epi16(_mm_or_si128(next, lowerCase), wanted));
        for (unsigned mask = unsigned(_mm_movemask_epi8(both)); mask != 0; mask &= mask - 1) {
            const qsizetype at = i + qsizetype(__builtin_ctz(mask) / 2);
            if (isTagAt(at))
                return at;
        }
    }
#endif
    for (; i + 1 < n; ++i) {
        if (p[i] == u'<' && (p[i + 1] | 0x20) == letter && isTagAt(i))
            return i;
    }
    return -1;
}

// findTag in UTF-8 text that holds neither of the two characters that fold onto ASCII letters:
// the tag's letters then match their capitals and nothing else. Sixteen places at a time.
qsizetype findTagUtf8(QByteArrayView text, QByteArrayView tag, qsizetype from)
{
    Q_ASSERT(tag.size() >= 2 && tag[0] == '<' && tag[1] >= 'a' && tag[1] <= 'z');
    const char* p = text.data();
    const qsizetype n = text.size();
    const char letter = tag[1];
    const auto isTagAt = [&](qsizetype at) {
        return at + tag.size() <= n && Utf8Text::EqualsIgnoringAsciiCase(text.sliced(at, tag.size()), tag);
    };
    qsizetype i = std::max<qsizetype>(from, 0);
#if defined(__SSE2__)
    const __m128i lessThan = _mm_set1_epi8('<');
    const __m128i lowerCase = _mm_set1_epi8(0x20);
    const __m128i wanted = _mm_set1_epi8(letter);
    for (; i + 17 <= n; i += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        const __m128i both
            = _mm_and_si128(_mm_cmpeq_epi8(here, lessThan), _mm_cmpeq_epi8(_mm_or_si128(next, lowerCase), wanted));
        for (unsigned mask = unsigned(_mm_movemask_epi8(both)); mask != 0; mask &= mask - 1) {
            const qsizetype at = i + qsizetype(__builtin_ctz(mask));
            if (isTagAt(at))
                return at;
        }
    }
#endif
    for (; i + 1 < n; ++i) {
        if (p[i] == '<' && char(p[i + 1] | 0x20) == letter && isTagAt(i))
            return i;
    }
    return -1;
}

// Every "<br />", then every "<br>", becomes a line end, in one pass: the two can't overlap, and a
// line end put in never makes a new one. findTag is the search for the tag in the text's encoding.
template<class Str, class View, class Search> void lineBreaksInPlace(Str& text, View tag, const Search& findTag)
{
    qsizetype at = findTag(View(text), tag, 0);
    if (at < 0)
        return;
    auto* const data = text.data();
    constexpr size_t unit = sizeof(*data);
    qsizetype in = 0;
    qsizetype out = 0;
    while (at >= 0) {
        const View rest = View(text).sliced(at + tag.size());
        const qsizetype length = hasPrefix(rest, QLatin1StringView(" />")) ? 6
            : hasPrefix(rest, QLatin1StringView(">"))                      ? 4
                                                                           : 0;
        if (length == 0) {
            at = findTag(View(text), tag, at + 1);
            continue;
        }
        if (out != in)
            memmove(data + out, data + in, size_t(at - in) * unit);
        out += at - in;
        data[out++] = std::remove_reference_t<decltype(*data)>(u'\n');
        in = at + length;
        at = findTag(View(text), tag, in);
    }
    const qsizetype rest = text.size() - in;
    memmove(data + out, data + in, size_t(rest) * unit);
    text.truncate(out + rest);
}

// Every CR and LF becomes a blank, then every run of blanks shrinks to one; in one pass.
void blanksForLineEnds(QString& text)
{
    char16_t* const data = reinterpret_cast<char16_t*>(text.data());
    const qsizetype n = text.size();
    qsizetype out = 0;
    bool afterBlank = false;
    const auto take = [&](char16_t c) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
        if (c == u' ' && afterBlank)
            return;
        afterBlank = c == u' ';
        data[out++] = c;
    };
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight at a time while there is no line end and no blank right after another: such a stretch
    // stays as it is, only moved down. Anything else is done one character at a time below.
    const __m128i space = _mm_set1_epi16(u' ');
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    while (i + 8 <= n) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i lineEnds = _mm_or_si128(_mm_cmpeq_epi16(c, cr), _mm_cmpeq_epi16(c, lf));
        // Two bits per character.
        const unsigned blanks = unsigned(_mm_movemask_epi8(_mm_or_si128(lineEnds, _mm_cmpeq_epi16(c, space))));
        const unsigned blankBefore = (blanks << 2) | (afterBlank ? 3u : 0u);
        if (_mm_movemask_epi8(lineEnds) != 0 || (blanks & blankBefore) != 0) {
            for (const qsizetype end = i + 8; i < end; ++i)
                take(data[i]);
            continue;
        }
        // The eight are read already, so writing them lower down overwrites nothing unread.
        if (out != i)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(data + out), c);
        out += 8;
        i += 8;
        afterBlank = (blanks & 0x8000u) != 0;
    }
#endif
    for (; i < n; ++i)
        take(data[i]);
    text.truncate(out);
}

// blanksForLineEnds for UTF-8, sixteen bytes at a time: the n bytes from in go to out, which may
// be in itself, going on from afterBlank (whether what was written before ends in a blank).
// Returns how many bytes were written.
qsizetype blanksForLineEnds(const char* in, qsizetype n, char* data, bool& afterBlank)
{
    qsizetype out = 0;
    const auto take = [&](char c) {
        if (c == '\r' || c == '\n')
            c = ' ';
        if (c == ' ' && afterBlank)
            return;
        afterBlank = c == ' ';
        data[out++] = c;
    };
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (i + 16 <= n) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i lineEnds = _mm_or_si128(_mm_cmpeq_epi8(c, cr), _mm_cmpeq_epi8(c, lf));
        const unsigned blanks = unsigned(_mm_movemask_epi8(_mm_or_si128(lineEnds, _mm_cmpeq_epi8(c, space))));
        const unsigned blankBefore = (blanks << 1) | (afterBlank ? 1u : 0u);
        if (_mm_movemask_epi8(lineEnds) != 0 || (blanks & blankBefore) != 0) {
            for (const qsizetype end = i + 16; i < end; ++i)
                take(in[i]);
            continue;
        }
        // The sixteen are read already, so writing them lower down overwrites nothing unread.
        if (data + out != in + i)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(data + out), c);
        out += 16;
        i += 16;
        afterBlank = (blanks & 0x8000u) != 0;
    }
#endif
    for (; i < n; ++i)
        take(in[i]);
    return out;
}

const QString metaTag = QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">");

// CleanInPlace for the UTF-8 of a page without the two characters that fold onto ASCII letters,
// into page. Its first two steps are taken as the bytes are copied: the bytes between meta tags go
// through the merging of blanks one stretch after the other, as the page without them would.
void cleanInto(QByteArrayView bytes, QByteArray& page)
{
    static const QByteArray meta = metaTag.toUtf8();
    page.resize(bytes.size());
    char* const out = page.data();
    qsizetype written = 0;
    bool afterBlank = false;
    qsizetype in = 0;
    for (qsizetype at = findTagUtf8(bytes, meta, 0);; at = findTagUtf8(bytes, meta, in)) {
        const qsizetype end = at < 0 ? bytes.size() : at;
        written += blanksForLineEnds(bytes.data() + in, end - in, out + written, afterBlank);
        if (at < 0)
            break;
        in = at + meta.size();
    }
    page.truncate(written);
    replaceAllInPlace(page, QByteArrayView("&nbsp;"), QByteArrayView(" "), Utf8Text::IndexOfIgnoringAsciiCase);
    lineBreaksInPlace(page, QByteArrayView("<br"), findTagUtf8);
}

} // namespace

QString ReleaseNoteList_FogBugz::CleanedPage(QString text)
{
    CleanInPlace(text);
    return XhtmlEntities::Resolved(text);
}

void ReleaseNoteList_FogBugz::CleanInPlace(QString& text)
{
    replaceAllInPlace(text, QStringView(metaTag), QStringView(), findTag);
    // Every line end becomes a blank (after CRs are gone no CR LF pair is left), then every run
    // of blanks shrinks to one, which is where replacing pairs of blanks until none is left ends.
    blanksForLineEnds(text);
    // "&amp;" is left to the parser, which reads it as "&"; a no-break space reads as a blank.
    replaceAllInPlace(text, QStringView(u"&nbsp;"), QStringView(blank),
        [](QStringView in, QStringView find, qsizetype from) { return Text::IndexOf(in, find, from); });
    lineBreaksInPlace(text, QStringView(u"<br"), findTag);
}

void ReleaseNoteList_FogBugz::Add(const QString& file)
{
    QByteArray bytes;
    QString whyNot;
    if (!TextFile::ReadBytes(QFile::encodeName(file), bytes, whyNot))
        return;
    const QString version = ReleaseNoteHelpers::NormalizedReleaseVersion(file);
    QByteArray page;
    ByteString rows;
    if (!AddPageUtf8(bytes, page, rows, version))
        AddPage(TextFile::Decode(bytes), version);
}

bool ReleaseNoteList_FogBugz::AddPage(QString text, const QString& fileVersion, QString* whyNot)
{
    QString rows;
    return AddPageInPlace(text, rows, fileVersion, whyNot);
}

bool ReleaseNoteList_FogBugz::AddPageInPlace(QString& text, QString& rows, const QString& fileVersion, QString* whyNot)
{
    CleanInPlace(text);
    const QString page = XhtmlEntities::Resolved(text);
    // The rows found, one after the other, and where each ends: held until the whole page is read,
    // since a page the quick reader gives up on is read again from the start. A page's rows take
    // about as much as the page.
    rows.resize(0);
    rows.reserve(page.size());
    std::vector<qsizetype> rowEnds;

    // Most pages are plain XML, which the quick reader reads alone; any other page is read again
    // from the start by the full parser.
    PlainXmlReader plain(page);
    walkPage(plain, fileVersion, ColDelim(), rows, rowEnds, cancelToken());
    while (!plain.atEnd())
        plain.readNext();
    if (plain.OutOfReach()) {
        rows.resize(0);
        rowEnds.clear();
        QXmlStreamReader xml(page);
        // Prefixes are part of the name, as for a document model that doesn't process namespaces:
        // a prefix nobody declared is not an error.
        xml.setNamespaceProcessing(false);
        walkPage(xml, fileVersion, ColDelim(), rows, rowEnds, cancelToken());
        while (!xml.atEnd())
            xml.readNext();
        if (!sayWhy(xml, page, whyNot))
            return false;
    }
    appendRows(rows, rowEnds);
    return true;
}

bool ReleaseNoteList_FogBugz::AddPageUtf8(
    QByteArrayView bytes, QByteArray& page, ByteString& rows, const QString& fileVersion)
{
    // Tags and entities compare without regard to case.
    bytes = Utf8Text::WithoutMark(bytes);
    if (!Utf8Text::ReadsAsBytes(bytes))
        return false;
    cleanInto(bytes, page);
    // Only the five entities XML knows stand in a page the quick reader reads to its end: none of
    // them is resolved before parsing, so the page is as it would be after resolving.
    rows.resize(0);
    rows.reserve(page.size());
    std::vector<qsizetype> rowEnds;
    PlainXmlReaderUtf8 plain(page);
    ByteString version;
    version = fileVersion.toUtf8();
    walkPage(plain, version, ColDelim(), rows, rowEnds, cancelToken());
    while (!plain.atEnd())
        plain.readNext();
    if (plain.OutOfReach())
        return false;
    ReserveText(rows.size());
    ReserveRows(qsizetype(rowEnds.size()));
    qsizetype start = 0;
    for (const qsizetype end : rowEnds) {
        AppendRowUtf8(QByteArrayView(rows).sliced(start, end - start));
        start = end;
    }
    RowsComplete();
    return true;
}

bool ReleaseNoteList_FogBugz::sayWhy(const QXmlStreamReader& xml, const QString& page, QString* whyNot)
{
    if (!xml.hasError())
        return true;
    const XmlException error = errorOf(xml, page);
    logXmlError(error);
    if (whyNot)
        *whyNot = QStringLiteral("line ") + error.Line + QStringLiteral(": ") + error.Message;
    return false;
}

void ReleaseNoteList_FogBugz::appendRows(const QString& rows, const std::vector<qsizetype>& rowEnds)
{
    // Room for all of them at once, as many bytes as units and some for what isn't ASCII, so the
    // buffer doesn't move; what is left over is given back at the end, without a copy.
    ReserveText(rows.size() + rows.size() / 2);
    ReserveRows(qsizetype(rowEnds.size()));
    qsizetype start = 0;
    for (const qsizetype end : rowEnds) {
        AppendRowCells({QStringView(rows).sliced(start, end - start)});
        start = end;
    }
    RowsComplete();
}

QString ReleaseNoteList_FogBugz::RowSummary(int row) const
{
    QString version, type, feedback, topic, note;
    GetItem(version, row, 0);
    GetItem(type, row, 1);
    GetItem(feedback, row, 3);
    GetItem(topic, row, 4);
    GetItem(note, row, 5);

    QString summary = version;
    if (!type.isEmpty())
        summary += blank + type;
    if (!topic.isEmpty())
        summary += QStringLiteral(" - Case ") + topic;
    if (!note.isEmpty())
        summary += Text::EndOfLine + Text::EndOfLine + note;
    if (!feedback.isEmpty())
        summary += QStringLiteral(" (Feedback ID: ") + feedback + QStringLiteral(")");
    return Text::Trim(summary);
}

std::unique_ptr<StringTable> ReleaseNoteList_FogBugz::Copy() const
{
    auto copy = std::make_unique<ReleaseNoteList_FogBugz>();
    copy->CopyRowsFrom(*this);
    return copy;
}
