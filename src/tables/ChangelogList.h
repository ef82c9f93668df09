// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "ReleaseNoteList.h"

#include <QString>

#include <vector>

// What the readers of a project's Markdown, plain-text and reStructuredText changelogs share: a note per row
// with the web addresses its feedback numbers link to, versions in the short notation ordered
// SemVer-like, and the project as every row's product.
class ChangelogList : public ReleaseNoteList
{
public:
    // Reads the file, inflating it when its name ends in ".gz"; a file that can't be read adds nothing.
    void Add(const QString& file) override;
    // Reads a changelog's text; the file's path, if any, names the project where the text names none.
    virtual void AddText(const QString& text, const QString& file = {}) = 0;

    // The version, the Type and the Misc on a line, then the note.
    QString RowSummary(int row) const override;
    // The web address the note links to for that number, if it links to one.
    QString FeedbackUrl(int row, const QString& id) const override;
    void RemoveRows(const QList<int>& rows) override;
    VersionScheme RowVersionScheme(int) const override { return VersionScheme::SemVer; }

protected:
    // A row from its cells; links holds "number address" lines for its feedback numbers.
    void AppendNote(QStringView version, QStringView type, QStringView misc, QStringView feedback, QStringView topic,
        QStringView note, const QString& links);
    // The rows of another list of the same kind, sharing its text.
    void CopyNotesFrom(const ChangelogList& other);

private:
    // Per row: "number address" lines.
    std::vector<QString> mFeedbackLinks;
};
