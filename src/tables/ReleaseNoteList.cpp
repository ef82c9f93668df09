// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteList.h"

#include "Exceptions.h"
#include "FoldedKeyTable.h"
#include "MemoryAdvice.h"
#include "ProductColumnTable.h"
#include "Text.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstring>

// The six column names, comma-separated. ColCount counts them and Header picks one by index, so
// adding a name here adds a column to every row a table hands out.
const QString ReleaseNoteList::HeaderText = QStringLiteral("Version,Type,Misc,Feedback,Case/Topic,Note");

int ReleaseNoteList::ColCount() const
{
    // Asked for every row a table hands out whole; the header never changes.
    static const int count = Text::CountFields(HeaderText, QStringLiteral(","));
    return count;
}

QString ReleaseNoteList::Header(int col) const
{
    return Text::NthField(HeaderText, QStringLiteral(","), col + 1);
}

int ReleaseNoteList::RowCount() const
{
    // mStarts, mLengths, mNoteHashes and mNoteCells each hold one entry per row, so any of them
    // gives the count.
    return int(mStarts.size());
}

// Throws for an index outside the table. The view points into mText, so appending a row can
// reallocate the buffer and leave earlier views dangling.
QByteArrayView ReleaseNoteList::rowAt(int row) const
{
    if (row < 0 || row >= RowCount())
        throw OutOfBoundsException();
    return QByteArrayView(mText.constData() + mStarts[size_t(row)], mLengths[size_t(row)]);
}

// The stored text is cut at tabs, the column delimiter, which never occurs inside a cell. The
// cells before the note are short: they are stepped over byte by byte, which is quicker than a
// library search for each, and so is their own end; the note's end is searched for.
QByteArrayView ReleaseNoteList::cellOf(QByteArrayView rowText, int col)
{
    // A cell the row doesn't reach comes back as a null view, while a cell that is present but
    // empty is a non-null view of size zero. rowAppended tells these apart by data().
    if (col < 0)
        return {};
    const char* from = rowText.data();
    const char* const end = from + rowText.size();
    for (int field = 0; field < col; ++field) {
        while (from != end && *from != '\t')
            ++from;
        if (from == end)
            return {};
        ++from;
    }
    // For example, with the row "2.0\t\tm\t12\tt\tn" and col 2, the loop steps past two tabs and
    // lands on 'm', and the scan below stops at the next tab, giving "m".
    if (col < NoteColumn) {
        const char* to = from;
        while (to != end && *to != '\t')
            ++to;
        return QByteArrayView(from, to);
    }
    // The note is the last column, so it runs to the end of the row unless a stray tab follows it.
    const auto* tab = from == end ? nullptr : static_cast<const char*>(memchr(from, '\t', size_t(end - from)));
    return QByteArrayView(from, tab ? tab : end);
}

QByteArrayView ReleaseNoteList::noteOf(size_t row) const
{
    // The offset was found once in rowAppended. There is no bounds check here, so callers must
    // check the row first.
    const NoteCell cell = mNoteCells[row];
    if (cell.offset == NoteCell::None)
        return {};
    return QByteArrayView(mText.constData() + mStarts[row] + cell.offset, cell.size);
}

bool ReleaseNoteList::CellUtf8(QByteArrayView& out, int row, int col) const
{
    // Called even for the note column, only for its bounds check, since noteOf has none.
    const QByteArrayView text = rowAt(row);
    out = col == NoteColumn ? noteOf(size_t(row)) : cellOf(text, col);
    return true;
}

bool ReleaseNoteList::holdsRows(int first, int count) const
{
    // An empty or negative count asks for nothing, so it returns false without checking first at
    // all.
    if (count <= 0)
        return false;
    // The sum is taken in 64 bits, so a first near INT_MAX plus a count cannot wrap past the
    // check.
    if (first < 0 || qint64(first) + count > RowCount())
        throw OutOfBoundsException();
    return true;
}

