// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "StringTable.h"

#include <QStringList>

#include <initializer_list>

// Every row of a table as its whole-row text.
inline QStringList rowsOf(const StringTable& table)
{
    QStringList rows;
    QString row;
    for (int i = 0; i < table.RowCount(); ++i) {
        table.GetRow(row, i);
        rows.append(row);
    }
    return rows;
}

// Rows written with '|' between the cells, for case tables that are easier to read than tabs.
inline QStringList rowsWritten(std::initializer_list<const char16_t*> written)
{
    QStringList out;
    for (const char16_t* row : written)
        out.append(QString::fromUtf16(row).replace(u'|', u'\t'));
    return out;
}
