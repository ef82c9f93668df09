// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "PrinterLayout.h"

#include "Exceptions.h"

#include <QPrinter>

PrinterLayout::PrinterLayout(const QPrinter* pageSetup)
{
    // A null setup is replaced by a local high-resolution printer, which is read once and
    // discarded.
    if (pageSetup) {
        TakePageSetup(*pageSetup);
    } else {
        const QPrinter fresh(QPrinter::HighResolution);
        TakePageSetup(fresh);
    }
}

void PrinterLayout::TakePageSetup(const QPrinter& pageSetup)
{
    // Without a full-page setting the surface's origin is the printable area's corner, so the
    // paper begins at minus the printable area's offset.
    const QRectF paper = pageSetup.paperRect(QPrinter::DevicePixel);
    const QRectF printable = pageSetup.pageRect(QPrinter::DevicePixel);
    // For example, paper left 0 and printable left 50 give PhysicalPageLeft -50.
    PhysicalPageLeft = static_cast<int>(paper.left() - printable.left());
    PhysicalPageTop = static_cast<int>(paper.top() - printable.top());
    DotsPerInch = pageSetup.resolution();
}

int PrinterLayout::pixels(double inches) const
{
    // Fractions are truncated: 0.75 inch at 600 dpi is 450, and 8.5 inches at 72 dpi is 612.
    return static_cast<int>(inches * DotsPerInch);
}

void PrinterLayout::checkColumnCount() const
{
    if (ColumnCount < 1)
        throw RuntimeException(QStringLiteral("PrinterLayout: ColumnCount must be at least 1"));
}

int PrinterLayout::HMargin() const
{
    return pixels(HMarginInches);
}

int PrinterLayout::VMargin() const
{
    return pixels(VMarginInches);
}

int PrinterLayout::PageHeight() const
{
    return pixels(PageHeightInches);
}

int PrinterLayout::PageWidth() const
{
    return pixels(PageWidthInches);
}

int PrinterLayout::ColumnGap() const
{
    return pixels(ColumnGapInches);
}

int PrinterLayout::ColumnWidth() const
{
    checkColumnCount();
    // Gaps lie only between columns. For example, at 72 dpi with the defaults and two columns, the
    // printed width is 612 - 2*54 = 504 and the gap is 18, so each column is (504 - 18) / 2 = 243.
    return static_cast<int>(static_cast<double>(PrintedWidth() - ColumnGap() * (ColumnCount - 1)) / ColumnCount);
}

int PrinterLayout::ColumnHeight() const
{
    return PageHeight() - 2 * VMargin();
}

int PrinterLayout::ColumnX(int column) const
{
    checkColumnCount();
    // The column index wraps by ColumnCount, so with two columns, column 2 lands at column 0's X.
    // Column 1 is at 54 + 243 + 18 = 315 when PhysicalPageLeft is 0.
    return HMargin() + PhysicalPageLeft + (column % ColumnCount) * (ColumnWidth() + ColumnGap());
}

int PrinterLayout::ColumnY() const
{
    return VMargin() + PhysicalPageTop;
}

int PrinterLayout::PrintedWidth() const
{
    return PageWidth() - 2 * HMargin();
}
