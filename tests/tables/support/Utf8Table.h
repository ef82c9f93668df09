// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "ReleaseNoteList.h"

#include <QList>
#include <QStringList>

// A release-note table filled from cells instead of a file: rows kept as UTF-8 like the readers'.
class Utf8Table : public ReleaseNoteList
{
public:
    explicit Utf8Table(const QList<QStringList>& rows = {})
    {
        for (const QStringList& cells : rows)
            AppendRowText(cells.join(ColDelim()));
        RowsComplete();
    }

    void append(const QStringList& cells)
    {
        AppendRowText(cells.join(ColDelim()));
        RowsComplete();
    }

    VersionScheme RowVersionScheme(int) const override { return scheme; }

    // The product of the rows appended from now on.
    void setProduct(const QString& product) { SetProduct(product); }

    VersionScheme scheme = VersionScheme::Vendor;
};
