// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The bug-tracker page reader on any bytes: no crash, no hang, six cells a row.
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
    return 0;
}
