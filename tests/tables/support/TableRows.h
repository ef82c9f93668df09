// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "StringTable.h"

#include <QStringList>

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