bool ReleaseNoteList::ColumnUtf8(std::vector<QByteArrayView>& out, int col, int first, int count) const
{
    // Results are appended to out, which is never cleared. An empty range still reports success.
    if (!holdsRows(first, count))
        return true;
    const size_t end = size_t(first) + size_t(count);
    if (col == NoteColumn) {
        for (size_t row = size_t(first); row < end; ++row)
            out.push_back(noteOf(row));
        return true;
    }
    const char* const text = mText.constData();
    for (size_t row = size_t(first); row < end; ++row)
        out.push_back(cellOf(QByteArrayView(text + mStarts[row], mLengths[row]), col));
    return true;
}

bool ReleaseNoteList::ColumnKeyHashes(std::vector<quint64>& out, int col, int first, int count) const
{
    // Hashes are kept only for the note column; for any other column the caller gets false.
    if (col != NoteColumn)
        return false;
    if (!holdsRows(first, count))
        return true;
    out.insert(out.end(), mNoteHashes.begin() + first, mNoteHashes.begin() + first + count);
    return true;
}

bool ReleaseNoteList::ColumnRuns(std::vector<Run>& out, int col, int first, int count) const
{
    if (col != VersionColumn)
        return false;
    if (!holdsRows(first, count))
        return true;
    // The run that holds the first row, then every run that begins before the end.
    auto run = std::upper_bound(mVersionRuns.begin(), mVersionRuns.end(), first);
    out.push_back({first, cellOf(rowAt(first), VersionColumn)});
    for (const int end = first + count; run != mVersionRuns.end() && *run < end; ++run)
        out.push_back({*run, cellOf(rowAt(*run), VersionColumn)});
    return true;
}

QString ReleaseNoteList::Product(int row) const
{
    // Called only for its bounds check.
    rowAt(row);
    // The run holding row is the last one that starts at or before it. With runs {2,5}, row 1
    // falls before every run and has no product, while row 6 takes the product of the run at 5.
    const auto run = std::upper_bound(mProductRuns.begin(), mProductRuns.end(), row);
    return run == mProductRuns.begin() ? QString()
                                       : Text::FromUtf8(mRunProducts[size_t(run - mProductRuns.begin() - 1)]);
}

bool ReleaseNoteList::ProductRuns(std::vector<Run>& out, int first, int count) const
{
    if (!holdsRows(first, count))
        return true;
    auto run = std::upper_bound(mProductRuns.begin(), mProductRuns.end(), first);
    // Gives the product of the run before at, or an empty view when at is the first run.
    const auto productOf = [this](std::vector<int>::const_iterator at) {
        return at == mProductRuns.begin() ? QByteArrayView()
                                          : QByteArrayView(mRunProducts[size_t(at - mProductRuns.begin() - 1)]);
    };
    // Passing run + 1 in the loop below gives each run its own product.
    out.push_back({first, productOf(run)});
    for (const int end = first + count; run != mProductRuns.end() && *run < end; ++run)
        out.push_back({*run, productOf(run + 1)});
    return true;
}

void ReleaseNoteList::NameProductFromPath(const QString& file)
{
    // True only when a run starts at row 0 and no run names an empty product; otherwise the
    // unnamed rows are named from the path.
    const bool allNamed = !mProductRuns.empty() && mProductRuns.front() == 0
        && std::none_of(mRunProducts.begin(), mRunProducts.end(), [](const QByteArray& p) { return p.isEmpty(); });
    if (RowCount() > 0 && !allNamed)
        NameUnnamedRows(Products::FromPath(file));
}

