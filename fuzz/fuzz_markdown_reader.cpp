// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The Markdown changelog reader on any bytes: every row must have six cells, a note that is not
// empty, a summary and an answer for the address of each of its feedback numbers, which is a web
// address or none, and the one product of the file, a name of one line; a heading's Type or topic
// is of a length a cell shows. De-duplication of what it read must not fail. The inline reading alone must
// take any text as well. Long inputs (-max_len of 200,000) look for reads that take too long.
#include "ReleaseNoteList_Markdown.h"
#include "StringTableHelpers.h"
#include "StringTable_Multi.h"
#include "TextFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = TextFile::Decode(bytes);
    ReleaseNoteList_Markdown::PlainText(text);

    auto table = std::make_unique<ReleaseNoteList_Markdown>();
    table->AddText(text);
    QString row;
    QString cell;
    const QString product = table->RowCount() > 0 ? table->Product(0) : QString();
    if (product.size() > 100 || product.contains(u'\n') || product.contains(u'\t'))
        abort();
    for (int r = 0; r < table->RowCount(); ++r) {
        if (table->Product(r) != product)
            abort();
        table->GetItem(cell, r, 1);
        if (cell.size() > 203)
            abort();
        table->GetRow(row, r);
        if (row.count(u'\t') != 5)
            abort();
        table->GetItem(cell, r, 5);
        if (cell.trimmed().isEmpty())
            abort();
        table->GetItem(cell, r, 3);
        for (const QString& id : cell.split(u',', Qt::SkipEmptyParts)) {
            const QString url = table->FeedbackUrl(r, id);
            if (!url.isEmpty() && !url.startsWith(u"https://", Qt::CaseInsensitive)
                && !url.startsWith(u"http://", Qt::CaseInsensitive))
                abort();
        }
        table->RowSummary(r);
    }
    StringTable_Multi multi;
    multi.AddTable(std::move(table));
    StringTableHelpers::DedupeOnColumn(multi, 5, 0);
    for (int r = 0; r < multi.RowCount(); ++r)
        multi.FeedbackUrl(r, QStringLiteral("1"));
    return 0;
}
