// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteList_RS.h"

#include "EventLoopYield.h"
#include "StringHelpers.h"
#include "Text.h"
#include "TextFile.h"

using namespace StringHelpers;
using Text::EndOfLine;

namespace {

const QString blank = QStringLiteral(" ");
const QString twelveBlanks = QString(12, u' ');
const QString sixBlanks = QString(6, u' ');
const QString titlePrefix = QStringLiteral("FogBugz Release Notes for ");

// Positions and lengths in a line count characters: a character outside the basic plane (an
// emoji) is two UTF-16 units but one character, and is never cut in half.
bool isPairAt(QStringView text, qsizetype i)
{
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
}

// The unit index reached after stepping count characters forward from unit index from.
qsizetype forwardChars(QStringView text, qsizetype from, qint64 count)
{
    qsizetype i = from;
    for (; count > 0 && i < text.size(); --count)
        i += isPairAt(text, i) ? 2 : 1;
    return i;
}

// The unit index reached after stepping count characters back from unit index from.
qsizetype backChars(QStringView text, qsizetype from, qint64 count)
{
    qsizetype i = from;
    for (; count > 0 && i > 0; --count)
        i -= (i >= 2 && text[i - 1].isLowSurrogate() && text[i - 2].isHighSurrogate()) ? 2 : 1;
    return i;
}

// At most count characters from the 1-based character position start; positions before 1 hold
// no characters.
QStringView midChars(QStringView text, qint64 start, qint64 count)
{
    qint64 last = start + count - 1;
    if (start < 1)
        start = 1;
    if (count <= 0 || start > last)
        return {};
    const qsizetype from = forwardChars(text, 0, start - 1);
    return text.sliced(from, forwardChars(text, from, last - start + 1) - from);
}

QStringView rightChars(QStringView text, qint64 count)
{
    return text.sliced(backChars(text, text.size(), count < 0 ? 0 : count));
}

// The 1-based character position of the character at unit index unit, counted no further than
// cap + 1: enough to tell whether it lies beyond position cap.
qint64 charPosition(QStringView text, qsizetype unit, qint64 cap)
{
    qint64 position = 1;
    for (qsizetype i = 0; i < unit && position <= cap; ++position)
        i += isPairAt(text, i) ? 2 : 1;
    return position;
}

bool isIndented(const QString& line)
{
    return StartsWith(line, {QStringLiteral("     "), QStringLiteral("\t")});
}

// A case line copied from the bug tracker: '123: Title'.
bool colonBeforeFirstBlank(const QString& line)
{
    const int colon = Text::InStr(line, QStringLiteral(":"));
    const int space = Text::InStr(line, blank);
    return colon > 0 && space > 0 && colon < space;
}

// Cheap tests of single characters first: most lines hold no '=', no tab and no run of blanks, and
// then the searches for the longer texts below can't find anything.
bool hasRunOfBlanks(const QString& line)
{
    const QChar* p = line.constData();
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (p[i] == u' ' && p[i - 1] == u' ')
            return true;
    }
    return false;
}

bool isSkipped(const QString& line, bool indented, const QString& pendingNote)
{
    const bool legend
        = line.contains(u'=') && (Contains(line, QStringLiteral("] = ")) || Contains(line, QStringLiteral(") = ")));
    return legend || Text::Equals(Text::Trim(line), QStringLiteral("Release Notes:"))
        || (indented && pendingNote.isEmpty()) || StartsWith(line, {QStringLiteral("Key:")});
}

QString normalized(QString line)
{
    if (line.contains(u'\t')) {
        const QString tab = QStringLiteral("\t");
        line = Text::Replace(line, tab, blank);
        line = Text::Replace(line, tab, blank);
        line = Text::Replace(line, tab, QStringLiteral(": "));
        line = Text::ReplaceAll(line, tab, blank);
    }
    if (hasRunOfBlanks(line)) {
        line = Text::ReplaceAll(line, twelveBlanks, QString());
        line = Text::ReplaceAll(line, sixBlanks, QString());
    }
    if (line.contains(u']')) {
        line = Text::ReplaceAll(line, QStringLiteral("] ["), QStringLiteral("]["));
        line = Text::ReplaceAll(line, QStringLiteral("] ("), QStringLiteral("]("));
    }
    return line;
}