void ReleaseNoteList::NameUnnamedRows(const QString& product)
{
    const QByteArray named = product.toUtf8();
    if (named.isEmpty() || RowCount() == 0)
        return;
    // The rows before the first run name none; runs that name none take this one, and runs that
    // then name the same product as the one before them are one.
    std::vector<int> runs;
    std::vector<QByteArray> products;
    const auto add = [&](int row, const QByteArray& product) {
        const QByteArray& p = product.isEmpty() ? named : product;
        if (products.empty() || products.back() != p) {
            runs.push_back(row);
            products.push_back(p);
        }
    };
    // Rows before the first run get a run of their own at 0. For example, runs {3} with products
    // {"a"}, named "a", become a single run {0} naming "a".
    if (mProductRuns.empty() || mProductRuns.front() > 0)
        add(0, QByteArray());
    for (size_t i = 0; i < mProductRuns.size(); ++i)
        add(mProductRuns[i], mRunProducts[i]);
    mProductRuns = std::move(runs);
    mRunProducts = std::move(products);
}

void ReleaseNoteList::SetProduct(const QString& product)
{
    // Only rows appended after this call are affected; the existing runs stay as they are.
    mProduct = product.toUtf8();
}

void ReleaseNoteList::VersionSchemeRuns(std::vector<SchemeRun>& out, int first, int count) const
{
    if (holdsRows(first, count))
        out.push_back({first, RowVersionScheme(first)});
}

bool ReleaseNoteList::RowUtf8(QByteArrayView& out, int row) const
{
    out = rowAt(row);
    return true;
}

void ReleaseNoteList::GetItem(QString& out, int row, int col) const
{
    QByteArrayView cell;
    CellUtf8(cell, row, col);
    out = Text::FromUtf8(cell);
}

void ReleaseNoteList::GetRow(QString& out, int row) const
{
    out = Text::FromUtf8(rowAt(row));
}

void ReleaseNoteList::RemoveRow(int row)
{
    RemoveRows({row});
}

// One pass over the rows. A table whose text is its own moves the rows that stay down over the
// removed ones; a copy that shares its text with the table it was made from (CopyRowsFrom) only
// forgets the removed rows, since moving them would copy all of the text.
void ReleaseNoteList::RemoveRows(const QList<int>& rows)
{
    // The rows must be in ascending order with no repeats. The pass below matches them in order,
    // so an index out of order or repeated stops the matching, and the rows from that index on are
    // kept.
    if (rows.isEmpty())
        return;
    // Every index is checked before anything changes, so a bad index throws with the table intact.
    for (int row : rows)
        rowAt(row);
    const size_t count = mStarts.size();
    // A copy made by CopyRowsFrom shares mText until one side writes to it. While it shares, the
    // original table doesn't compact either.
    const bool compact = mText.isDetached();
    // A row that stays begins a run when it lies in another run than the row that stayed before it.
    char* const text = compact ? mText.data() : nullptr;
    // Rows before the first removed one keep their place, so rewriting starts at its text; the
    // text is contiguous and in order whenever it is not shared.
    qsizetype to = compact ? mStarts[size_t(rows.first())] : 0;
    size_t kept = size_t(rows.first());
    std::vector<int> runs;
    size_t nextRun = 0;
    // Whether the current run already holds a kept row in the output. A run starting at a removed
    // row is started by the next row that stays.
    bool runStarted = kept > 0; // the rows before the first removed one stay as they are
    // The same for the products' runs, each with its product.
    std::vector<int> productRuns;
    std::vector<QByteArray> runProducts;
    size_t nextProductRun = 0;
    bool productRunStarted = kept > 0;
    qsizetype next = 0;
    for (; nextRun < mVersionRuns.size() && size_t(mVersionRuns[nextRun]) < kept; ++nextRun)
        runs.push_back(mVersionRuns[nextRun]);
    for (; nextProductRun < mProductRuns.size() && size_t(mProductRuns[nextProductRun]) < kept; ++nextProductRun) {
        productRuns.push_back(mProductRuns[nextProductRun]);
        runProducts.push_back(mRunProducts[nextProductRun]);
    }
    for (size_t row = size_t(rows.first()); row < count; ++row) {
        const qsizetype start = mStarts[row];
        const quint32 length = mLengths[row];
        // Passing a run's first row opens a new run. For example, with runs {0,3} and rows {1,3}
        // removed, row 2 moves to 1 inside run 0, and row 4 moves to 2 and starts a run, giving
        // {0,2}.
        for (; nextRun < mVersionRuns.size() && size_t(mVersionRuns[nextRun]) <= row; ++nextRun)
            runStarted = false;
        for (; nextProductRun < mProductRuns.size() && size_t(mProductRuns[nextProductRun]) <= row; ++nextProductRun)
            productRunStarted = false;
        if (next < rows.size() && size_t(rows.at(next)) == row) {
            ++next;
            continue;
        }
        if (!runStarted) {
            runs.push_back(int(kept));
            runStarted = true;
        }
        // Rows before the first product run have no product and start no run.
        if (!productRunStarted && nextProductRun > 0) {
            productRuns.push_back(int(kept));
            runProducts.push_back(mRunProducts[nextProductRun - 1]);
            productRunStarted = true;
        }
        // kept is never past row, so this copies down only over rows the pass has already handled.
        mNoteHashes[kept] = mNoteHashes[row];
        mNoteCells[kept] = mNoteCells[row];
        mLengths[kept] = length;
        if (compact) {
            if (length > 0)
                memmove(text + to, text + start, size_t(length));
            mStarts[kept++] = to;
            to += length;
        } else {
            // The shared text stays as it is, and the removed rows' bytes are left as gaps.
            mStarts[kept++] = start;
        }
    }
    mStarts.resize(kept);
    mStarts.shrink_to_fit();
    mLengths.resize(kept);
    mLengths.shrink_to_fit();
    mNoteHashes.resize(kept);
    mNoteHashes.shrink_to_fit();
    mNoteCells.resize(kept);
    mNoteCells.shrink_to_fit();
    mVersionRuns = std::move(runs);
    mProductRuns = std::move(productRuns);
    mRunProducts = std::move(runProducts);
    if (compact) {
        mText.truncate(to);
        mText.squeeze();
        // The next appended row begins where the compacted text ends.
        mTextEnd = to;
    }
}

