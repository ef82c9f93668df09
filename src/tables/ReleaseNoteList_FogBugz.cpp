// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteList_FogBugz.h"

#include "EventLoopYield.h"
#include "ExceptionHelpers.h"
#include "Exceptions.h"
#include "PlainXmlReader.h"
#include "ReleaseNoteHelpers.h"
#include "StringHelpers.h"
#include "Text.h"
#include "TextFile.h"
#include "XhtmlEntities.h"

#include <QXmlStreamReader>

#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace StringHelpers;

namespace {

const QString blank = QStringLiteral(" ");

void logXmlError(const XmlException& e)
{
    ExceptionHelpers::Log(QStringLiteral("msg  = ") + e.Message, false);
    ExceptionHelpers::Log(QStringLiteral("line = ") + e.Line, false);
    ExceptionHelpers::Log(QStringLiteral("node = ") + e.Node, false);
}

// Names compare whole: a prefixed element ('x:p') is not the element without the prefix.
template<class Reader> bool isNamed(const Reader& xml, QStringView wanted)
{
    return xml.qualifiedName().compare(wanted, Qt::CaseInsensitive) == 0;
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
template<class Reader> void appendTextInside(Reader& xml, QString& text)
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
            text += xml.text();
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
template<class Reader> bool firstChildValue(Reader& xml, QString& value)
{
    if (!nextChild(xml))
        return false;
    value.resize(0);
    if (xml.tokenType() == QXmlStreamReader::StartElement)
        appendTextInside(xml, value);
    else if (xml.tokenType() == QXmlStreamReader::ProcessingInstruction)
        value.append(xml.processingInstructionData());
    else
        value.append(xml.text());
    while (nextChild(xml))
        skipChild(xml);
    return true;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Text::Trim, on a view.
QStringView trimmed(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// What follows the first c; nothing when there is no c.
QStringView after(QStringView text, char16_t c)
{
    const qsizetype at = text.indexOf(QChar(c));
    return at < 0 ? QStringView() : text.sliced(at + 1);
}

// What precedes the first c; all of it when there is no c.
QStringView before(QStringView text, char16_t c)
{
    const qsizetype at = text.indexOf(QChar(c));
    return at < 0 ? text : text.first(at);
}

// The part of text between its first "[" and the "]" that follows, trimmed.
QStringView bracketed(QStringView text)
{
    return trimmed(before(after(text, u'['), u']'));
}

void assign(QString& to, std::initializer_list<QStringView> parts)
{
    to.resize(0);
    for (QStringView part : parts)
        to.append(part);
}

enum class Element { Other, H1, H2, P };

// Names compare without regard to case; nothing but the ASCII capitals folds onto "h", "p" or a
// digit, so folding ASCII is enough.
Element elementNamed(QStringView name)
{
    const auto lower = [](QChar c) { return c.unicode() | ((c >= u'A' && c <= u'Z') ? 0x20 : 0); };
    if (name.size() == 1 && lower(name[0]) == u'p')
        return Element::P;
    if (name.size() == 2 && lower(name[0]) == u'h') {
        if (name[1] == u'1')
            return Element::H1;
        if (name[1] == u'2')
            return Element::H2;
    }
    return Element::Other;
}

using Search = qsizetype (*)(QStringView text, QStringView find, qsizetype from);

// Text::ReplaceAll for a replacement no longer than what it replaces, done in place: the page is
// written over from the left, behind the search, so a large page is not copied for each step.
// search finds as Text::IndexOf does.
void replaceAllInPlace(QString& text, const QString& find, const QString& replacement, Search search = Text::IndexOf)
{
    Q_ASSERT(replacement.size() <= find.size());
    qsizetype at = search(text, find, 0) + 1;
    if (at == 0)
        return;
    QChar* const data = text.data();
    qsizetype in = 0;
    qsizetype out = 0;
    while (at > 0) {
        const qsizetype match = at - 1;
        if (out != in)
            memmove(data + out, data + in, size_t(match - in) * sizeof(QChar));
        out += match - in;
        memcpy(data + out, replacement.constData(), size_t(replacement.size()) * sizeof(QChar));
        out += replacement.size();
        in = match + find.size();
        at = search(text, find, in) + 1;
    }
    const qsizetype rest = text.size() - in;
    memmove(data + out, data + in, size_t(rest) * sizeof(QChar));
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

// Every "<br />", then every "<br>", becomes a line end, in one pass: the two can't overlap, and a
// line end put in never makes a new one.
void lineBreaksInPlace(QString& text)
{
    const QStringView tag = u"<br";
    qsizetype at = findTag(text, tag, 0);
    if (at < 0)
        return;
    QChar* const data = text.data();
    qsizetype in = 0;
    qsizetype out = 0;
    while (at >= 0) {
        const QStringView rest = QStringView(text).sliced(at + tag.size());
        const qsizetype length = rest.startsWith(u" />") ? 6 : rest.startsWith(u'>') ? 4 : 0;
        if (length == 0) {
            at = findTag(text, tag, at + 1);
            continue;
        }
        if (out != in)
            memmove(data + out, data + in, size_t(at - in) * sizeof(QChar));
        out += at - in;
        data[out++] = u'\n';
        in = at + length;
        at = findTag(text, tag, in);
    }
    const qsizetype rest = text.size() - in;
    memmove(data + out, data + in, size_t(rest) * sizeof(QChar));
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

} // namespace

QString ReleaseNoteList_FogBugz::CleanedPage(QString text)
{
    CleanInPlace(text);
    return XhtmlEntities::Resolved(text);
}

void ReleaseNoteList_FogBugz::CleanInPlace(QString& text)
{
    replaceAllInPlace(text, QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">"),
        QString(), findTag);
    // Every line end becomes a blank (after CRs are gone no CR LF pair is left), then every run
    // of blanks shrinks to one, which is where replacing pairs of blanks until none is left ends.
    blanksForLineEnds(text);
    // "&amp;" is left to the parser, which reads it as "&"; a no-break space reads as a blank.
    replaceAllInPlace(text, QStringLiteral("&nbsp;"), blank);
    lineBreaksInPlace(text);
}

void ReleaseNoteList_FogBugz::Add(const QString& file)
{
    QString content;
    if (!TextFile::ReadAll(file, content))
        return;
    AddPage(std::move(content), ReleaseNoteHelpers::NormalizedReleaseVersion(file));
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

    // The walk: html, its second child body, body's first child div, then each element of the div.
    // A page of another shape is read to its end all the same, so that an error anywhere is seen.
    auto walk = [&](auto& xml) {
        while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
            if (xml.tokenType() == QXmlStreamReader::Characters && !xml.isWhitespace())
                return;
        }
        if (xml.atEnd() || !isNamed(xml, u"html"))
            return;
        if (!nextChild(xml))
            return;
        skipChild(xml);
        if (!nextChild(xml) || xml.tokenType() != QXmlStreamReader::StartElement || !isNamed(xml, u"body"))
            return;
        if (!nextChild(xml) || xml.tokenType() != QXmlStreamReader::StartElement || !isNamed(xml, u"div"))
            return;

        QString version = fileVersion;
        // What a heading says holds for the paragraphs after it, up to the first of them.
        QString caseNumber;
        QString title;
        QString misc;
        QString feedback;
        QString value;
        QString type;
        const QString delim = ColDelim();

        while (nextChild(xml)) {
            if (xml.tokenType() != QXmlStreamReader::StartElement)
                continue;
            const Element element = elementNamed(xml.qualifiedName());
            if (!firstChildValue(xml, value)) {
                YieldToEventLoop();
                continue;
            }
            // A tab would split a cell, so it reads as a blank.
            value.replace(u'\t', u' ');

            switch (element) {
            case Element::H1:
                if (version.isEmpty() && Contains(value, QStringLiteral(":")))
                    version = Text::Replace(
                        Text::Trim(After(value, QStringLiteral(":"))), QStringLiteral("r"), QStringLiteral("."));
                break;
            case Element::H2: {
                // "number: title" then perhaps ": more", which is dropped.
                const QStringView heading(value);
                const qsizetype colon = heading.indexOf(u':');
                assign(caseNumber, {u"#", trimmed(colon < 0 ? heading : heading.first(colon))});
                QStringView name = colon < 0 ? QStringView() : trimmed(before(heading.sliced(colon + 1), u':'));
                if (name.startsWith(u'[')) {
                    assign(misc, {u"[", bracketed(name), u"]"});
                    name = trimmed(after(name, u']'));
                }
                if (name.contains(u'[')) {
                    assign(feedback, {bracketed(name)});
                    name = trimmed(before(name, u'['));
                }
                assign(title, {name});
                break;
            }
            case Element::P: {
                QStringView body(value);
                type.resize(0);
                if (body.contains(u'[')) {
                    assign(type, {u"[", bracketed(body), u"]"});
                    body = trimmed(after(body, u']'));
                }
                // One append for the whole row: its length is known before a character is copied.
                rows += version % delim % type % delim % misc % delim % feedback % delim % caseNumber % delim % title
                    % QStringView(u": ") % body;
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
            YieldToEventLoop();
        }
    };
    // Most pages are plain XML, which the quick reader reads alone; any other page is read again
    // from the start by the full parser.
    PlainXmlReader plain(page);
    walk(plain);
    while (!plain.atEnd())
        plain.readNext();
    if (plain.OutOfReach()) {
        rows.resize(0);
        rowEnds.clear();
        QXmlStreamReader xml(page);
        // Prefixes are part of the name, as for a document model that doesn't process namespaces:
        // a prefix nobody declared is not an error.
        xml.setNamespaceProcessing(false);
        walk(xml);
        while (!xml.atEnd())
            xml.readNext();
        if (!sayWhy(xml, page, whyNot))
            return false;
    }
    appendRows(rows, rowEnds);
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
