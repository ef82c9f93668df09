// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteList_FogBugz.h"

#include "EventLoopYield.h"
#include "ExceptionHelpers.h"
#include "Exceptions.h"
#include "ReleaseNoteHelpers.h"
#include "StringHelpers.h"
#include "Text.h"
#include "TextFile.h"

#include <QDomDocument>

using namespace StringHelpers;

namespace {

const QString blank = QStringLiteral(" ");

// Pages nested deeper than this are refused before the document model sees them: tearing down
// a very deep tree recurses once per level.
constexpr int maxDepth = 2000;

void logXmlError(const XmlException& e)
{
    ExceptionHelpers::Log(QStringLiteral("msg  = ") + e.Message, false);
    ExceptionHelpers::Log(QStringLiteral("line = ") + e.Line, false);
    ExceptionHelpers::Log(QStringLiteral("node = ") + e.Node, false);
}

// A quick count of open tags, so that a page nested absurdly deep is refused before the
// document model is built. Comments, declarations and self-closing tags don't nest.
void checkDepth(const QString& text)
{
    const QChar* const begin = text.constData();
    const qsizetype n = text.size();
    int depth = 0;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (begin[i] != u'<')
            continue;
        const QChar next = begin[i + 1];
        if (next == u'/') {
            --depth;
            continue;
        }
        if (next == u'!' || next == u'?')
            continue;
        qsizetype close = text.indexOf(u'>', i + 1);
        if (close < 0)
            return; // the parser will report the unclosed tag
        if (begin[close - 1] != u'/' && ++depth > maxDepth)
            throw XmlException(QStringLiteral("elements nested too deeply"),
                QString::number(QStringView(text).left(i).count(u'\n') + 1), Text::Mid(text, int(i) + 1, 80));
        i = close;
    }
}

QDomDocument parse(const QString& text)
{
    checkDepth(text);
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, &message, &line, &column)) {
        // The node is the text where the parser stopped, as far as the end of its line.
        const QString lineText = Text::NthField(text, Text::EndOfLine, line);
        throw XmlException(message, QString::number(line), Text::Mid(Text::Mid(lineText, column), 1, 80));
    }
    return document;
}

// The first node of the document that is not a declaration, a document type or a comment.
QDomNode firstContentNode(const QDomDocument& document)
{
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isProcessingInstruction() && !node.isDocumentType() && !node.isComment())
            return node;
    }
    return {};
}

bool isNamed(const QDomNode& node, const QString& name)
{
    return !node.isNull() && Text::Equals(node.nodeName(), name);
}

// The text of an element's first child: a text node's own text, or the text inside a child element.
QString valueOf(const QDomNode& first)
{
    if (first.isElement())
        return first.toElement().text();
    return first.nodeValue();
}

// The part of text between its first "[" and the "]" that follows, trimmed.
QString bracketed(const QString& text)
{
    return Text::Trim(Before(After(text, QStringLiteral("[")), QStringLiteral("]")));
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
    text = Text::ReplaceAll(
        text, QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">"), QString());
    // Every line end becomes a blank (after CRs are gone no CR LF pair is left), then every run
    // of blanks shrinks to one, which is where replacing pairs of blanks until none is left ends.
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    collapseBlankRuns(text);
    text = Text::ReplaceAll(text, QStringLiteral("&amp;"), QString());
    text = Text::ReplaceAll(text, QStringLiteral("&nbsp;"), QString());
    text = Text::ReplaceAll(text, QStringLiteral("<br />"), Text::EndOfLine);
    text = Text::ReplaceAll(text, QStringLiteral("<br>"), Text::EndOfLine);
    return text;
}

void ReleaseNoteList_FogBugz::Add(const QString& file)
{
    QString content;
    if (!TextFile::ReadAll(file, content))
        return;
    AddPage(content, ReleaseNoteHelpers::NormalizedReleaseVersion(file));
}

void ReleaseNoteList_FogBugz::AddPage(const QString& text, const QString& version)
{
    try {
        const QDomDocument document = parse(CleanedPage(text));
        Add(document, version);
    } catch (const XmlException& e) {
        logXmlError(e);
    }
}

void ReleaseNoteList_FogBugz::Add(const QDomDocument& document, const QString& fileVersion)
{
    try {
        const QDomNode html = firstContentNode(document);
        if (!isNamed(html, QStringLiteral("html")) || html.childNodes().size() < 2)
            return;
        const QDomNode body = html.childNodes().at(1);
        if (!isNamed(body, QStringLiteral("body")) || !body.hasChildNodes())
            return;
        const QDomNode div = body.firstChild();
        if (!isNamed(div, QStringLiteral("div")) || !div.hasChildNodes())
            return;

        QString version = fileVersion;
        QString caseNumber;
        QString title;
        QString misc;
        QString feedback;
        const QString delim = ColDelim();

        for (QDomNode element = div.firstChild(); !element.isNull(); element = element.nextSibling()) {
            const QDomNode first = element.firstChild();
            if (first.isNull()) {
                // An empty paragraph or heading, or a rule: nothing to read.
                YieldToEventLoop();
                continue;
            }
            // A tab would split a cell, so it reads as a blank.
            QString text = valueOf(first);
            text.replace(u'\t', u' ');

            if (isNamed(element, QStringLiteral("h1"))) {
                if (version.isEmpty() && Contains(text, QStringLiteral(":")))
                    version = Text::Replace(
                        Text::Trim(After(text, QStringLiteral(":"))), QStringLiteral("r"), QStringLiteral("."));
            } else if (isNamed(element, QStringLiteral("h2"))) {
                caseNumber = QStringLiteral("#") + Text::Trim(Text::NthField(text, QStringLiteral(":"), 1));
                title = Text::Trim(Text::NthField(text, QStringLiteral(":"), 2));
                if (StartsWith(title, {QStringLiteral("[")})) {
                    misc = QStringLiteral("[") + bracketed(title) + QStringLiteral("]");
                    title = Text::Trim(After(title, QStringLiteral("]")));
                }
                if (Contains(title, QStringLiteral("["))) {
                    feedback = bracketed(title);
                    title = Text::Trim(Before(title, QStringLiteral("[")));
                }
            } else if (isNamed(element, QStringLiteral("p"))) {
                QString type;
                if (Contains(text, QStringLiteral("["))) {
                    type = QStringLiteral("[") + bracketed(text) + QStringLiteral("]");
                    text = Text::Trim(After(text, QStringLiteral("]")));
                }
                const QString note = title + QStringLiteral(": ") + text;
                AppendRowText(
                    version + delim + type + delim + misc + delim + feedback + delim + caseNumber + delim + note);
                caseNumber.clear();
                title.clear();
                misc.clear();
                feedback.clear();
            }
            YieldToEventLoop();
        }
    } catch (const XmlException& e) {
        logXmlError(e);
    }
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
