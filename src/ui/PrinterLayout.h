// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

class QPrinter;

// A page described in inches, turned into the pixel geometry of its columns on a print surface.
// Every figure is read through the virtual methods, so a subclass that changes one of them changes
// the whole geometry. Results are pixels of the print surface, fractions dropped.
class PrinterLayout
{
public:
    // Takes the resolution and the paper's offset from the printable area from the page setup; with
    // none, from a freshly made printer at its highest resolution.
    explicit PrinterLayout(const QPrinter* pageSetup = nullptr);
    virtual ~PrinterLayout() = default;
    PrinterLayout(const PrinterLayout&) = default;
    PrinterLayout& operator=(const PrinterLayout&) = default;

    // Reads DotsPerInch, PhysicalPageLeft and PhysicalPageTop from a print surface.
    void TakePageSetup(const QPrinter& pageSetup);

    virtual int HMargin() const;
    virtual int VMargin() const;
    virtual int PageHeight() const;
    virtual int PageWidth() const;
    virtual int ColumnGap() const;
    // Throws a RuntimeException when ColumnCount is below 1.
    virtual int ColumnWidth() const;
    virtual int ColumnHeight() const;
    virtual int ColumnX(int column) const;
    virtual int ColumnY() const;
    virtual int PrintedWidth() const;

    double PageWidthInches = 8.5;
    double PageHeightInches = 11.0;
    double HMarginInches = 0.75;
    double VMarginInches = 0.75;
    int DotsPerInch = 72;
    double ColumnGapInches = 0.25;
    int ColumnCount = 1;
    // Where the paper's left and top edges lie relative to the printable area, whose corner is the
    // origin of the print surface: zero or negative.
    int PhysicalPageLeft = 0;
    int PhysicalPageTop = 0;

private:
    int pixels(double inches) const;
    void checkColumnCount() const;
};