bool isVersionLine(const QString& line, bool indented)
{
    if (indented)
        return false;
    const qsizetype colon = line.indexOf(u':');
    if (Text::Val(midChars(line, 1, 3)) >= 1 && (colon < 0 || charPosition(line, colon, 4) > 4))
        return true;
    if (StartsWith(line, {QStringLiteral("REALbasic")}) && Text::Val(midChars(line, 11, 4)) >= 1)
        return true;
    return StartsWith(line, {QStringLiteral("Version 5"), titlePrefix});
}

bool isNoteLine(const QString& line, bool indented)
{
    if (line.startsWith(u'[')) {
        const qsizetype fifth = forwardChars(line, 0, 4);
        if (fifth < line.size() && line.at(fifth) == u']')
            return true;
    }
    return !indented && colonBeforeFirstBlank(line);
}

} // namespace

void ReleaseNoteList_RS::Add(const QString& file)
{
    QString content;
    if (!TextFile::ReadAll(file, content))
        return;
    QStringList lines = TextFile::Lines(content);
    content = QString();
    Add(lines);
}

void ReleaseNoteList_RS::Add(QStringList& lines)
{
    QString version;
    QString type;
    QString misc;
    QString topic;
    QString note;

    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (;;) {
            QString line = lines.at(i);
            const bool indented = isIndented(line);
            if (isSkipped(line, indented, note))
                break;
            line = normalized(line);

            if (line.isEmpty()) {
                if (!note.isEmpty())
                    note += EndOfLine + EndOfLine;
                break;
            }

            if (isVersionLine(line, indented)) {
                if (StartsWith(line, {titlePrefix})) {
                    // A bug-tracker page's title copied into the file: it names the point release
                    // of the current version. The element is rewritten and read again.
                    lines[i] = midChars(version, 1, 4) + QStringLiteral(".") + rightChars(line, 3);
                    continue;
                }
                AppendRow(version, type, misc, topic, note);
                version = NormalizedVersionLine(line);
                note.clear();
                break;
            }

            if (isNoteLine(line, indented)) {
                AppendRow(version, type, misc, topic, note);
                if (colonBeforeFirstBlank(line))
                    line = ConvertedFromFogBugz(line);
                QString head = Before(line, QStringLiteral("] "));
                QString text = After(line, QStringLiteral("] "));
                if (text.isEmpty()) {
                    head = Before(line, QStringLiteral(") "));
                    text = After(line, QStringLiteral(") "));
                }
                type = Text::ReplaceAll(
                    QStringLiteral("[") + midChars(head, 2, 3) + QStringLiteral("]"), blank, QString());
                misc = Text::ReplaceAll(
                    QStringLiteral("[") + midChars(head, 7, 3) + QStringLiteral("]"), blank, QString());
                if (Contains(text, QStringLiteral(": ")))
                    topic = Before(text, QStringLiteral(": "));
                else
                    topic = Text::NthField(text, blank, 1) + blank + Text::NthField(text, blank, 2);
                note = text;
                break;
            }

            // A continuation: joined with a blank, or directly after a paragraph break.
            if (note.endsWith(EndOfLine))
                note += line;
            else
                note += blank + line;
            break;
        }
        YieldToEventLoop();
    }
    AppendRow(version, type, misc, topic, note);
    RowsComplete();
}

