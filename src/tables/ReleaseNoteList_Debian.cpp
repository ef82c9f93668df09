// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteList_Debian.h"

#include "EventLoopYield.h"
#include "GzipFile.h"
#include "Text.h"
#include "TextFile.h"

#include <QRegularExpression>

using Text::EndOfLine;

namespace {

const QRegularExpression& entryLine()
{
    // 'package (version) distribution ...; urgency=...': the keywords after the ";" tell an entry from
    // the '1.2.0 (2024-05-01)' of an upstream changelog.
    static const QRegularExpression re(QStringLiteral(
        R"(^([A-Za-z0-9][A-Za-z0-9+.\-_]*)\s+\(([^()\s]+)\)\s*([^;]*?)\s*;\s*[A-Za-z][A-Za-z0-9_-]*\s*=.*$)"));
    return re;
}

const QRegularExpression& closesText()
{
    // As Debian's archive tools read it: "Closes:" and a list of bug numbers.
    static const QRegularExpression re(QStringLiteral(R"(closes:\s*(?:bug)?#?\s?\d+(?:,\s*(?:bug)?#?\s?\d+)*)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& cveName()
{
    static const QRegularExpression re(
        QStringLiteral(R"(\bCVE-\d{4}-\d{4,}\b)"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

qsizetype indentOf(QStringView line)
{
    qsizetype i = 0;
    qsizetype width = 0;
    for (; i < line.size() && (line[i] == u' ' || line[i] == u'\t'); ++i)
        width += line[i] == u'\t' ? 8 - width % 8 : 1;
    return width;
}

bool isBlank(QStringView line)
{
    return line.trimmed().isEmpty();
}

// A list item's marker ("* ", "- ", "+ ") after the indentation; the text after it in text.
bool isItem(QStringView trimmedLine, QStringView& text)
{
    if (trimmedLine.isEmpty() || (trimmedLine[0] != u'*' && trimmedLine[0] != u'-' && trimmedLine[0] != u'+'))
        return false;
    if (trimmedLine.size() == 1) {
        text = {};
        return true;
    }
    if (trimmedLine[1] != u' ' && trimmedLine[1] != u'\t')
        return false;
    // " -- " begins the trailer, not an item.
    if (trimmedLine.startsWith(u"-- "))
        return false;
    text = trimmedLine.sliced(2).trimmed();
    return true;
}

// The vendor reader's topic: the text up to its first ": ", or else its first two words.
QString topicOf(QStringView note)
{
    const qsizetype lineEnd = note.indexOf(u'\n');
    const QStringView first = lineEnd < 0 ? note : note.first(lineEnd);
    const qsizetype colon = first.indexOf(u": ");
    if (colon >= 0)
        return first.first(colon).trimmed().toString();
    const QList<QStringView> words = first.split(u' ', Qt::SkipEmptyParts);
    QString topic;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i)
        topic += (i ? QStringLiteral(" ") : QString()) + words.at(i);
    return topic;
}

QString withoutTabs(QString text)
{
    text.replace(u'\t', u' ');
    return text;
}

} // namespace

struct ReleaseNoteList_Debian::Reading
{
    QString version;
    QString distribution;
    QString author;
    QString note;
    bool inEntry = false;
    bool paragraphBreak = false; // a blank line since the last line of the note
    qsizetype itemIndent = -1; // the indentation of the note's own marker; -1 for a note without one
};

QString ReleaseNoteList_Debian::BugPage(const QString& number)
{
    return QStringLiteral("https://bugs.debian.org/") + number;
}

void ReleaseNoteList_Debian::Add(const QString& file)
{
    QByteArray bytes;
    QString whyNot;
    if (!GzipFile::ReadFileBytes(file, bytes, whyNot))
        return;
    AddText(TextFile::Decode(bytes));
}

void ReleaseNoteList_Debian::AddText(const QString& text)
{
    ReserveText(text.size());
    Reading r;
    TextFile::LineReader lines(text);
    while (!lines.AtEOF()) {
        const QString line = lines.ReadLine();
        YieldToEventLoop();
        if (isBlank(line)) {
            r.paragraphBreak = !r.note.isEmpty();
            continue;
        }
        const qsizetype indent = indentOf(line);
        if (indent == 0) {
            appendNote(r);
            const QRegularExpressionMatch entry = entryLine().match(line);
            if (entry.hasMatch()) {
                r.inEntry = true;
                r.version = entry.captured(2);
                r.distribution = entry.captured(3).simplified();
                r.author.clear();
            }
            // Any other line at the margin (an editor's settings, "Old Changelog:") is no note.
            continue;
        }
        if (!r.inEntry)
            continue;
        const QStringView trimmedLine = QStringView(line).trimmed();
        if (trimmedLine.startsWith(u"-- ") || trimmedLine == u"--") {
            // The trailer: who made the entry and when.
            appendNote(r);
            r.inEntry = false;
            continue;
        }
        if (trimmedLine.startsWith(u'[') && trimmedLine.endsWith(u']')) {
            appendNote(r);
            r.author = trimmedLine.sliced(1, trimmedLine.size() - 2).trimmed().toString();
            continue;
        }
        QStringView itemText;
        if (isItem(trimmedLine, itemText)) {
            if (r.note.isEmpty() || r.itemIndent < 0 || indent <= r.itemIndent) {
                appendNote(r);
                r.note = itemText.toString();
                r.itemIndent = indent;
            } else {
                // A sub-item belongs to the note above it, on a line of its own.
                r.note += EndOfLine + QStringLiteral("- ") + itemText;
            }
            r.paragraphBreak = false;
            continue;
        }
        // Text under an item continues it; text under no item is a note of its own.
        if (r.note.isEmpty()) {
            r.note = trimmedLine.toString();
            r.itemIndent = -1;
        } else {
            r.note += (r.paragraphBreak ? EndOfLine + EndOfLine : QStringLiteral(" ")) + trimmedLine;
        }
        r.paragraphBreak = false;
    }
    appendNote(r);
    RowsComplete();
}

void ReleaseNoteList_Debian::appendNote(Reading& r)
{
    const QString note = withoutTabs(r.note.trimmed());
    r.note.clear();
    r.paragraphBreak = false;
    r.itemIndent = -1;
    if (note.isEmpty())
        return;

    QStringList bugs;
    for (auto closes = closesText().globalMatch(note); closes.hasNext();) {
        static const QRegularExpression number(QStringLiteral(R"(\d+)"));
        const QString list = closes.next().captured(0);
        for (auto n = number.globalMatch(list); n.hasNext();) {
            const QString bug = n.next().captured(0);
            if (!bugs.contains(bug))
                bugs.append(bug);
        }
    }
    QStringList cves;
    for (auto m = cveName().globalMatch(note); m.hasNext();) {
        const QString name = m.next().captured(0).toUpper();
        if (!cves.contains(name))
            cves.append(name);
    }
    // The colon of "Closes:" doesn't end a topic.
    QString withoutCloses = note;
    withoutCloses.replace(closesText(), QString());
    const QString topic = cves.isEmpty() ? topicOf(withoutCloses) : cves.join(QStringLiteral(", "));
    const QString type = r.author.isEmpty() ? QString() : u'[' + withoutTabs(r.author) + u']';
    const QString misc = r.distribution.isEmpty() ? QString() : u'[' + withoutTabs(r.distribution) + u']';
    const QString version = withoutTabs(r.version);
    const QString feedback = bugs.join(u',');
    AppendRowCells({version, type, misc, feedback, withoutTabs(topic), note});
}

QString ReleaseNoteList_Debian::FeedbackUrl(int row, const QString& id) const
{
    QString feedback;
    GetItem(feedback, row, 3);
    const QString bug = id.trimmed();
    if (bug.isEmpty() || !feedback.split(u',').contains(bug))
        return {};
    return BugPage(bug);
}

VersionScheme ReleaseNoteList_Debian::RowVersionScheme(int row) const
{
    Q_UNUSED(row);
    return VersionScheme::Debian;
}

QString ReleaseNoteList_Debian::RowSummary(int row) const
{
    QString version, type, misc, topic, note;
    GetItem(version, row, 0);
    GetItem(type, row, 1);
    GetItem(misc, row, 2);
    GetItem(topic, row, 4);
    GetItem(note, row, 5);
    QString summary = version;
    if (!misc.isEmpty())
        summary += u' ' + misc;
    if (!type.isEmpty())
        summary += u' ' + type;
    if (topic.startsWith(QStringLiteral("CVE-")))
        summary += QStringLiteral(" - ") + topic;
    summary += EndOfLine + EndOfLine + note;
    return summary.trimmed();
}
