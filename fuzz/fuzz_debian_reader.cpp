// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The Debian changelog reader on any bytes, read as text and as a gzip stream: every row must have
// six cells, no Type, a note that is not empty and the package of its entry as its product; the
// de-duplication keeps one row of each product, release and note. The versions it read must be in one order: comparing
// two the other way round gives the opposite answer, and sorting them leaves them in order. Its
// first lines, taken for a range's bounds, are read against the table.
#include "DebianVersion.h"
#include "GzipFile.h"
#include "ReleaseNoteHelpers.h"
#include "ReleaseNoteList_Debian.h"
#include "StringTableHelpers.h"
#include "TextFile.h"
#include "VersionRange.h"

#include <QSet>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray inflated;
    QString whyNot;
    // A small limit: the fuzzer's inputs are small, and a bomb must stop at it.
    if (GzipFile::Inflate(bytes, inflated, whyNot, 1024 * 1024) && inflated.size() > 1024 * 1024)
        abort();

    ReleaseNoteList_Debian table;
    table.AddText(TextFile::Decode(bytes));
    QString row;
    QString cell;
    QStringList versions;
    for (int r = 0; r < table.RowCount(); ++r) {
        table.GetRow(row, r);
        if (row.count(u'\t') != 5)
            abort();
        table.GetItem(cell, r, 5);
        if (cell.trimmed().isEmpty())
            abort();
        table.GetItem(cell, r, 1);
        if (!cell.isEmpty())
            abort();
        const QString product = table.Product(r);
        if (product.isEmpty() || std::any_of(product.begin(), product.end(), [](QChar c) { return c.isSpace(); }))
            abort();
        table.RowSummary(r);
        table.GetItem(cell, r, 0);
        if (versions.size() < 200)
            versions.append(cell);
    }
    // The lines of the input as versions too.
    for (const QString& line : TextFile::Lines(TextFile::Decode(bytes)).mid(0, 50))
        versions.append(line);
    const auto compare = [](const QString& a, const QString& b) {
        return ReleaseNoteHelpers::CompareReleaseVersions(a, b, VersionScheme::Debian);
    };
    for (qsizetype i = 0; i + 1 < versions.size(); ++i) {
        const QString& a = versions.at(i);
        const QString& b = versions.at(i + 1);
        if (DebianVersion::Compare(a, b) != -DebianVersion::Compare(b, a))
            abort();
        if (compare(a, b) != DebianVersion::Compare(a, b))
            abort();
    }
    const QStringList lines = TextFile::Lines(TextFile::Decode(bytes));
    const VersionRange range(lines.value(0), lines.value(1));
    const std::vector<char> within = range.RowsWithin(table, 0);
    if (within.size() != size_t(table.RowCount()))
        abort();
    range.Problem(VersionRange::End::Since, table, 0);
    std::sort(versions.begin(), versions.end(), [&](const QString& a, const QString& b) { return compare(a, b) < 0; });
    for (qsizetype i = 1; i < versions.size(); ++i) {
        if (compare(versions.at(i - 1), versions.at(i)) > 0)
            abort();
    }
    // What tells a row from another: its product and release, and its note, letters without regard to case.
    const auto keysOf = [](const StringTable& t) {
        QSet<QString> keys;
        QString version;
        QString note;
        for (int r = 0; r < t.RowCount(); ++r) {
            t.GetItem(version, r, 0);
            t.GetItem(note, r, 5);
            const std::u32string order = ReleaseNoteHelpers::ReleaseOrderOf(version, VersionScheme::Debian).key;
            keys.insert(t.Product(r).toCaseFolded() + u'\t' + QString::fromUcs4(order.data(), qsizetype(order.size()))
                + u'\t' + note.toCaseFolded());
        }
        return keys;
    };
    const QSet<QString> before = keysOf(table);
    StringTableHelpers::DedupeOnColumn(table, 5, 0);
    if (keysOf(table) != before || before.size() != table.RowCount())
        abort();
    return 0;
}
