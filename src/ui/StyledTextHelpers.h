// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextOption>

#include <functional>
#include <memory>

class PrinterLayout;
class QPainter;
class QPrinter;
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
QList<Range> Occurrences(const QString& text, const QString& word);

// Gives every occurrence of word the colour and the bold state; other attributes stay as they are.
void Colorize(QTextDocument* document, const QString& word, const QColor& color, bool bold);
void Colorize(QTextEdit* edit, const QString& word, const QColor& color, bool bold);

// Gives the whole text, line breaks included, the colour and the bold state.
void Colorize(QTextDocument* document, const QColor& color, bool bold);
void Colorize(QTextEdit* edit, const QColor& color, bool bold);

// The text with every line break (a line feed, a carriage return, or both) turned into a line
// separator. A document shows it as the same lines and gives a line feed for each in its plain
// text, but keeps it as one paragraph: storing and laying out one paragraph of many lines costs a
// fraction of as many paragraphs.
QString AsOneParagraph(QString text);

// Builds a long styled text piece by piece in a document that no view shows, so that nothing is
// laid out while it grows and the caller can stop between two pieces. Every piece gets the plain
// colour without bold; every occurrence of a word that lies wholly in the text so far is marked
// with the found colour and bold state. The occurrences are those Colorize finds in the whole text,
// also where one runs across the boundary of two pieces.
// The text is laid out without shaping where its script needs none (no kerning or ligatures in
// Latin text), which makes the layout of a long text several times faster.
class MarkedTextBuilder final
{
    Q_DISABLE_COPY_MOVE(MarkedTextBuilder)

public:
    MarkedTextBuilder(
        const QStringList& words, const QColor& plain, const QColor& found, bool bold, const QTextDocument* like);
    // The look a document of its own is to take: its font, text options and margin.
    struct Look
    {
        QFont font;
        QTextOption option;
        qreal margin = 4;
        static Look Of(const QTextDocument* document);
    };
    // The same with the look given by value, for a builder on another thread than the document
    // whose look it takes.
    MarkedTextBuilder(const QStringList& words, const QColor& plain, const QColor& found, bool bold, const Look& look);
    ~MarkedTextBuilder();

    void Append(const QString& piece);
    qsizetype Length() const { return mLength; }
    // The document with the text so far; the builder is empty afterwards.
    std::unique_ptr<QTextDocument> TakeDocument();

private:
    void start(const QStringList& words);

    std::unique_ptr<QTextDocument> mDocument;
    QTextCursor mEnd;
    QTextCharFormat mPlain;
    QTextCharFormat mFound;
    QStringList mWords;
    QList<qsizetype> mResume; // per word: where its search goes on
    QString mCarry; // the last characters so far, where an occurrence may begin
    qsizetype mLength = 0;
    qsizetype mLongestWord = 0;
};

// Frees a document that no view shows any more. Freeing one of some megabytes takes longer than a
// frame, so it is freed on one of the BackgroundThreads once nothing of it runs on this thread: its
// layout is done. One whose layout still runs is emptied at once, which stops the layout, and deleted when
// the event loop next turns.
void Dispose(QTextDocument* document);

// Shows the print dialog for the printer and answers whether the user chose to print. The default
// shows the system's dialog, parented to no window; tests put a PDF printer in its place.
using PrintDialogHook = std::function<bool(QPrinter& printer)>;
// Installs a hook in place of the print dialog; an empty hook restores the dialog. Returns the hook
// that was installed before.
PrintDialogHook SetPrintDialogHook(PrintDialogHook hook);

// Prints the field's styled text through the print dialog, flowed through the layout's columns
// page after page. Without a layout, one column on a letter-size page. A layout that is given
// takes the chosen printer's resolution and paper offset. True when it printed; false when the
// user cancelled the dialog, or while another print is under way.
bool OkPrint(QTextEdit* field, PrinterLayout* layout = nullptr);

// Draws the document on the painter's device, block after block: each block is as many whole
// lines as fit into a column, drawn at the column's place; a page holds ColumnCount blocks side by
// side, and newPage is called before the next page (answering false stops the print). No line is
// split between two blocks, and no page is started after the last block. Yields to the event loop
// after each block. Returns the number of blocks drawn.
int PrintDocument(const QTextDocument& document, QPainter& painter, const PrinterLayout& layout,
    const std::function<bool()>& newPage);

// Prints the pane in the system's small font, made smaller than the system's general font and
// than the pane's own where it isn't: the pane takes that font for the duration of OkPrint with
// the default layout and gets its own font back afterwards, also when the print was cancelled.
// Returns what OkPrint returned.
bool PrintInSmallFont(QTextEdit* pane);

} // namespace StyledTextHelpers
