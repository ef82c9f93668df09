// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "CancelToken.h"
#include "StringTable.h"

#include <QByteArray>
#include <QList>

#include <initializer_list>
#include <vector>

// What the two release-note readers share: six columns named by the header text, one stored
// text per note (its cells joined by ColDelim), cells cut from it on demand.
// Rows are kept as UTF-8, one after the other in a single buffer: half the memory of UTF-16, no
// allocation per row, and work over the whole table reads memory in order.
class ReleaseNoteList : public StringTable
{
public:
    static const QString HeaderText;

    int ColCount() const override;
    QString Header(int col) const override;
    int RowCount() const override;
    void GetItem(QString& out, int row, int col) const override;
    void GetRow(QString& out, int row) const override;
    void RemoveRow(int row) override;
    void RemoveRows(const QList<int>& rows) override;
    bool CellUtf8(QByteArrayView& out, int row, int col) const override;
    bool RowUtf8(QByteArrayView& out, int row) const override;
    bool ColumnUtf8(std::vector<QByteArrayView>& out, int col, int first, int count) const override;
    // Kept for the note, the column rows are told apart by: worked out as each row comes in, while
    // its bytes are at hand, on the thread that reads the file.
    bool ColumnKeyHashes(std::vector<quint64>& out, int col, int first, int count) const override;
    // Kept for the version, which changes seldom from one row to the next.
    bool ColumnRuns(std::vector<Run>& out, int col, int first, int count) const override;
    QString Product(int row) const override;
    bool ProductRuns(std::vector<Run>& out, int first, int count) const override;
    void NameProductFromPath(const QString& file) override;
    // All the rows of a reader follow one scheme, RowVersionScheme's.
    void VersionSchemeRuns(std::vector<SchemeRun>& out, int first, int count) const override;

    static constexpr int VersionColumn = 0;
    static constexpr int NoteColumn = 5;

    // What a read looks at as it goes: once the token is cancelled, the read stops with Cancelled.
    void SetCancelToken(CancelToken token) { mCancel = std::move(token); }

protected:
    const CancelToken& cancelToken() const { return mCancel; }
    void AppendRowText(const QString& rowText);
    // Appends a row from its cells, joined by the delimiter, without building the row's text first.
    void AppendRowCells(std::initializer_list<QStringView> cells);
    // The same for cells in UTF-8.
    void AppendRowCells(std::initializer_list<QByteArrayView> cells);
    // Appends a row from its text in UTF-8, its cells joined by the delimiter.
    void AppendRowUtf8(QByteArrayView rowText);
    // Makes room for about that many more bytes of row text; for a reader that knows its input's size.
    void ReserveText(qsizetype bytes);
    // Makes room for about that many more rows, so that what is kept per row isn't moved as it grows.
    void ReserveRows(qsizetype rows);
    // Gives back the room the buffer reserved for rows to come; for the end of a read.
    void RowsComplete();
    // The product of the rows appended from now on.
    void SetProduct(const QString& product);
    // Gives the rows that name no product that one.
    void NameUnnamedRows(const QString& product);
    // Makes the rows those of another table, sharing its text: a copy costs a few numbers per row,
    // and removing rows from it later leaves the other table's text alone.
    void CopyRowsFrom(const ReleaseNoteList& other);

private:
    CancelToken mCancel;

    QByteArrayView rowAt(int row) const;
    // Whether count rows from first on are any rows at all; throws when they lie outside the table.
    bool holdsRows(int first, int count) const;
    QByteArrayView noteOf(size_t row) const;
    static QByteArrayView cellOf(QByteArrayView rowText, int col);
    // For a row just appended to the text.
    void rowAppended();

    QByteArray mText; // the rows' texts, one after the other
    // Where each row's text starts, and its length: in order, and without gaps, unless rows were
    // removed from a copy that shares its text.
    std::vector<qsizetype> mStarts;
    std::vector<quint32> mLengths;
    qsizetype mTextEnd = 0; // where the next row's text begins
    std::vector<quint64> mNoteHashes; // per row, its note's key hash
    // Per row, where its note lies in its text, found once as the row comes in: the note is the
    // key rows are told apart by, asked for of every row, and the cells before it are stepped over
    // byte by byte.
    struct NoteCell
    {
        static constexpr quint32 None = ~quint32(0); // the row has no note cell
        quint32 offset = None;
        quint32 size = 0;
    };
    std::vector<NoteCell> mNoteCells;
    // The rows whose version differs from the row before, the first row among them.
    std::vector<int> mVersionRuns;
    // The rows whose product differs from the row before, the first row among them, and each one's
    // product.
    std::vector<int> mProductRuns;
    std::vector<QByteArray> mRunProducts;
    QByteArray mProduct; // of the rows to come
};
