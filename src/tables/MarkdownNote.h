// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "MarkdownBlocks.h"
#include "MarkdownText.h"

#include <QString>
#include <QStringView>

// A note of a Markdown changelog from the lines of its paragraph or list item: its plain text and
// what the cells beside the note take from it.
namespace MarkdownNote {

struct Note
{
    QString text; // plain text; lines of code as written
    QString misc; // an area in brackets at its start ('[Windows]'), not a commit or a number
    QString topic; // its scope ('**deps**:', 'parser:') or else its first two words
    QString feedback; // the numbers of the issues and pull requests it names: '12,7'
    QString feedbackLinks; // "number address" lines for the numbers it links to
    // Nothing but a link ('[All Commits](…)', '[diff](…)', '**Full Changelog**: https://…'): no note.
    bool onlyLink = false;
};

// Reads a block's lines; false when they hold no text. Only the addresses of web pages ('https:'
// and 'http:' with a host) are kept, and a number is taken from an address only where its path
// leads to an issue or a pull request ('…/issues/12', '…/pull/12', '…/merge_requests/12').
bool Read(const MarkdownBlocks::Line* lines, size_t count, const MarkdownText::References& references, Note& note,
    const CancelToken& cancel = {});

// A line that names the kind of the notes below it ('**Bug fixes:**', 'Bug fixes:', 'ENHANCEMENTS:',
// '**Breaking changes**'), as Type: '[Bug fixes]'; empty for any other line.
QString LabelOf(QStringView line, const MarkdownText::References& references);

// What an address from a file is: whether it may be opened (a web address: 'https:' or 'http:' with
// a host), and the number of the issue or pull request the path of a web address leads to
// ('…/pull/12' 12), or empty.
struct Address
{
    bool web = false;
    QStringView number;
};
Address AddressOf(QStringView url);

} // namespace MarkdownNote
