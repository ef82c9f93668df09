// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteList_Debian.h"

#include "CancelToken.h"
#include "GzipFile.h"
#include "Text.h"
#include "TextFile.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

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

// A long scan calls the yield at least this often, in characters looked at.
constexpr qsizetype yieldEvery = 4096;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// A character of a word, as a regular expression's \w reads it without Unicode properties.
bool isWordCharacter(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

// Where a word that ends in a mark (ASCII letters, then ':' or '-') occurs next in text, letter case
// aside, from `from` on; -1 when it doesn't. The mark is looked for, a stretch of text at a time,
// with a yield after each, and the letters before it are compared where it is found.
qsizetype findNext(QStringView text, QStringView word, qsizetype from, const CancelToken& cancel)
{
    const QChar mark = word.back();
    const QStringView letters = word.first(word.size() - 1);
    from += letters.size();
    while (from < text.size()) {
        const qsizetype end = std::min(text.size(), from + yieldEvery);
        for (qsizetype at = text.first(end).indexOf(mark, from); at >= 0; at = text.first(end).indexOf(mark, at + 1)) {
            const qsizetype start = at - letters.size();
            if (text.sliced(start, letters.size()).compare(letters, Qt::CaseInsensitive) == 0)
                return start;
        }
        from = end;
        cancel.ThrowIfCancelled();
    }
    return -1;
}

template<class Skipped> qsizetype skipWhile(QStringView text, qsizetype i, Skipped skipped, const CancelToken& cancel)
{
    for (qsizetype counted = 0; i < text.size() && skipped(text[i]); ++i) {
        if (++counted % yieldEvery == 0)
            cancel.ThrowIfCancelled();
    }
    return i;
}

qsizetype skipDigits(QStringView text, qsizetype i, const CancelToken& cancel)
{
    return skipWhile(text, i, isDigit, cancel);
}

qsizetype skipSpaces(QStringView text, qsizetype i, const CancelToken& cancel)
{
    return skipWhile(text, i, isSpace, cancel);
}

bool wordAt(QStringView text, qsizetype i, QStringView word)
{
    return i + word.size() <= text.size() && text.sliced(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// One bug of a "Closes:" list from i on: 'bug', '#' (people write it twice, too) and one blank
// before the number, each optional ("Bug#123", "# 123", "123"). Its number, and in `end` where it
// ends; an empty number when there is none. marked says whether it had a 'bug' or '#'.
QStringView closedBugAt(QStringView text, qsizetype i, qsizetype& end, bool& marked, const CancelToken& cancel)
{
    marked = false;
    if (wordAt(text, i, u"bug")) {
        i += 3;
        marked = true;
    }
    for (int hashes = 0; hashes < 2 && i < text.size() && text[i] == u'#'; ++hashes) {
        ++i;
        marked = true;
    }
    if (i + 1 < text.size() && isSpace(text[i]) && isDigit(text[i + 1]))
        ++i;
    end = skipDigits(text, i, cancel);
    return text.sliced(i, end - i);
}

struct Span
{
    qsizetype start;
    qsizetype end;
};

// The bugs of every "Closes:" list in a note, as Debian's tools read them ("Closes: #1, bug#2") and
// as people also write them: separated by blanks or "and" as well as by commas ("Closes: #3 #4",
// "#5 and #6"), where each bug after a blank is marked with '#' or 'bug' so that the words and
// numbers that follow a list are not taken for bugs ("Closes: #7. LP: #8", "Closes: #9 2 more").
// Each list's start and end go to spans.

QStringList closedBugs(QStringView note, QList<Span>& spans, const CancelToken& cancel)
{
    QStringList bugs;
    QSet<QStringView> seen;
    const auto add = [&](QStringView bug) {
        if (!seen.contains(bug)) {
            seen.insert(bug);
            bugs.append(bug.toString());
        }
    };
    for (qsizetype at = findNext(note, u"closes:", 0, cancel); at >= 0;
         at = findNext(note, u"closes:", at + 1, cancel)) {
        qsizetype end = 0;
        bool marked = false;
        QStringView bug = closedBugAt(note, skipSpaces(note, at + 7, cancel), end, marked, cancel);
        if (bug.isEmpty())
            continue;
        add(bug);
        qsizetype listEnd = end;
        for (qsizetype listed = 1;; ++listed) {
            qsizetype i = skipSpaces(note, listEnd, cancel);
            const bool comma = i < note.size() && note[i] == u',';
            if (comma)
                i = skipSpaces(note, i + 1, cancel);
            else if (i == listEnd)
                break;
            if (wordAt(note, i, u"and") && i + 3 < note.size() && isSpace(note[i + 3]))
                i = skipSpaces(note, i + 3, cancel);
            bug = closedBugAt(note, i, end, marked, cancel);
            if (bug.isEmpty() || (!comma && !marked))
                break;
            add(bug);
            listEnd = end;
            if (listed % 256 == 0)
                cancel.ThrowIfCancelled();
        }
        spans.append({at, listEnd});
        at = listEnd - 1;
        cancel.ThrowIfCancelled();
    }
    return bugs;
}

// The CVE names a note mentions ('CVE-2024-0001' as a word of its own), in capitals, each once.
QStringList cveNames(QStringView note, const CancelToken& cancel)
{
    QStringList names;
    QSet<QString> seen;
    for (qsizetype at = findNext(note, u"CVE-", 0, cancel); at >= 0; at = findNext(note, u"CVE-", at + 1, cancel)) {
        cancel.ThrowIfCancelled();
        if (at > 0 && isWordCharacter(note[at - 1]))
            continue;
        const qsizetype year = at + 4;
        const qsizetype yearEnd = skipDigits(note, year, cancel);
        if (yearEnd - year != 4 || yearEnd >= note.size() || note[yearEnd] != u'-')
            continue;
        const qsizetype numberEnd = skipDigits(note, yearEnd + 1, cancel);
        if (numberEnd - (yearEnd + 1) < 4 || (numberEnd < note.size() && isWordCharacter(note[numberEnd])))
            continue;
        const QString name = note.sliced(at, numberEnd - at).toString().toUpper();
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
        at = numberEnd - 1;
    }
    return names;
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

// The vendor reader's topic: the text of the first line up to its first ": ", or else its first
// two words; the "Closes:" lists in it are left out first, so that their colon ends no topic.
QString topicOf(QStringView note, const QList<Span>& closes)
{
    const qsizetype lineEnd = note.indexOf(u'\n');
    const QStringView line = lineEnd < 0 ? note : note.first(lineEnd);
    QString first;
    qsizetype from = 0;
    for (const Span& span : closes) {
        if (span.start >= line.size())
            break;
        first += line.sliced(from, span.start - from);
        from = std::min(span.end, line.size());
    }
    first += line.sliced(from);
    const qsizetype colon = first.indexOf(u": ");
    if (colon >= 0)
        return QStringView(first).first(colon).trimmed().toString();
    QString topic;
    qsizetype i = 0;
    for (int words = 0; words < 2; ++words) {
        while (i < first.size() && first[i] == u' ')
            ++i;
        if (i == first.size())
            break;
        const qsizetype start = i;
        while (i < first.size() && first[i] != u' ')
            ++i;
        if (words > 0)
            topic += u' ';
        topic += QStringView(first).sliced(start, i - start);
    }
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
    QString package;
    QString distribution;
    quint32 author = 0; // into mAuthors, plus one; 0 for none
    QString note;
    bool inEntry = false;
    bool paragraphBreak = false; // a blank line since the last line of the note
    qsizetype itemIndent = -1; // the indentation of the note's own marker; -1 for a note without one
};

QString ReleaseNoteList_Debian::BugPage(const QString& number)
{
    return QStringLiteral("https://bugs.debian.org/") + number;
}

QStringList ReleaseNoteList_Debian::ClosedBugs(QStringView note, const CancelToken& cancel)
{
    QList<Span> spans;
    return closedBugs(note, spans, cancel);
}

QStringList ReleaseNoteList_Debian::CveNames(QStringView note, const CancelToken& cancel)
{
    return cveNames(note, cancel);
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
        cancelToken().ThrowIfCancelled();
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
                r.author = 0;
                // Each entry names its source package: the product of its notes.
                if (const QString package = entry.captured(1); package != r.package) {
                    r.package = package;
                    SetProduct(package);
                }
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
        // '[ Name ]' names the author of the items below it; a line in brackets deeper than the
        // marker of the item above it ('[CVE-2025-6395]', '[#31473]') goes on with that item,
        // unless it is written as authors are, with a blank inside the bracket.
        const bool insideItem = !r.note.isEmpty() && r.itemIndent >= 0 && indent > r.itemIndent;
        if (trimmedLine.startsWith(u'[') && trimmedLine.endsWith(u']')
            && (!insideItem || trimmedLine.startsWith(u"[ "))) {
            appendNote(r);
            const QString author = withoutTabs(trimmedLine.sliced(1, trimmedLine.size() - 2).trimmed().toString());
            if (author.isEmpty()) {
                r.author = 0;
            } else {
                if (mAuthors.isEmpty() || mAuthors.last() != author)
                    mAuthors.append(author);
                r.author = quint32(mAuthors.size());
            }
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

    QList<Span> closes;
    const QStringList bugs = closedBugs(note, closes, cancelToken());
    const QStringList cves = cveNames(note, cancelToken());
    const QString topic = cves.isEmpty() ? topicOf(note, closes) : cves.join(QStringLiteral(", "));
    const QString misc = r.distribution.isEmpty() ? QString() : u'[' + withoutTabs(r.distribution) + u']';
    const QString version = withoutTabs(r.version);
    const QString feedback = bugs.join(u',');
    AppendRowCells({version, QStringView(), misc, feedback, withoutTabs(topic), note});
    mAuthorOfRow.push_back(r.author);
}

QString ReleaseNoteList_Debian::Author(int row) const
{
    if (row < 0 || size_t(row) >= mAuthorOfRow.size())
        return {};
    const quint32 author = mAuthorOfRow[size_t(row)];
    return author == 0 ? QString() : mAuthors.at(author - 1);
}

void ReleaseNoteList_Debian::RemoveRows(const QList<int>& rows)
{
    ReleaseNoteList::RemoveRows(rows);
    // The rows were checked above; the authors of the rows that stay move down in one pass.
    size_t kept = 0;
    qsizetype next = 0;
    for (size_t row = 0; row < mAuthorOfRow.size(); ++row) {
        if (next < rows.size() && size_t(rows.at(next)) == row) {
            ++next;
            continue;
        }
        mAuthorOfRow[kept++] = mAuthorOfRow[row];
    }
    mAuthorOfRow.resize(kept);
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
    QString version, misc, topic, note;
    GetItem(version, row, 0);
    GetItem(misc, row, 2);
    const QString author = Author(row);
    GetItem(topic, row, 4);
    GetItem(note, row, 5);
    QString summary = version;
    if (!misc.isEmpty())
        summary += u' ' + misc;
    if (!author.isEmpty())
        summary += QStringLiteral(" [") + author + u']';
    if (topic.startsWith(QStringLiteral("CVE-")))
        summary += QStringLiteral(" - ") + topic;
    summary += EndOfLine + EndOfLine + note;
    return summary.trimmed();
}
