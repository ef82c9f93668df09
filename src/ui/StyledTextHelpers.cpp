// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "StyledTextHelpers.h"

#include "EventLoopYield.h"
#include "Text.h"

#include <QPointer>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace StyledTextHelpers {

namespace {

QTextCharFormat markFormat(const QColor& color, bool bold)
{
    QTextCharFormat format;
    format.setForeground(color);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

} // namespace

QList<Range> Occurrences(const QString& text, const QString& word)
{
    QList<Range> found;
    const int n = Text::Len(word);
    if (n == 0)
        return found;
    const int length = Text::Len(text);
    int position = 1;
    while (position >= 1 && position <= length) {
        position = Text::InStr(position, text, word);
        if (position > 0) {
            found.append(Range {position - 1, n});
            position += n;
        }
        YieldToEventLoop();
    }
    return found;
}

void Colorize(QTextDocument* document, const QString& word, const QColor& color, bool bold)
{
    if (!document || word.isEmpty())
        return;
    // The search yields, so the document may change or go away meanwhile; the ranges are then stale
    // and whoever changed it marks the new text.
    QPointer<QTextDocument> guard(document);
    const int revision = document->revision();
    const QList<Range> ranges = Occurrences(document->toPlainText(), word);
    if (!guard || document->revision() != revision || ranges.isEmpty())
        return;

    // One edit block: the document is laid out and repainted once, not once per occurrence.
    const QTextCharFormat format = markFormat(color, bold);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const Range& range : ranges) {
        cursor.setPosition(range.offset);
        cursor.setPosition(range.offset + range.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}

void Colorize(QTextEdit* edit, const QString& word, const QColor& color, bool bold)
{
    if (edit)
        Colorize(edit->document(), word, color, bold);
}

void Colorize(QTextDocument* document, const QColor& color, bool bold)
{
    if (!document || document->isEmpty())
        return;
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(markFormat(color, bold));
}

void Colorize(QTextEdit* edit, const QColor& color, bool bold)
{
    if (edit)
        Colorize(edit->document(), color, bold);
}

} // namespace StyledTextHelpers
