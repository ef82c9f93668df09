// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "MarkdownText.h"
#include "ReleaseNoteList.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

// Reads a Markdown changelog (CHANGELOG.md, NEWS.md): headings that name a version (or
// "Unreleased") open a release, the headings under a release give the Type of its notes, and each
// list item (with its continuation lines and nested items) or paragraph under a release is one
// note, as plain text. Version holds the normalised version, Misc a bracketed area marker at the
// start of the note, Feedback the numbers of the issues and pull requests the note names, and
// Case/Topic its scope ("**deps**:", "parser:") or else its first two words.
class ReleaseNoteList_Markdown : public ReleaseNoteList
{
public:
    ReleaseNoteList_Markdown() = default;

    // Reads the file, inflating it when its name ends in ".gz"; a file that can't be read adds nothing.
    void Add(const QString& file) override;
    void AddText(const QString& text);

    QString RowSummary(int row) const override;
    // The address the note links to for that number, if it links to one.
    QString FeedbackUrl(int row, const QString& id) const override;
    void RemoveRows(const QList<int>& rows) override;
    // The versions are written in the short notation and ordered SemVer-like.
    VersionScheme RowVersionScheme(int) const override { return VersionScheme::SemVer; }

    using Link = MarkdownText::Link;
    using References = MarkdownText::References;

    // Inline Markdown as plain text (MarkdownText::PlainText).
    static QString PlainText(
        QStringView markdown, QList<Link>* links = nullptr, const References* references = nullptr);

    // The release a heading (as plain text) names: its version in the short notation ('1.2.0',
    // '1.2.0a1', '2.6.30'), a date that stands alone ('2024-05-01'), "Unreleased", or empty for a
    // heading that names none. A heading of a name and a version ('OpenSSL 3.0', 'V8 11.3') names a
    // release only where nameAndVersion allows it: under a release it is a section about a component.
    static QString ReleaseOfHeading(const QString& heading, bool nameAndVersion = true);

    // A version as changelogs write it ('1.2.0-rc.1', '2.0.0b3', '3.1') in the short notation
    // ('1.2.0fc1', '2.0.0b3', '3.1'); the SemVer pre-releases alpha, beta and rc become the stages
    // a, b and fc, any other pre-release the stage a; build metadata is dropped.
    static QString NormalizedVersion(const QString& core, const QString& preRelease);

private:
    struct Block;
    struct Reading;
    void handleHeading(Reading& reading, int level, const QString& text);
    void finishBlock(Reading& reading);

    // Per row: "number url" lines for the numbers the note links to.
    std::vector<QString> mFeedbackLinks;
};