void ReleaseNoteList::CopyRowsFrom(const ReleaseNoteList& other)
{
    // A QByteArray copy shares its data implicitly, so this copies no text; the per-row vectors
    // are copied in full.
    mText = other.mText;
    mStarts = other.mStarts;
    mLengths = other.mLengths;
    mNoteHashes = other.mNoteHashes;
    mNoteCells = other.mNoteCells;
    mVersionRuns = other.mVersionRuns;
    mProductRuns = other.mProductRuns;
    mRunProducts = other.mRunProducts;
    mProduct = other.mProduct;
    mTextEnd = other.mTextEnd;
    mCancel = other.mCancel;
}

void ReleaseNoteList::rowAppended()
{
    // The caller has just appended one row's bytes to mText, starting where the previous row
    // ended.
    const qsizetype start = mTextEnd;
    mTextEnd = mText.size();
    mStarts.push_back(start);
    mLengths.push_back(quint32(mTextEnd - start));
    const QByteArrayView text(mText.constData() + start, mText.size() - start);
    const QByteArrayView note = cellOf(text, NoteColumn);
    NoteCell cell;
    // A row with fewer than six cells keeps offset None, and noteOf then returns a null view.
    if (note.data()) {
        cell.offset = quint32(note.data() - text.data());
        cell.size = quint32(note.size());
    }
    mNoteCells.push_back(cell);
    const int row = RowCount() - 1;
    // Row 0 always starts a version run, so mVersionRuns is never empty while rows exist.
    if (row == 0 || cellOf(text, VersionColumn) != cellOf(rowAt(row - 1), VersionColumn))
        mVersionRuns.push_back(row);
    // No product runs are recorded until a product has been set. After that, a change back to an
    // empty product starts its own run.
    if (!mProduct.isEmpty() || !mRunProducts.empty()) {
        if (mRunProducts.empty() || mRunProducts.back() != mProduct) {
            mProductRuns.push_back(row);
            mRunProducts.push_back(mProduct);
        }
    }
    QByteArray folded;
    mNoteHashes.push_back(FoldedKeyTable::HashOf(note, folded));
}

