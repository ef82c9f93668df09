// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The vendor text reader on any bytes: every row must have six cells and a summary. The notes
// read are then de-duplicated: no two notes left may be equal, ignoring case, and none may be lost.
// Bytes read as they are give the rows their decoded text gives.
#include "ReleaseNoteList_RS.h"
#include "StringTableHelpers.h"
#include "Text.h"
#include "TextFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

QStringList notesOf(const StringTable& table)
{
    QStringList notes;
    for (int r = 0; r < table.RowCount(); ++r)
        notes.append(StringTableHelpers::Item(table, r, 5));
    return notes;
}

bool holds(const QStringList& notes, const QString& note)
{
    for (const QString& n : notes) {
        if (Text::Equals(n, note))
            return true;
    }
    return false;
}

} // namespace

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
    ReleaseNoteList_RS fromBytes;
    if (fromBytes.AddUtf8(bytes)) {
        ReleaseNoteList_RS fromText;
        fromText.AddText(TextFile::Decode(bytes));
        QString other;
        if (fromBytes.RowCount() != fromText.RowCount())
            abort();
        for (int r = 0; r < fromText.RowCount(); ++r) {
            fromText.GetRow(row, r);
            fromBytes.GetRow(other, r);
            if (row != other)
                abort();
        }
    } else if (fromBytes.RowCount() != 0) {
        abort();
    }

    // The checks compare every pair of notes: only for tables of a modest size.
    const bool check = table.RowCount() <= 300;
    const QStringList before = check ? notesOf(table) : QStringList();
    StringTableHelpers::DedupeOnColumn(table, 5, 0);
    if (check) {
        const QStringList after = notesOf(table);
        for (const QString& note : before) {
            if (!holds(after, note))
                abort();
        }
        for (qsizetype i = 0; i < after.size(); ++i) {
            if (holds(after.mid(i + 1), after.at(i)))
                abort();
        }
    }
    return 0;
}
