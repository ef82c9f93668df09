// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ChangelogList.h"

#include "GzipFile.h"
#include "Text.h"
#include "TextFile.h"

// ChangelogList keeps one string of "number address" lines per row beside the rows its base class
// holds, so each step that adds, copies or removes rows does the same to mFeedbackLinks to keep
// them in step. Add decodes a file and passes the text to the subclass's AddText, which appends
// each note through AppendNote; FeedbackUrl and RowSummary read rows back.
void ChangelogList::Add(const QString& file)
{
    QByteArray bytes;
    QString whyNot;
    if (!GzipFile::ReadFileBytes(file, bytes, whyNot))
        return;
    AddText(TextFile::Decode(bytes), file);
}

void ChangelogList::AppendNote(QStringView version, QStringView type, QStringView misc, QStringView feedback,
    QStringView topic, QStringView note, const QString& links)
{
    AppendRowCells({version, type, misc, feedback, topic, note});
    mFeedbackLinks.push_back(links);
}

void ChangelogList::CopyNotesFrom(const ChangelogList& other)
{
    CopyRowsFrom(other);
    mFeedbackLinks = other.mFeedbackLinks;
}

QString ChangelogList::FeedbackUrl(int row, const QString& id) const
{
    if (row < 0 || size_t(row) >= mFeedbackLinks.size())
        return {};
    const QString wanted = id.trimmed() + u' ';
    for (const QStringView line : QStringView(mFeedbackLinks[size_t(row)]).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(wanted))
            return line.sliced(wanted.size()).toString();
    }
    return {};
}

void ChangelogList::RemoveRows(const QList<int>& rows)
{
    ReleaseNoteList::RemoveRows(rows);
    // The rows were checked above; the links of the rows that stay move down in one pass.
    size_t kept = 0;
    qsizetype next = 0;
    for (size_t row = 0; row < mFeedbackLinks.size(); ++row) {
        // next only moves forward as row does, so rows is matched in ascending order.
        if (next < rows.size() && size_t(rows.at(next)) == row) {
            ++next;
            continue;
        }
        if (kept != row)
            mFeedbackLinks[kept] = std::move(mFeedbackLinks[row]);
        ++kept;
    }
    mFeedbackLinks.resize(kept);
}

QString ChangelogList::RowSummary(int row) const
{
    QString version, type, misc, note;
    GetItem(version, row, 0);
    GetItem(type, row, 1);
    GetItem(misc, row, 2);
    GetItem(note, row, 5);
    QString summary = version;
    if (!type.isEmpty())
        summary += u' ' + type;
    if (!misc.isEmpty())
        summary += u' ' + misc;
    // The feedback and topic columns stay out; an empty note leaves "1.2 [Fixed]" once trimmed.
    summary += Text::EndOfLine + Text::EndOfLine + note;
    return summary.trimmed();
}
