// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers

// Printing of styled text: the print dialog, the flow of a document through the columns of a
// PrinterLayout, and printing the selected-notes pane in the small system font.
#include "EventLoopYield.h"
#include "PrinterLayout.h"
#include "StyledTextHelpers.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QPainter>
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

// A laid-out line, top and bottom in document coordinates.
struct LineSpan
{
    qreal top = 0;
    qreal bottom = 0;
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
        const qreal origin = documentLayout->blockBoundingRect(block).top();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines.append(LineSpan {origin + line.y(), origin + line.y() + line.height()});
        }
    }
    // Table cells side by side come out of order; blocks follow the page downwards.
    std::stable_sort(lines.begin(), lines.end(), [](const LineSpan& a, const LineSpan& b) { return a.top < b.top; });
    return lines;
}

// The vertical spans of the blocks: each holds whole lines and is at most height tall, except a
// single line taller than a column, which gets a block of its own rather than stopping the print.
QList<LineSpan> blocksOf(const QList<LineSpan>& lines, qreal height)
{
    QList<LineSpan> blocks;
    if (lines.isEmpty())
        return blocks;
    LineSpan current {lines.first().top, lines.first().top};
    bool empty = true;
    for (const LineSpan& line : lines) {
        if (!empty && line.bottom - current.top > height) {
            current.bottom = line.top;
            blocks.append(current);
            current = LineSpan {line.top, line.top};
            empty = true;
        }
        current.bottom = std::max(current.bottom, line.bottom);
        empty = false;
    }
    blocks.append(current);
    return blocks;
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

    const QList<LineSpan> blocks = blocksOf(linesOf(*copy), layout.ColumnHeight());
    int column = 0;
    int drawn = 0;
    for (const LineSpan& block : blocks) {
        painter.save();
        painter.translate(layout.ColumnX(column), layout.ColumnY() - block.top);
        // The clip ends where the next block begins, so a line is drawn in one block only.
        copy->drawContents(&painter, QRectF(0, block.top, width, block.bottom - block.top));
        painter.restore();
        ++drawn;

        column = (column + 1) % layout.ColumnCount;
        if (column == 0 && drawn < blocks.size() && !newPage())
            break;
        YieldToEventLoop();
    }
    return drawn;
}

bool OkPrint(QTextEdit* field, PrinterLayout* layout)
{
    // The loop yields, so a second print command could arrive while one is printing.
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

    // The small font at its own default size, every attribute its own rather than the parent's.
    QFont small = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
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
