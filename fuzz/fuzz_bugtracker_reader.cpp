// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The bug-tracker page reader on any bytes: no crash, no hang, six cells a row; and a page read
// from its bytes gives the rows its decoded text gives.
#include "ByteString.h"
#include "ExceptionHelpers.h"
#include "ReleaseNoteList_FogBugz.h"
#include "TextFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        ExceptionHelpers::SetLogSink([](const QString&) {});
        return true;
    }();
    Q_UNUSED(quiet);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    ReleaseNoteList_FogBugz table;
    table.AddPage(TextFile::Decode(bytes), QString());
    QString row;
    for (int r = 0; r < table.RowCount(); ++r) {
        table.GetRow(row, r);
        if (row.count(u'\t') != 5)
            abort();
        table.RowSummary(r);
    }
    ReleaseNoteList_FogBugz fromBytes;
    QByteArray page;
    ByteString rows;
    if (fromBytes.AddPageUtf8(bytes, page, rows, QString())) {
        QString other;
        if (fromBytes.RowCount() != table.RowCount())
            abort();
        for (int r = 0; r < table.RowCount(); ++r) {
            table.GetRow(row, r);
            fromBytes.GetRow(other, r);
            if (row != other)
                abort();
        }
    } else if (fromBytes.RowCount() != 0) {
        abort();
    }
    return 0;
}
