// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The vendor text reader on any bytes: every row must have six cells and a summary.
#include "ReleaseNoteList_RS.h"
#include "TextFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList lines = TextFile::Lines(TextFile::Decode(bytes));
    ReleaseNoteList_RS table;
    table.Add(lines);
    QString row;
    for (int r = 0; r < table.RowCount(); ++r) {
        table.GetRow(row, r);
        if (row.count(u'\t') != 5)
            abort();
        table.RowSummary(r);
    }
    return 0;
}
