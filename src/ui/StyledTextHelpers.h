// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QTextDocument;
class QTextEdit;

// Free functions over the styled text of an edit field.
namespace StyledTextHelpers {

// A run of characters: 0-based offset and length.
struct Range
{
    int offset = 0;
    int length = 0;
    friend bool operator==(const Range&, const Range&) = default;
};

// Every occurrence of word in text, found without regard to letter case, from the start on and
// without overlapping; a word also matches inside longer words. An empty word finds nothing.
// The search yields to the event loop after each occurrence.
QList<Range> Occurrences(const QString& text, const QString& word);

// Gives every occurrence of word the colour and the bold state; other attributes stay as they are.
void Colorize(QTextDocument* document, const QString& word, const QColor& color, bool bold);
void Colorize(QTextEdit* edit, const QString& word, const QColor& color, bool bold);

// Gives the whole text, line breaks included, the colour and the bold state.
void Colorize(QTextDocument* document, const QColor& color, bool bold);
void Colorize(QTextEdit* edit, const QColor& color, bool bold);

} // namespace StyledTextHelpers
