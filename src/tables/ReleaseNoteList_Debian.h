// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "ReleaseNoteList.h"

// Reads a Debian package's changelog ("changelog.Debian.gz"): each entry
// 'package (version) distribution; urgency=...' is a release of that source package, the product
// of its notes; each '  * ' item is one note with its continuation lines and its '    - '
// sub-items, each '  [ Name ]' line names the author of the items under it. The Version cell holds
// the package's version as written, Misc the distribution, Feedback the bugs the item closes,
// Case/Topic the CVE names it mentions (or its first words). Type stays empty: an author is no kind
// of change, and is named in the row's summary.
class ReleaseNoteList_Debian : public ReleaseNoteList
{
public:
    ReleaseNoteList_Debian() = default;

    // Reads the file, inflating it when its name ends in ".gz"; a file that can't be read adds nothing.
    void Add(const QString& file) override;
    void AddText(const QString& text);

    QString RowSummary(int row) const override;
    void RemoveRows(const QList<int>& rows) override;
    // The bug's page at Debian's bug tracker, for a bug the row closes.
    QString FeedbackUrl(int row, const QString& id) const override;
    VersionScheme RowVersionScheme(int row) const override;

    static QString BugPage(const QString& number);
    // The bugs that the "Closes:" lists of an item's text close, each once, as written.
    static QStringList ClosedBugs(QStringView note, const CancelToken& cancel = {});
    // The CVE names that an item's text mentions, in capitals, each once.
    static QStringList CveNames(QStringView note, const CancelToken& cancel = {});

    // The author of a row's item, as its '[ Name ]' line gives it; empty for an item under none.
    QString Author(int row) const;

private:
    struct Reading;
    void appendNote(Reading& reading);

    // The authors named in the file, and per row the number of its author in that list plus one
    // (0 for none).
    QStringList mAuthors;
    std::vector<quint32> mAuthorOfRow;
};
