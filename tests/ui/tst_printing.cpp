// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "Exceptions.h"
#include "PrinterLayout.h"
#include "StyledTextHelpers.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

namespace {

// A paint engine that keeps every text it is asked to draw, as a PDF's text holds it whether the
// clip shows it or not, with the page, the device position of each run's baseline, and whether
// the clip lets it through.
class RecordingEngine final : public QPaintEngine
{
public:
    // One record per drawTextItem call. page is the engine's page counter at the moment of
    // drawing, and baseline is in device pixels after the painter's full transform. visible comes
    // from the clip probe, bold from the item's font and color from the painter's pen.
    struct Run
    {
        int page = 0;
        QString text;
        QPointF baseline;
        bool visible = true;
        bool bold = false;
        QColor color;
    };

    // Claiming every feature keeps QPainter from emulating any of them, so text reaches
    // drawTextItem as text items rather than as paths.
    RecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    { }

    // Runs are kept in drawing order; the flow tests index them by line number and so rely on
    // lines being drawn top to bottom, block by block.
    QList<Run> runs;
    // The tests' new-page callbacks advance this, so every later run is tagged with the next page.
    int page = 0;

    // These overrides draw nothing; only text is recorded, so pixmaps, paths, polygons, rects and
    // lines leave no trace in runs.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawPath(const QPainterPath&) override { }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
    void drawRects(const QRectF*, int) override { }
    void drawLines(const QLineF*, int) override { }
    Type type() const override { return QPaintEngine::User; }

    // The probe is half a pixel right of the run's start, so that a clip whose left edge lies
    // exactly at the column edge still contains it, and half the ascent above the baseline. For
    // example, a run at y 100 with ascent 20 is probed at y 90.
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        // A run is seen when the middle of its letters' height is inside the clip.
        const QPointF probe(at.x() + 0.5, at.y() - item.ascent() / 2);
        const bool visible = !painter()->hasClipping() || painter()->clipPath().contains(probe);
        // The baseline is mapped through combinedTransform, so it can be compared with the
        // layout's column places in device pixels whatever translation the printing code applies.
        runs.append(Run {page, item.text(), painter()->combinedTransform().map(at), visible, item.font().bold(),
            painter()->pen().color()});
    }
};

// A letter-size page at the given resolution, drawing into a RecordingEngine.
class RecordingDevice final : public QPaintDevice
{
public:
    // The page is 8.5 by 11 inches at any resolution. At 300 dpi that is 2550 by 3300 pixels, the
    // same figures PrinterLayout gives for that resolution.
    explicit RecordingDevice(int dpi)
        : mDpi(dpi)
    { }

    // Returns the engine held by this device. The engine is mutable because paintEngine is const.
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    // The width is truncated to an int, which is exact for the resolutions used here: 8.5 × 150 =
    // 1275. The millimetre figures are fixed, and any metric not listed reports 0.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return static_cast<int>(8.5 * mDpi);
        case PdmHeight:
            return 11 * mDpi;
        case PdmWidthMM:
            return 216;
        case PdmHeightMM:
            return 279;
        case PdmNumColors:
            return std::numeric_limits<int>::max();
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return mDpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int mDpi;
};

QString lineText(int k)
{
    return QStringLiteral("Line ") + QString::number(k).rightJustified(3, u'0');
}

// One-line paragraphs, each advancing by the given height in the pixels of a device of the given
// resolution, so that the number of lines in a column is known in advance. Lengths in text
// formats are in screen pixels; laying the text out for a device scales them by its resolution.
void fillFixedLines(QTextDocument* document, int count, qreal lineHeight, int dpi)
{
    // The screen resolution is rounded to match the whole-number scaling the text layout applies.
    // For example, a 285-pixel line at 300 dpi on a 96 dpi screen is set as 91.2 screen pixels and
    // laid out back to 285 device pixels.
    const qreal screenDpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    document->clear();
    QTextCursor cursor(document);
    QTextBlockFormat format;
    format.setLineHeight(lineHeight * screenDpi / dpi, QTextBlockFormat::FixedHeight);
    // The empty document already holds one block; it takes the format here because insertBlock
    // only formats the blocks it adds.
    cursor.setBlockFormat(format);
    for (int k = 0; k < count; ++k) {
        // A block is inserted only between lines, so count lines make exactly count blocks. With
        // count 0 the document keeps its single empty block.
        if (k > 0)
            cursor.insertBlock(format);
        cursor.insertText(lineText(k));
    }
}

