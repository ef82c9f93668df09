// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers

// Printing of styled text: the print dialog, the flow of a document through the columns of a
// PrinterLayout, and printing the selected-notes pane in the small system font.
#include "PrinterLayout.h"
#include "StyledTextHelpers.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace StyledTextHelpers {

namespace {

PrintDialogHook& printDialogHook()
{
    static PrintDialogHook hook;
    return hook;
}

bool showPrintDialog(QPrinter& printer)
{
    if (const PrintDialogHook& hook = printDialogHook())
        return hook(printer);
    QPrintDialog dialog(&printer, nullptr);
    return dialog.exec() == QDialog::Accepted;
}

// A laid-out line: where it lies in the document, and how to draw it.
struct LineSpan
{
    qreal top = 0;
    qreal bottom = 0;
    QTextLine line;
    // Where the line's paragraph begins in the document; the line is drawn relative to it.
    QPointF origin;
};

QList<LineSpan> linesOf(const QTextDocument& document)
{
    QList<LineSpan> lines;
    QAbstractTextDocumentLayout* documentLayout = document.documentLayout();
    // The layout is made lazily; its size is known once every block is laid out.
    documentLayout->documentSize();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout || !block.isVisible() || layout->lineCount() == 0)
            continue;
        // The block's rectangle begins at its layout's origin, moved into the document.
        const QPointF origin = documentLayout->blockBoundingRect(block).topLeft();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines.append(LineSpan {origin.y() + line.y(), origin.y() + line.y() + line.height(), line, origin});
        }
    }
    // Table cells side by side come out of order; blocks follow the page downwards.
    std::stable_sort(lines.begin(), lines.end(), [](const LineSpan& a, const LineSpan& b) { return a.top < b.top; });
    return lines;
}

// A block of whole lines, first to last, and the part of the document it shows: up to where the
// next block begins.
struct BlockSpan
{
    qsizetype first = 0;
    qsizetype last = 0;
    qreal top = 0;
    qreal bottom = 0;
};

// The blocks: each holds whole lines and is at most height tall, except a single line taller than
// a column, which gets a block of its own rather than stopping the print.
QList<BlockSpan> blocksOf(const QList<LineSpan>& lines, qreal height)
{
    QList<BlockSpan> blocks;
    if (lines.isEmpty())
        return blocks;
    BlockSpan current {0, 0, lines.first().top, lines.first().bottom};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const LineSpan& line = lines.at(i);
        if (line.bottom - current.top > height) {
            current.bottom = line.top;
            blocks.append(current);
            current = BlockSpan {i, i, line.top, line.bottom};
            continue;
        }
        current.last = i;
        current.bottom = std::max(current.bottom, line.bottom);
    }
    blocks.append(current);
    return blocks;
}

// The small font for printing: the system's small font, smaller than its general font and than
// the screen's font of the given size in points; where it isn't, about 85 % of the smaller one.
QFont SmallPrintFont(qreal screenPointSize)
{
    // A small system font is about 11 points where the general one is 13.
    constexpr qreal smallRatio = 11.0 / 13.0;
    QFont small = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    const qreal general = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).pointSizeF();
    qreal size = QFontInfo(small).pointSizeF();
    // Many desktops have no small font of their own and answer with the general one.
    if (size <= 0 || (general > 0 && size >= general))
        size = general * smallRatio;
    if (screenPointSize > 0 && (size <= 0 || size >= screenPointSize))
        size = screenPointSize * smallRatio;
    if (size > 0)
        small.setPointSizeF(size);
    return small;
}

} // namespace

PrintDialogHook SetPrintDialogHook(PrintDialogHook hook)
{
    return std::exchange(printDialogHook(), std::move(hook));
}

int PrintDocument(
    const QTextDocument& document, QPainter& painter, const PrinterLayout& layout, const std::function<bool()>& newPage)
{
    if (document.isEmpty())
        return 0;
    // A copy laid out for the print surface: its fonts measured at the surface's resolution, its
    // lines broken at the column width. The copy also stays whole when the original changes or
    // goes away while the loop yields.
    const std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(painter.device());
    copy->setDocumentMargin(0);
    const int width = layout.ColumnWidth();
    copy->setTextWidth(width);

    const QList<LineSpan> lines = linesOf(*copy);
    const QList<BlockSpan> blocks = blocksOf(lines, layout.ColumnHeight());
    int column = 0;
    int drawn = 0;
    // The block's lines are drawn one by one. Asked to draw a rectangle, the text layout would
    // draw the line above it as well, clipped away on paper but still in a PDF's text: the line at
    // a page break would be there twice.
    const QColor text = QGuiApplication::palette().color(QPalette::Text);
    for (const BlockSpan& block : blocks) {
        painter.save();
        painter.translate(layout.ColumnX(column), layout.ColumnY() - block.top);
        painter.setClipRect(QRectF(0, block.top, width, block.bottom - block.top), Qt::IntersectClip);
        painter.setPen(text);
        for (qsizetype i = block.first; i <= block.last; ++i)
            lines.at(i).line.draw(&painter, lines.at(i).origin);
        painter.restore();
        ++drawn;

        column = (column + 1) % layout.ColumnCount;
        if (column == 0 && drawn < blocks.size() && !newPage())
            break;
    }
    return drawn;
}

bool OkPrint(QTextEdit* field, PrinterLayout* layout)
{
    // A print command that arrives while the dialog of another is open prints nothing.
    static bool printing = false;
    if (!field || printing)
        return false;
    printing = true;
    struct Done
    {
        ~Done() { printing = false; }
    } done;

    // The text as it is now: the field may change or go away while the dialog runs.
    const std::unique_ptr<QTextDocument> text(field->document()->clone());
    QPrinter printer(QPrinter::HighResolution);
    if (!showPrintDialog(printer))
        return false;

    // The geometry must be in the pixels of the surface that is drawn on.
    PrinterLayout defaultLayout(&printer);
    if (layout)
        layout->TakePageSetup(printer);
    else
        layout = &defaultLayout;

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    PrintDocument(*text, painter, *layout, [&printer] { return printer.newPage(); });
    painter.end();
    return true;
}

bool PrintInSmallFont(QTextEdit* pane)
{
    if (!pane)
        return false;
    const QPointer<QTextEdit> guard(pane);
    const QFont remembered = pane->font();
    const bool ownFont = pane->testAttribute(Qt::WA_SetFont);

    QFont small = SmallPrintFont(QFontInfo(remembered).pointSizeF());
    // Every attribute the font's own rather than the parent's.
    small.setResolveMask(QFont::AllPropertiesResolved);
    pane->setFont(small);
    const bool printed = OkPrint(pane, nullptr);

    if (guard && pane->font() != remembered) {
        if (ownFont)
            pane->setFont(remembered);
        else
            pane->setFont(QFont()); // inherits from its parent again
    }
    return printed;
}

} // namespace StyledTextHelpers