void ReleaseNoteList_RS::AppendRow(QString version, QString type, QString misc, QString topic, QString note)
{
    QString feedback;
    const int at = Text::InStr(note, QStringLiteral("(Feedback ID"));
    if (at > 0) {
        const QString fromId = Text::Mid(note, at + 1);
        feedback = Text::ReplaceAll(
            Before(Text::NthField(fromId, QStringLiteral(":"), 2), QStringLiteral(")")), blank, QString());
    }
    while (note.endsWith(EndOfLine))
        note.chop(1);

    version = Text::Trim(version);
    type = Text::Trim(type);
    misc = Text::Trim(misc);
    topic = Text::Trim(topic);
    note = Text::Trim(note);
    feedback = Text::Trim(feedback);

    if (StartsWith(note, {QStringLiteral("#")})) {
        note = After(note, QStringLiteral(": "));
        if (type == u"[]")
            type.clear();
        if (misc == u"[]")
            misc.clear();
    }
    if (note.isEmpty())
        return;
    const QString delim = ColDelim();
    AppendRowText(version + delim + type + delim + misc + delim + feedback + delim + topic + delim + note);
}

QString ReleaseNoteList_RS::ConvertedFromFogBugz(QString line)
{
    // The eight characters before "]:" are the ID; they go, with the "[" before them and the "]".
    const qsizetype at = line.indexOf(u"]:");
    QString feedbackId;
    if (at >= 0) {
        const qsizetype idStart = backChars(line, at, 8);
        feedbackId = line.sliced(idStart, at - idStart);
        line = QStringView(line).first(backChars(line, at, 9)) + QStringView(line).sliced(at + 1);
    }
    QString result = QStringLiteral("[   ][   ] #") + line;
    if (at >= 0)
        result += QStringLiteral(" (Feedback ID: ") + feedbackId + QStringLiteral(")");
    return result;
}

QString ReleaseNoteList_RS::NormalizedVersionLine(const QString& line)
{
    QString v = Text::Trim(line);
    v = Text::Replace(v, QStringLiteral("REALbasic "), QString());
    v = Text::Replace(v, QStringLiteral(" alpha "), QStringLiteral("a"));
    v = Text::Replace(v, QStringLiteral(" beta "), QStringLiteral("b"));
    v = Text::Replace(v, QStringLiteral(" FinalCandidate "), QStringLiteral("fc"));
    v = Text::Replace(v, QStringLiteral(" Final Candidate "), QStringLiteral("fc"));
    v = Text::Replace(v, QStringLiteral(" Release Notes"), QString());
    v = Text::Replace(v, QStringLiteral(" Release "), QStringLiteral("."));
    v = Text::Replace(v, QStringLiteral(" Realease "), QStringLiteral("."));
    v = Text::Replace(v, QStringLiteral("Version "), QString());
    if (Contains(v, blank))
        v = Before(v, blank);
    if (Text::Right(v, 1) == u"-")
        v.chop(1);
    v = Before(v, QStringLiteral(":"));
    v = Text::Replace(v, QStringLiteral(".r"), QStringLiteral("."));
    v = Text::ReplaceAll(v, blank, QString());
    if (StartsWith(v, {QStringLiteral("20")}))
        v = Text::Replace(v, QStringLiteral("."), QStringLiteral("r"));
    return v;
}

QString ReleaseNoteList_RS::RowSummary(int row) const
{
    QString version, type, misc, topic, note;
    GetItem(version, row, 0);
    GetItem(type, row, 1);
    GetItem(misc, row, 2);
    GetItem(topic, row, 4);
    GetItem(note, row, 5);

    QString summary = version;
    if (!type.isEmpty())
        summary += blank + type;
    if (!misc.isEmpty())
        summary += blank + misc;
    if (StartsWith(topic, {QStringLiteral("#")}))
        summary += QStringLiteral(" - Case ") + topic;
    if (!note.isEmpty()) {
        if (StartsWith(note, {QStringLiteral("#")}))
            summary += QStringLiteral(" - Case ") + Before(note, QStringLiteral(":"));
        summary += EndOfLine + EndOfLine + note;
    }
    return Text::Trim(summary);
}
