// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "StyledTextHelpers.h"

#include "BackgroundJob.h"
#include "Text.h"

#include <QAbstractEventDispatcher>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>

#include <algorithm>
#include <functional>

namespace StyledTextHelpers {

namespace {

QTextCharFormat markFormat(const QColor& color, bool bold)
{
    QTextCharFormat format;
    format.setForeground(color);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

// Whether a timer of the object or of its children is registered with its thread.
bool hasTimers(QObject* object)
{
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(object->thread());
    if (dispatcher && !dispatcher->registeredTimers(object).isEmpty())
        return true;
    const QObjectList& children = object->children();
    return std::any_of(children.cbegin(), children.cend(), hasTimers);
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
    }
    return found;
}

QString AsOneParagraph(QString text)
{
    const QChar separator(QChar::LineSeparator);
    if (!text.contains(u'\r')) {
        // Written in place; text without a break is not copied.
        const qsizetype first = text.indexOf(u'\n');
        if (first >= 0)
            std::replace(text.begin() + first, text.end(), QChar(u'\n'), separator);
        return text;
    }
    // A carriage return and line feed are one break, as a document takes them.
    QString lines;
    lines.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue;
        lines += c == u'\r' || c == u'\n' ? separator : c;
    }
    return lines;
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

void Dispose(QTextDocument* document)
{
    if (!document)
        return;
    if (document->thread() != QThread::currentThread() || hasTimers(document)) {
        document->clear();
        document->deleteLater();
        return;
    }
    // With no thread, nothing of it is left to this one.
    document->setParent(nullptr);
    document->moveToThread(nullptr);
    std::function<void()> task = [document] {
        TakeOverFromOtherThread();
        delete document;
    };
    HandOverToOtherThread();
    BackgroundThreads().start(std::move(task));
}

MarkedTextBuilder::Look MarkedTextBuilder::Look::Of(const QTextDocument* document)
{
    return Look {document->defaultFont(), document->defaultTextOption(), document->documentMargin()};
}

MarkedTextBuilder::MarkedTextBuilder(
    const QStringList& words, const QColor& plain, const QColor& found, bool bold, const QTextDocument* like)
    : mDocument(std::make_unique<QTextDocument>())
    , mPlain(markFormat(plain, false))
    , mFound(markFormat(found, bold))
{
    if (like) {
        const Look look = Look::Of(like);
        mDocument->setDefaultFont(look.font);
        mDocument->setDefaultTextOption(look.option);
        mDocument->setDocumentMargin(look.margin);
    }
    start(words);
}

MarkedTextBuilder::MarkedTextBuilder(
    const QStringList& words, const QColor& plain, const QColor& found, bool bold, const Look& look)
    : mDocument(std::make_unique<QTextDocument>())
    , mPlain(markFormat(plain, false))
    , mFound(markFormat(found, bold))
{
    mDocument->setDefaultFont(look.font);
    mDocument->setDefaultTextOption(look.option);
    mDocument->setDocumentMargin(look.margin);
    start(words);
}

void MarkedTextBuilder::start(const QStringList& words)
{
    // No undo history: a pane of a hundred thousand notes would keep every step of its making.
    mDocument->setUndoRedoEnabled(false);
    // Text of a script that needs no shaping (Latin, say) is laid out without it, so without
    // kerning and ligatures: the view lays out a pane of a hundred thousand notes in a third of the
    // time, in steps that each hold the window a third as long.
    mPlain.setFontStyleStrategy(QFont::PreferNoShaping);
    mFound.setFontStyleStrategy(QFont::PreferNoShaping);
    mEnd = QTextCursor(mDocument.get());
    for (const QString& word : words) {
        if (word.isEmpty())
            continue;
        mWords.append(word);
        mResume.append(0);
        mLongestWord = std::max(mLongestWord, word.size());
    }
}

MarkedTextBuilder::~MarkedTextBuilder() = default;

void MarkedTextBuilder::Append(const QString& piece)
{
    if (!mDocument || piece.isEmpty())
        return;
    mEnd.movePosition(QTextCursor::End);
    mEnd.insertText(piece, mPlain);

    // The search runs over the new piece and the characters before it where an occurrence that
    // ends in the piece may begin; each word goes on from just after its last occurrence.
    const QString window = mCarry + piece;
    const qsizetype base = mLength - mCarry.size();
    mLength += piece.size();
    QTextCursor mark(mDocument.get());
    for (qsizetype i = 0; i < mWords.size(); ++i) {
        const QString& word = mWords.at(i);
        const qsizetype n = word.size();
        qsizetype from = std::max(mResume.at(i), base) - base;
        for (;;) {
            const int at = Text::InStr(int(from + 1), window, word);
            if (at <= 0)
                break;
            mark.setPosition(int(base + at - 1));
            mark.setPosition(int(base + at - 1 + n), QTextCursor::KeepAnchor);
            mark.mergeCharFormat(mFound);
            from = at - 1 + n;
        }
        // An occurrence still to come can't begin before the last n - 1 characters.
        mResume[i] = base + std::max(from, window.size() - n + 1);
    }
    mCarry = mLongestWord > 1 ? window.right(mLongestWord - 1) : QString();
}

std::unique_ptr<QTextDocument> MarkedTextBuilder::TakeDocument()
{
    mEnd = QTextCursor();
    mLength = 0;
    mCarry.clear();
    for (qsizetype& resume : mResume)
        resume = 0;
    return std::move(mDocument);
}

} // namespace StyledTextHelpers
