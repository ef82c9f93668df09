// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "ChangelogList.h"

#include <memory>

// Reads a project's plain-text NEWS file (NEWS, CHANGES, HISTORY, RELEASE-NOTES, an upstream
// changelog). Its releases are the lines that stand as titles and hold a version, in the shape most
// of the file's version titles share: a GNU outline's '* Noteworthy changes in release 9.1
// (2022-04-15) [stable]', 'version 1.34 - Name, 2021-02-13' or 'Changes in 2.40:' standing alone,
// 'Version 2.1.0 (2024-01-02)' underlined (and maybe overlined) with '===' or '---', '1.2.3:' or
// 'v1.2.3' alone on a line, '---- May 5th 1997 version 2.2h ----'. A file with no such title takes
// its releases from the introductions that open it and each part after a rule ('This is a terse
// description of the new features added to bash-5.2 since…').
//
// Under a release, each bullet ('*', '-', '+', 'o', '•', 'a.', '1.') with its continuation lines
// and nested bullets, and each paragraph between blank lines, is a note, as written; a paragraph
// indented deeper than its note belongs to it, and keeps its lines. A heading under a release gives
// the Type of the notes below it: another title, an outline's '** Bug fixes', a line that names
// them ('Bug fixes:', 'BUGS FIXED'), a bullet that only names its nested bullets ('* Bugs fixed:'),
// and a numbered heading above lettered notes ('1. New Features in Bash'). Version holds the
// version in the short notation, Misc the kind of release the title says ('[stable]'), Feedback
// the issues the note names ('#12', 'GH-12') or links to, Case/Topic its scope ('gpg:') or its
// first two words. Reading takes time in proportion to the file's length.
class ReleaseNoteList_News final : public ChangelogList
{
public:
    ReleaseNoteList_News() = default;

    void AddText(const QString& text, const QString& file = {}) override;
    std::unique_ptr<StringTable> Copy() const override;

    // Reads the notes' inline markup as reStructuredText ('``code``', ':issue:`12`'), for a file that
    // writes its notes so but its releases as plain text does.
    void SetInlineRst(bool rst) { mInlineRst = rst; }

private:
    bool mInlineRst = false;
};
