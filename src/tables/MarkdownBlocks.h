// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "CancelToken.h"
#include "MarkdownText.h"

#include <QString>
#include <QStringView>

#include <deque>
#include <vector>

// The blocks of a Markdown text, as a changelog reader needs them: its headings, and between them
// its paragraphs and list items, each with its lines. A list item holds its continuation lines, its
// nested items and the code and tables that follow it; code or a table that follows a heading is a
// paragraph of its own.
namespace MarkdownBlocks {

// What joins a line to the one before it in its block.
enum class Joint : quint8 {
    None, // the block's first line
    Space, // " ": a line of the same paragraph
    Line, // "\n": a line of code or of a table
    Paragraph, // "\n\n": a paragraph of a list item after a blank line
    Item, // "\n- ": a nested list item
};

struct Line
{
    QStringView text;
    Joint joint = Joint::None;
    bool literal = false; // a line of code, kept as it stands
};

struct Element
{
    enum class Kind : quint8 { Heading, Paragraph, Item };
    Kind kind = Kind::Paragraph;
    quint8 level = 0; // a heading's: 1 to 6 for '#' to '######'; 1 under '=', 2 under '-'
    // A paragraph of one line that a list follows ("Bug fixes:", "v10.9.0 - August 21, 2026").
    bool leadsList = false;
    quint32 firstLine = 0; // into Document::lines; a heading's text is its one line
    quint32 lineCount = 0;
};

struct Document
{
    std::vector<Element> elements;
    std::vector<Line> lines;
    MarkdownText::References references;
    // Lines made for a block, which the text doesn't hold as they are: a table row's cells, the
    // lines of a heading underlined with '=' or '-' joined.
    std::deque<QString> madeLines;
};

// Reads the blocks of text, which must outlive the document (its lines are views into it), and
// the reference definitions ('[1.2.0]: https://...') anywhere in it. HTML comments are read as
// blank: a caller takes them out first (WithoutComments). Time and memory grow with the text's
// length and no faster; it yields to the event loop every few thousand characters.
void Read(QStringView text, Document& document, const CancelToken& cancel = {});

// The text with its HTML comments taken out; the lines they held become blank.
QString WithoutComments(const QString& text, const CancelToken& cancel = {});

} // namespace MarkdownBlocks