void ReleaseNoteList::AppendRowText(const QString& rowText)
{
    mText += rowText.toUtf8();
    rowAppended();
}

// Most cells are ASCII and are copied unit by unit; a cell holding anything else is encoded by Qt,
// exactly as AppendRowText encodes it.
void ReleaseNoteList::AppendRowCells(std::initializer_list<QStringView> cells)
{
    // One byte per cell is set aside for the delimiters, which is one more than needed; the
    // truncate at the end drops the spare byte.
    qsizetype units = qsizetype(cells.size());
    for (QStringView cell : cells)
        units += cell.size();
    const qsizetype start = mText.size();
    mText.resize(start + units);
    char* out = mText.data() + start;
    bool first = true;
    for (QStringView cell : cells) {
        if (!first)
            *out++ = '\t';
        first = false;
        const char16_t* in = cell.utf16();
        const qsizetype n = cell.size();
        char16_t any = 0;
        for (qsizetype i = 0; i < n; ++i) {
            any |= in[i];
            out[i] = char(in[i]);
        }
        // ORing every unit together shows at once whether all of them are ASCII. When they are,
        // the bytes copied above are already that cell's UTF-8.
        if (any < 0x80) {
            out += n;
            continue;
        }
        const qsizetype at = out - mText.constData();
        const QByteArray utf8 = cell.toUtf8();
        // UTF-8 is never shorter than the UTF-16 it encodes, so this only grows the buffer. For
        // example, "é" is one unit but two bytes, so the buffer grows by one. Because resizing can
        // reallocate, out is found again from its offset.
        mText.resize(mText.size() + utf8.size() - n);
        out = mText.data() + at;
        memcpy(out, utf8.constData(), size_t(utf8.size()));
        out += utf8.size();
    }
    mText.truncate(out - mText.constData());
    rowAppended();
}

void ReleaseNoteList::AppendRowCells(std::initializer_list<QByteArrayView> cells)
{
    // n cells need n - 1 tabs. With an empty list this comes to one byte less than the current
    // size, which max turns back into the current size.
    qsizetype size = mText.size() + qsizetype(cells.size()) - 1;
    for (QByteArrayView cell : cells)
        size += cell.size();
    const qsizetype start = mText.size();
    mText.resize(std::max(size, start));
    char* out = mText.data() + start;
    bool first = true;
    for (QByteArrayView cell : cells) {
        if (!first)
            *out++ = '\t';
        first = false;
        // An empty view may have a null data pointer, so nothing is copied from it.
        if (!cell.isEmpty())
            memcpy(out, cell.data(), size_t(cell.size()));
        out += cell.size();
    }
    rowAppended();
}

void ReleaseNoteList::AppendRowUtf8(QByteArrayView rowText)
{
    mText.append(rowText);
    rowAppended();
}

void ReleaseNoteList::ReserveText(qsizetype bytes)
{
    if (bytes <= 0)
        return;
    mText.reserve(mText.size() + bytes);
    // Only the unused capacity past the current text is passed on.
    AdviseHugePages(mText.data() + mText.size(), mText.capacity() - mText.size());
}

void ReleaseNoteList::ReserveRows(qsizetype rows)
{
    if (rows <= 0)
        return;
    // The run vectors grow per run, not per row, so they are not reserved.
    mStarts.reserve(mStarts.size() + size_t(rows));
    mLengths.reserve(mLengths.size() + size_t(rows));
    mNoteHashes.reserve(mNoteHashes.size() + size_t(rows));
    mNoteCells.reserve(mNoteCells.size() + size_t(rows));
}

void ReleaseNoteList::RowsComplete()
{
    // The run vectors are left as they are.
    mText.squeeze();
    mStarts.shrink_to_fit();
    mLengths.shrink_to_fit();
    mNoteHashes.shrink_to_fit();
    mNoteCells.shrink_to_fit();
}