// Paragraphs of running text with bold and coloured words, long enough to need several pages.
void fillStyledText(QTextDocument* document, int paragraphs)
{
    document->clear();
    QTextCursor cursor(document);
    QTextCharFormat plain;
    QTextCharFormat marked;
    marked.setFontWeight(QFont::Bold);
    marked.setForeground(QColor(0xAE, 0x03, 0x9C));
    // Each paragraph holds 60 words, p<p>w0 to p<p>w59. Words whose index leaves 3 when divided by
    // 7 (3, 10, …, 59) are bold and coloured, which makes nine marked words per paragraph.
    for (int p = 0; p < paragraphs; ++p) {
        if (p > 0)
            cursor.insertBlock();
        for (int w = 0; w < 60; ++w) {
            const QString word = QStringLiteral("p%1w%2").arg(p).arg(w);
            cursor.insertText(word, w % 7 == 3 ? marked : plain);
            // Spaces always take the plain format, so a marked word is bounded by format changes
            // on both sides and is drawn as a run of its own.
            cursor.insertText(QStringLiteral(" "), plain);
        }
    }
}

QString withoutSpaces(QString text)
{
    // Removing every kind of whitespace lets printed runs be compared with the document text
    // regardless of where lines wrap or where runs split at spaces.
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Returns -1 when the file cannot be opened, as after a cancelled dialog. Otherwise it counts page
// objects in the raw bytes.
int pdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 maps each byte to one character, so the binary parts of the PDF cannot break the
    // decoding.
    const QString bytes = QString::fromLatin1(file.readAll());
    // Page objects; "/Type /Pages" is the page tree.
    return static_cast<int>(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT

private:
    // Holds the PDFs written by the tests. QTemporaryDir removes the directory when the test
    // object is destroyed.
    QTemporaryDir mDir;
    QString mPdf;

    // Lets the next print dialog choose a letter-size PDF file; cancelled, it chooses nothing.
    void chooseFile(bool accept)
    {
        // The path is stored before the hook is installed; the hook reads it through this when the
        // dialog would appear.
        mPdf = mDir.filePath(QStringLiteral("out-%1.pdf").arg(QDateTime::currentMSecsSinceEpoch()));
        // The hook stands in for the print dialog: it fills in the printer as a user would and
        // returns accept as the dialog's OK or Cancel.
        StyledTextHelpers::SetPrintDialogHook([this, accept](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageSize(QPageSize(QPageSize::Letter));
            printer.setOutputFileName(mPdf);
            return accept;
        });
    }

private Q_SLOTS:
    // Removes the hook after every test function. printInSmallFont installs a hook that captures
    // locals by reference, and it must not be called once that test has returned.
    void cleanup() { StyledTextHelpers::SetPrintDialogHook({}); }

    void geometry_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("columns");
        // Expected values per row: page width, page height, horizontal margin, vertical margin,
        // column gap, printed width, column width and column height.
        QTest::addColumn<QList<int>>("expected"); // page w, h, hmargin, vmargin, gap, printed, column w, h

        // At 72 dpi the page is 8.5 × 72 by 11 × 72, the margins are 0.75 in = 54 and the gap is
        // 0.25 in = 18. That gives a printed width of 612 − 108 = 504 and a column height of 792 −
        // 108 = 684.
        QTest::newRow("72 dpi, one column") << 72 << 1 << QList<int> {612, 792, 54, 54, 18, 504, 504, 684};
        // Two columns share 504 − 18 = 486 pixels, giving 243 each; three columns share 504 − 36 =
        // 468, giving 156 each.
        QTest::newRow("72 dpi, two columns") << 72 << 2 << QList<int> {612, 792, 54, 54, 18, 504, 243, 684};
        QTest::newRow("72 dpi, three columns") << 72 << 3 << QList<int> {612, 792, 54, 54, 18, 504, 156, 684};
        // 0.25 × 100 = 25; (700 − 2 × 25) / 3 = 216.67, fraction dropped.
        QTest::newRow("100 dpi, three columns") << 100 << 3 << QList<int> {850, 1100, 75, 75, 25, 700, 216, 950};
        // 1200 dpi: margins 900 and gap 300 give a printed width of 10200 − 1800 = 8400 and
        // columns of (8400 − 300) / 2 = 4050.
        QTest::newRow("1200 dpi, two columns")
            << 1200 << 2 << QList<int> {10200, 13200, 900, 900, 300, 8400, 4050, 11400};
    }

    void geometry()
    {
        QFETCH(int, dpi);
        QFETCH(int, columns);
        QFETCH(QList<int>, expected);
        // A layout built without a printer takes only the fields set below; the physical offsets
        // keep their defaults.
        PrinterLayout layout;
        layout.DotsPerInch = dpi;
        layout.ColumnCount = columns;
        const QList<int> actual {layout.PageWidth(), layout.PageHeight(), layout.HMargin(), layout.VMargin(),
            layout.ColumnGap(), layout.PrintedWidth(), layout.ColumnWidth(), layout.ColumnHeight()};
        QCOMPARE(actual, expected);
    }

    void columnPlaces_includeThePaperOffsetAndWrap()
    {
        PrinterLayout layout;
        layout.DotsPerInch = 72;
        layout.ColumnCount = 2;
        layout.PhysicalPageLeft = -10;
        layout.PhysicalPageTop = -12;
        // The physical page offset is added to the margin. Column 1 starts after column 0's width
        // and one gap: 44 + 243 + 18 = 305.
        QCOMPARE(layout.ColumnX(0), 54 - 10);
        QCOMPARE(layout.ColumnX(1), 54 - 10 + 243 + 18);
        // Column indices wrap modulo the column count: with two columns, 2 lands on column 0 and 5
        // on column 1.
        QCOMPARE(layout.ColumnX(2), layout.ColumnX(0));
        QCOMPARE(layout.ColumnX(5), layout.ColumnX(1));
        QCOMPARE(layout.ColumnY(), 54 - 12);
    }

    void subclass_changesTheWholeGeometry()
    {
        // A landscape page: only the page figures are overridden.
        struct Landscape : PrinterLayout
        {
            int PageWidth() const override { return static_cast<int>(PageHeightInches * DotsPerInch); }
            int PageHeight() const override { return static_cast<int>(PageWidthInches * DotsPerInch); }
        } layout;
        layout.DotsPerInch = 72;
        layout.ColumnCount = 2;
        layout.PhysicalPageLeft = 0;
        // Swapped, the page is 792 wide and 612 high. The printed width is 684, columns are (684 −
        // 18) / 2 = 333 wide, and column 1 starts at 54 + 333 + 18 = 405.
        QCOMPARE(layout.PrintedWidth(), 792 - 108);
        QCOMPARE(layout.ColumnWidth(), (792 - 108 - 18) / 2);
        QCOMPARE(layout.ColumnHeight(), 612 - 108);
        QCOMPARE(layout.ColumnX(1), 54 + (792 - 108 - 18) / 2 + 18);
    }

    void columnCountBelowOne_isAnError()
    {
        PrinterLayout layout;
        layout.ColumnCount = 0;
        // Both the column width and the column place throw RuntimeException when the column count
        // is below one.
        QVERIFY_THROWS_EXCEPTION(RuntimeException, layout.ColumnWidth());
        QVERIFY_THROWS_EXCEPTION(RuntimeException, layout.ColumnX(0));
    }

    void pageSetup_givesResolutionAndPaperOffset()
    {
        // HighResolution makes the PDF printer use its high device resolution. The layout must
        // take that resolution rather than the screen's.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageMargins(QMarginsF(10, 20, 10, 20), QPageLayout::Millimeter);
        const PrinterLayout layout(&printer);
        // A printer's painter origin lies at the page margin, so the paper's edge sits at minus
        // the margin. PhysicalPageLeft and PhysicalPageTop therefore come out near −10 mm and −20
        // mm in device pixels.
        QCOMPARE(layout.DotsPerInch, printer.resolution());
        // Margins are kept in whole points, so the offset is exact to a point.
        const double perMm = printer.resolution() / 25.4;
        // The tolerance is one point in device pixels. At 1200 dpi, 10 mm is about 472.4 pixels
        // and the tolerance about 16.7.
        const double perPoint = printer.resolution() / 72.0;
        QVERIFY2(std::abs(layout.PhysicalPageLeft + 10 * perMm) <= perPoint,
            qPrintable(QString::number(layout.PhysicalPageLeft)));
        QVERIFY2(std::abs(layout.PhysicalPageTop + 20 * perMm) <= perPoint,
            qPrintable(QString::number(layout.PhysicalPageTop)));
        // The columns begin at the margins measured from the paper's edge.
        QCOMPARE(layout.ColumnX(0), layout.HMargin() + layout.PhysicalPageLeft);
    }

    // Ten lines to a column: where each line lands is known.
    void flow_placesEachLineInItsColumnAndPage_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");

        // Empty text prints no block and starts no page.
        QTest::newRow("empty text") << 1 << 0 << 0;
        QTest::newRow("shorter than a column") << 1 << 3 << 1;
        QTest::newRow("one full column, no page after it") << 1 << 10 << 1;
        // Eleven lines make two blocks; with one column per page the second block opens page two.
        QTest::newRow("one line more than a column") << 1 << 11 << 2;
        QTest::newRow("three pages") << 1 << 25 << 3;
        QTest::newRow("two columns, side by side") << 2 << 20 << 1;
        QTest::newRow("two columns, third block on a new page") << 2 << 21 << 2;
        // 61 lines make seven blocks; at three columns per page that is pages 0 to 2.
        QTest::newRow("three columns") << 3 << 61 << 3;
    }

    void flow_placesEachLineInItsColumnAndPage()
    {
        QFETCH(int, columns);
        QFETCH(int, lines);
        QFETCH(int, pages);
        // At 300 dpi the column is 3300 − 450 = 2850 pixels high, so each of the ten lines is 285
        // pixels.
        const int dpi = 300;
        RecordingDevice device(dpi);
        PrinterLayout layout;
        layout.DotsPerInch = dpi;
        layout.ColumnCount = columns;
        const qreal lineHeight = layout.ColumnHeight() / 10.0;

        QTextDocument document;
        fillFixedLines(&document, lines, lineHeight, dpi);
        QPainter painter(&device);
        int newPages = 0;
        // The callback runs before each new page and returns true to go on. It counts the page
        // breaks and moves the engine to the next page, so the runs that follow are tagged with
        // it.
        const int blocks = StyledTextHelpers::PrintDocument(document, painter, layout, [&] {
            ++newPages;
            ++device.engine.page;
            return true;
        });
        painter.end();

        // PrintDocument returns the number of column-sized blocks printed: ceil(lines / 10), so 21
        // lines give 3.
        QCOMPARE(blocks, (lines + 9) / 10);
        // One page break fewer than pages, and none at all for empty text.
        QCOMPARE(newPages, std::max(pages - 1, 0));
        // Each line is drawn once, on its own page: a line at a block's edge is not drawn again,
        // clipped away, beside the next block.
        const QList<RecordingEngine::Run>& runs = device.engine.runs;
        // Only used as the failure message, listing each drawn text with its page.
        QStringList drawn;
        for (const RecordingEngine::Run& run : runs)
            drawn.append(run.text + u'@' + QString::number(run.page));
        QVERIFY2(runs.size() == lines, qPrintable(drawn.join(u' ')));
        for (int k = 0; k < lines; ++k) {
            const RecordingEngine::Run& run = runs.at(k);
            const int block = k / 10;
            QCOMPARE(run.text, lineText(k));
            QVERIFY(run.visible);
            QCOMPARE(run.page, block / columns);
            QCOMPARE(qRound(run.baseline.x()), layout.ColumnX(block % columns));
            // The line's top is its place in the column.
            const qreal top = layout.ColumnY() + (k % 10) * lineHeight;
            QVERIFY2(run.baseline.y() > top && run.baseline.y() < top + lineHeight,
                qPrintable(lineText(k) + u' ' + QString::number(run.baseline.y())));
        }
    }

    void flow_styledText_everyWordOnceInsideTheColumns_data()
    {
        QTest::addColumn<int>("columns");
        QTest::newRow("one column") << 1;
        QTest::newRow("two columns") << 2;
        QTest::newRow("three columns") << 3;
    }

    void flow_styledText_everyWordOnceInsideTheColumns()
    {
        QFETCH(int, columns);
        // 150 dpi, with 40 paragraphs of 11-point text, needs more than one page even with three
        // columns, as the last check requires.
        const int dpi = 150;
        RecordingDevice device(dpi);
        PrinterLayout layout;
        layout.DotsPerInch = dpi;
        layout.ColumnCount = columns;

        QTextDocument document;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(11);
        document.setDefaultFont(font);
        fillStyledText(&document, 40);
        QPainter painter(&device);
        StyledTextHelpers::PrintDocument(document, painter, layout, [&] {
            ++device.engine.page;
            return true;
        });
        painter.end();

        QString printed;
        const QList<RecordingEngine::Run>& runs = device.engine.runs;
        int markedRuns = 0;
        // Only a run that is exactly one word matches. Plain runs can hold several words with
        // spaces, and those must then be neither bold nor coloured.
        const QRegularExpression markedWord(QStringLiteral("^p\\d+w(\\d+)$"));
        for (const RecordingEngine::Run& run : runs) {
            printed += run.text;
            QVERIFY2(run.visible, qPrintable(run.text));
            // The marked words keep their weight and colour on paper.
            const QRegularExpressionMatch match = markedWord.match(run.text);
            // For example, "p4w10" is marked because 10 % 7 == 3, and it must be bold and drawn in
            // the marking colour.
            const bool marked = match.hasMatch() && match.captured(1).toInt() % 7 == 3;
            markedRuns += marked ? 1 : 0;
            QCOMPARE(run.bold, marked);
            QCOMPARE(run.color == QColor(0xAE, 0x03, 0x9C), marked);
            bool inAColumn = false;
            for (int c = 0; c < columns; ++c) {
                const qreal left = layout.ColumnX(c);
                // The half-pixel allowance accepts runs placed at a column's left edge after
                // rounding; a run must start before that column's right edge.
                inAColumn
                    = inAColumn || (run.baseline.x() >= left - 0.5 && run.baseline.x() < left + layout.ColumnWidth());
            }
            QVERIFY2(inAColumn, qPrintable(run.text));
            QVERIFY(run.baseline.y() > layout.ColumnY());
            QVERIFY(run.baseline.y() <= layout.ColumnY() + layout.ColumnHeight());
        }
        QVERIFY(markedRuns > 0);
        // Once whitespace is removed, the runs joined in order equal the document text, so each
        // word is printed once and none is lost.
        QCOMPARE(withoutSpaces(printed), withoutSpaces(document.toPlainText()));
        QVERIFY2(device.engine.page >= 1, "the text needs more than one page");
    }

    void okPrint_writesThePagesToTheChosenPrinter_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");

        // Unlike PrintDocument's zero pages for empty text, the written PDF always holds one page,
        // left blank.
        QTest::newRow("empty text, one blank page") << 1 << 0 << 1;
        QTest::newRow("shorter than a column") << 1 << 4 << 1;
        QTest::newRow("exactly one column") << 1 << 10 << 1;
        QTest::newRow("three pages") << 1 << 27 << 3;
        QTest::newRow("two columns, one page") << 2 << 20 << 1;
        QTest::newRow("two columns, third block on page two") << 2 << 21 << 2;
    }

    void okPrint_writesThePagesToTheChosenPrinter()
    {
        QFETCH(int, columns);
        QFETCH(int, lines);
        QFETCH(int, pages);

        // The line height is set in the pixels of the printer that the dialog hands back.
        QPrinter probe(QPrinter::HighResolution);
        probe.setOutputFormat(QPrinter::PdfFormat);
        probe.setPageSize(QPageSize(QPageSize::Letter));
        PrinterLayout layout(&probe);
        layout.ColumnCount = columns;

        QTextEdit edit;
        fillFixedLines(edit.document(), lines, layout.ColumnHeight() / 10.0, layout.DotsPerInch);
        chooseFile(true);
        // Rows with one column pass no layout, so OkPrint's own default is exercised; they expect
        // the page counts that one column of ten lines per page gives.
        QVERIFY(StyledTextHelpers::OkPrint(&edit, columns == 1 ? nullptr : &layout));
        QCOMPARE(pdfPageCount(mPdf), pages);
    }

    void okPrint_styledTextToPdf_severalPages()
    {
        QTextEdit edit;
        // 120 paragraphs of 60 words run past one letter page.
        fillStyledText(edit.document(), 120);
        chooseFile(true);
        QVERIFY(StyledTextHelpers::OkPrint(&edit));
        QVERIFY(pdfPageCount(mPdf) > 1);
    }

    void okPrint_cancelled_printsNothing()
    {
        QTextEdit edit;
        edit.setPlainText(QStringLiteral("A note"));
        chooseFile(false);
        // A cancelled dialog makes OkPrint return false, writes no file and leaves the text
        // unchanged.
        QVERIFY(!StyledTextHelpers::OkPrint(&edit));
        QVERIFY(!QFile::exists(mPdf));
        QCOMPARE(edit.toPlainText(), QStringLiteral("A note"));
    }

    void printInSmallFont_printsSmallAndRestores_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("ownFont");
        // The pane's size against the system's small font, in points.
        QTest::addColumn<qreal>("paneAgainstSmall");
        QTest::newRow("printed, own font") << true << true << 5.0;
        QTest::newRow("cancelled, own font") << false << true << 5.0;
        QTest::newRow("printed, inherited font") << true << false << 8.0;
        QTest::newRow("cancelled, inherited font") << false << false << 8.0;
        QTest::newRow("pane as large as the small font") << true << true << 0.0;
        QTest::newRow("pane smaller than the small font") << true << true << -2.0;
    }

    // Printing small means smaller than the screen: smaller than the pane shows its text, and
    // smaller than the system's general font also where the system's small font is no smaller.
    void printInSmallFont_printsSmallAndRestores()
    {
        QFETCH(bool, accept);
        QFETCH(bool, ownFont);
        QFETCH(qreal, paneAgainstSmall);
        const QFont small = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
        const qreal smallSize = QFontInfo(small).pointSizeF();
        const qreal generalSize = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).pointSizeF();
        const qreal paneSize = smallSize + paneAgainstSmall;
        // Guards the −2 row: on a system whose small font is tiny, the pane would otherwise get an
        // unusable size.
        QVERIFY(paneSize > 4);

        QWidget window;
        QFont windowFont(QStringLiteral("DejaVu Serif"));
        // With its own font, the pane sits in a 17-point window, so that inheriting would show as
        // a different size. Without one, the window carries the pane's size and the pane inherits
        // it.
        windowFont.setPointSizeF(ownFont ? 17 : paneSize);
        window.setFont(windowFont);
        QTextEdit* pane = new QTextEdit(&window);
        pane->setPlainText(QStringLiteral("Some selected notes"));
        QFont own(QStringLiteral("DejaVu Sans Mono"));
        own.setPointSizeF(paneSize);
        if (ownFont)
            pane->setFont(own);
        const QFont before = pane->font();

        QFont fontWhilePrinting;
        QFont documentFontWhilePrinting;
        chooseFile(accept);
        // SetPrintDialogHook returns the hook it replaces; this is how the file-choosing hook from
        // chooseFile is recovered so that it can be wrapped.
        StyledTextHelpers::PrintDialogHook choose = StyledTextHelpers::SetPrintDialogHook({});
        // While the dialog would be up, the wrapper records the pane's font and its document's
        // default font, then defers to the file-choosing hook for the result.
        StyledTextHelpers::SetPrintDialogHook([&](QPrinter& printer) {
            fontWhilePrinting = pane->font();
            documentFontWhilePrinting = pane->document()->defaultFont();
            return choose(printer);
        });

        QCOMPARE(StyledTextHelpers::PrintInSmallFont(pane), accept);
        QCOMPARE(fontWhilePrinting.family(), small.family());
        const qreal printedSize = fontWhilePrinting.pointSizeF();
        QVERIFY2(printedSize > 0 && printedSize < paneSize && printedSize < generalSize,
            qPrintable(QStringLiteral("printed %1 pt, pane %2 pt, general %3 pt")
                           .arg(printedSize)
                           .arg(paneSize)
                           .arg(generalSize)));
        // The printed size never exceeds the system's small font, and it stays below the pane and
        // general sizes even where the small font is not smaller than them.
        QVERIFY(printedSize <= smallSize);
        QCOMPARE(documentFontWhilePrinting.pointSizeF(), printedSize);
        QCOMPARE(pane->font(), before);
        // Restoring must not turn an inherited font into the pane's own: WA_SetFont stays as it
        // was before printing.
        QCOMPARE(pane->testAttribute(Qt::WA_SetFont), ownFont);
        QCOMPARE(QFile::exists(mPdf), accept);
        // The font follows the window's again when the pane had none of its own.
        window.setFont(QFont(QStringLiteral("DejaVu Serif"), 9));
        // An own font keeps the pane at its size, rounded to whole points; an inherited one
        // follows the window to 9 points.
        QCOMPARE(pane->font().pointSize(), ownFont ? qRound(paneSize) : 9);
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
