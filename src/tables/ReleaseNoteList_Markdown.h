// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "ChangelogList.h"
#include "MarkdownText.h"

#include <QList>
#include <QString>

#include <vector>

// Reads a Markdown changelog (CHANGELOG.md, NEWS.md). Its releases are found from the whole file:
// the headings that name a version (or "Unreleased") and share the file's own pattern of release
// headings (the words before the version, a date after it) are releases, at whatever level; so are
// the version headings at the level of the file's release headings or above, and, in a file that
// writes them so, lines that stand alone above a list as a version title ('v10.9.0 - August 21,
// 2026'). Any other heading under a release is a section of it, whatever its level, and gives the
// Type of the notes below it; so does a line that names them ('**Bug fixes:**', 'ENHANCEMENTS:').
// Only a heading above the level of the release headings ends a release.
//
// Each list item (with its continuation lines, nested items and the code and tables that follow
// it) or paragraph under a release is one note, as plain text; a line that is only a link ('All
// Commits', 'diff') is none. Version holds the normalised version, Misc a bracketed area marker at
// the start of the note, Feedback the numbers of the issues and pull requests the note names (and
// its web addresses lead to), and Case/Topic its scope ("**deps**:", "parser:") or else its first
// two words. Reading takes time in proportion to the file's length, whatever it holds.
class ReleaseNoteList_Markdown final : public ChangelogList
{
public:
    ReleaseNoteList_Markdown() = default;

    // Reads a changelog's text; the file's path, if any, names the project where the text names none.
    void AddText(const QString& text, const QString& file = {}) override;
    std::unique_ptr<StringTable> Copy() const override;

    using Link = MarkdownText::Link;
    using References = MarkdownText::References;

    // Inline Markdown as plain text (MarkdownText::PlainText).
    static QString PlainText(
        QStringView markdown, QList<Link>* links = nullptr, const References* references = nullptr);

    // The release a heading (as plain text) names on its own (MarkdownVersion::OfHeading): its
    // version in the short notation ('1.2.0', '1.2.0a1', '12.0.0b9.6', '2026.8.0'), a date that
    // stands alone ('2024-05-01'), "Unreleased", or empty for a heading that names none. Whether a
    // heading with a version is a release of its file is decided from the file's other headings.
    static QString ReleaseOfHeading(const QString& heading);

    // A version as changelogs write it ('1.2.0-rc.1', '2.0.0b3', '3.1') in the short notation
    // ('1.2.0fc1', '2.0.0b3', '3.1'); the SemVer pre-releases alpha, beta and rc become the stages
    // a, b and fc, any other pre-release the stage a; build metadata is dropped.
    static QString NormalizedVersion(const QString& core, const QString& preRelease);
};
