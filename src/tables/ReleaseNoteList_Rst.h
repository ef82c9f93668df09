// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "ChangelogList.h"

#include <memory>

// Reads a reStructuredText changelog (CHANGES.rst, HISTORY.rst, NEWS.rst, a Sphinx changelog page).
// Its section titles are underlined, and maybe overlined, with a punctuation character ('=', '-',
// '~', '^', '*', '+', '#', …); each style of them is a level, in the order the styles first appear.
// The level whose titles hold the most versions is the releases' level: its titles with a version
// ('1.2.0 (2024-05-01)', 'Version 2.1', 'v69.0.0', 'pip 23.0', "What's New in Python 3.11.2
// final?", 'Unreleased') open a release, and any other title at that level or above ends one. A
// deeper title gives the Type of the notes below it ('Bug Fixes').
//
// Under a release, each bullet ('-', '*', '+', '1.', '#.') with its continuation and nested bullets,
// and each paragraph, is a note; a literal block after '::' belongs to the paragraph before it.
// Inline markup becomes plain text (RstText::PlainText). Directives are skipped, but for the
// admonitions ('.. note::', '.. warning::'), whose text is a note; so are comments, hyperlink
// targets, field lists ('.. _x: …', ':release-date: …') and lines that only say when the release
// was made. Version holds the version in the short notation, Feedback the issues and pull requests
// the note names (':issue:`12`', ':pr:`12`', ':gh:`12`', '#12') or links to, Case/Topic its scope
// or first two words. Reading takes time in proportion to the file's length.
class ReleaseNoteList_Rst final : public ChangelogList
{
public:
    ReleaseNoteList_Rst() = default;

    void AddText(const QString& text, const QString& file = {}) override;
    std::unique_ptr<StringTable> Copy() const override;

    // Whether a text is written in reStructuredText rather than plain: it uses its roles
    // (':issue:`12`'), literals ('``code``'), directives ('.. note::') or hyperlinks ('`a <url>`_').
    static bool LooksLikeRst(QStringView head);
};
