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

// All the text inside the element just started, at any depth; the reader ends at its end. A loop
// with a depth count, so that deeply nested pages can't exhaust the stack.
template<class Reader> QString textInside(Reader& xml)
{
    QString text;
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
    return text;
}

// The first child of the element just started: its text, or for a child element the text inside
// it, or for a comment or processing instruction its value (the comment's text, the instruction's
// data). The reader ends at the element's end. False when the element has no child (an empty
// paragraph or heading, or a rule).
template<class Reader> bool firstChildValue(Reader& xml, QString& value)
{
    if (!nextChild(xml))
        return false;
    if (xml.tokenType() == QXmlStreamReader::StartElement)
        value = textInside(xml);
    else if (xml.tokenType() == QXmlStreamReader::ProcessingInstruction)
        value = xml.processingInstructionData().toString();
    else
        value = xml.text().toString();
    while (nextChild(xml))
        skipChild(xml);
    return true;
}

// The part of text between its first "[" and the "]" that follows, trimmed.
QString bracketed(const QString& text)
{
    return Text::Trim(Before(After(text, QStringLiteral("[")), QStringLiteral("]")));
}

// Text::ReplaceAll for a replacement no longer than what it replaces, done in place: the page is
// written over from the left, behind the search, so a large page is not copied for each step.
void replaceAllInPlace(QString& text, const QString& find, const QString& replacement)
{
    Q_ASSERT(replacement.size() <= find.size());
    int at = Text::InStr(1, text, find);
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
        at = Text::InStr(int(in + 1), text, find);
    }
    const qsizetype rest = text.size() - in;
    memmove(data + out, data + in, size_t(rest) * sizeof(QChar));
    text.truncate(out + rest);
}

void collapseBlankRuns(QString& text)
{
    QChar* const data = text.data();
    const qsizetype n = text.size();
    qsizetype out = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (data[i] == u' ' && out > 0 && data[out - 1] == u' ')
            continue;
        data[out++] = data[i];
    }
    text.truncate(out);
}

} // namespace

QString ReleaseNoteList_FogBugz::CleanedPage(QString text)
{
    replaceAllInPlace(
        text, QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">"), QString());
    // Every line end becomes a blank (after CRs are gone no CR LF pair is left), then every run
    // of blanks shrinks to one, which is where replacing pairs of blanks until none is left ends.
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    collapseBlankRuns(text);
    // "&amp;" is left to the parser, which reads it as "&"; a no-break space reads as a blank.
    replaceAllInPlace(text, QStringLiteral("&nbsp;"), blank);
    replaceAllInPlace(text, QStringLiteral("<br />"), Text::EndOfLine);
    replaceAllInPlace(text, QStringLiteral("<br>"), Text::EndOfLine);
    return XhtmlEntities::Resolved(text);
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
    const QString page = CleanedPage(std::move(text));
    QList<QString> rows;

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
        QString caseNumber;
        QString title;
        QString misc;
        QString feedback;
        const QString delim = ColDelim();

        while (nextChild(xml)) {
            if (xml.tokenType() != QXmlStreamReader::StartElement)
                continue;
            const QString name = xml.qualifiedName().toString();
            QString value;
            if (!firstChildValue(xml, value)) {
                YieldToEventLoop();
                continue;
            }
            // A tab would split a cell, so it reads as a blank.
            value.replace(u'\t', u' ');

            if (name.compare(u"h1", Qt::CaseInsensitive) == 0) {
                if (version.isEmpty() && Contains(value, QStringLiteral(":")))
                    version = Text::Replace(
                        Text::Trim(After(value, QStringLiteral(":"))), QStringLiteral("r"), QStringLiteral("."));
            } else if (name.compare(u"h2", Qt::CaseInsensitive) == 0) {
                caseNumber = QStringLiteral("#") + Text::Trim(Text::NthField(value, QStringLiteral(":"), 1));
                title = Text::Trim(Text::NthField(value, QStringLiteral(":"), 2));
                if (StartsWith(title, {QStringLiteral("[")})) {
                    misc = QStringLiteral("[") + bracketed(title) + QStringLiteral("]");
                    title = Text::Trim(After(title, QStringLiteral("]")));
                }
                if (Contains(title, QStringLiteral("["))) {
                    feedback = bracketed(title);
                    title = Text::Trim(Before(title, QStringLiteral("[")));
                }
            } else if (name.compare(u"p", Qt::CaseInsensitive) == 0) {
                QString type;
                if (Contains(value, QStringLiteral("["))) {
                    type = QStringLiteral("[") + bracketed(value) + QStringLiteral("]");
                    value = Text::Trim(After(value, QStringLiteral("]")));
                }
                const QString note = title + QStringLiteral(": ") + value;
                rows.append(
                    version + delim + type + delim + misc + delim + feedback + delim + caseNumber + delim + note);
                caseNumber.clear();
                title.clear();
                misc.clear();
                feedback.clear();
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
        rows.clear();
        QXmlStreamReader xml(page);
        // Prefixes are part of the name, as for a document model that doesn't process namespaces:
        // a prefix nobody declared is not an error.
        xml.setNamespaceProcessing(false);
        walk(xml);
        while (!xml.atEnd())
            xml.readNext();
        if (!addRowsOrSayWhy(xml, page, rows, whyNot))
            return false;
    } else {
        appendRows(rows);
    }
    return true;
}

bool ReleaseNoteList_FogBugz::addRowsOrSayWhy(
    const QXmlStreamReader& xml, const QString& page, const QList<QString>& rows, QString* whyNot)
{
    if (xml.hasError()) {
        const XmlException error = errorOf(xml, page);
        logXmlError(error);
        if (whyNot)
            *whyNot = QStringLiteral("line ") + error.Line + QStringLiteral(": ") + error.Message;
        return false;
    }
    appendRows(rows);
    return true;
}

void ReleaseNoteList_FogBugz::appendRows(const QList<QString>& rows)
{
    // Room for all of them at once, as many bytes as units and some for what isn't ASCII, so the
    // buffer doesn't move; what is left over is given back at the end, without a copy.
    qsizetype units = 0;
    for (const QString& row : rows)
        units += row.size();
    ReserveText(units + units / 2);
    for (const QString& row : rows)
        AppendRowCells({QStringView(row)});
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
