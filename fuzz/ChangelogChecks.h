// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "StringTable.h"
#include "StringTableHelpers.h"

#include <QString>

#include <cstdlib>
#include <memory>

// What a changelog reader's table must hold whatever it read: six cells a row and a note that is
// not empty, a summary, for each feedback number a web address or none, a product where the
// reader names one; a copy that holds the same rows and links, also after a row is removed from
// it; and a de-duplication that doesn't fail. Ends the run (abort) on the first that doesn't hold.
inline void CheckChangelogTable(StringTable& table, bool productNamed)
{
    const auto isWebAddress = [](const QString& url) {
        return url.isEmpty() || url.startsWith(u"https://", Qt::CaseInsensitive)
            || url.startsWith(u"http://", Qt::CaseInsensitive);
    };
    QString row;
    QString cell;
    for (int r = 0; r < table.RowCount(); ++r) {
        table.GetRow(row, r);
        if (row.count(u'\t') != 5)
            abort();
        table.GetItem(cell, r, 5);
        if (cell.trimmed().isEmpty())
            abort();
        table.GetItem(cell, r, 3);
        for (const QString& id : cell.split(u',', Qt::SkipEmptyParts)) {
            if (!isWebAddress(table.FeedbackUrl(r, id)))
                abort();
        }
        table.RowSummary(r);
        if (productNamed && table.Product(r).isEmpty())
            abort();
    }
    const std::unique_ptr<StringTable> copy = table.Copy();
    if (!copy || copy->RowCount() != table.RowCount())
        abort();
    QString copied;
    for (int r = 0; r < table.RowCount(); ++r) {
        table.GetRow(row, r);
        copy->GetRow(copied, r);
        if (row != copied)
            abort();
    }
    if (copy->RowCount() > 1) {
        copy->RemoveRows({0});
        table.GetItem(cell, 1, 3);
        for (const QString& id : cell.split(u',', Qt::SkipEmptyParts)) {
            if (copy->FeedbackUrl(0, id) != table.FeedbackUrl(1, id))
                abort();
        }
    }
    StringTableHelpers::DedupeOnColumn(table, 5, 0);
}
