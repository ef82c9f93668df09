// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "StringTable.h"

#include <QStringList>

#include <memory>

// A table's rows with the product of each in front: a first column "Product", and the product's
// name before each row's summary. Shown where the notes of several products stand in one table,
// so that a note says whose it is; the rows are the other table's, by the same numbers.
class ProductColumnTable final : public StringTable
{
public:
    explicit ProductColumnTable(std::shared_ptr<const StringTable> inner);

    static const QString Heading;

    const StringTable& Inner() const { return *mInner; }

    int ColCount() const override;
    int RowCount() const override;
    bool HasHeader() const override;
    QString Header(int col) const override;
    void GetItem(QString& out, int row, int col) const override;
    void GetRow(QString& out, int row) const override;
    QString RowSummary(int row) const override;
    QString FeedbackUrl(int row, const QString& id) const override;
    QString Product(int row) const override;
    bool ProductRuns(std::vector<Run>& out, int first, int count) const override;

private:
    std::shared_ptr<const StringTable> mInner;
};

namespace Products {

// The distinct products of a table's rows, in the order of their names without regard to case;
// names that differ only in case are one product, in the spelling met first. Rows that name no
// product don't count.
QStringList Of(const StringTable& table);

// The product a changelog's title names: the title without the words that only say it is a
// changelog ("Changelog", "Release Notes", "What's new", "History", "Archive", with "for", "of"
// and the like beside them) and without version numbers: 'Node.js 14 ChangeLog' and 'Node.js
// ChangeLog Archive' give 'Node.js', 'Changelog for pyenv' 'pyenv'. Empty for a title that names
// nothing else ('Changelog', 'Release Notes') or is more of a sentence than a name.
QString FromTitle(const QString& title);

// The repository most of a text's links to a code host point to ('https://github.com/pyenv/pyenv/
// pull/12' gives 'pyenv'): one that at least two links and at least half of all such links point
// to. Empty when none does.
QString FromLinks(QStringView text);

// The product a file's path names: the folder that holds it, or the nearest one above it, past
// folders that only say they hold documentation or changelogs ('doc', 'docs', 'changelogs', ...),
// that lie in the way to them ('usr', 'share', 'src') or are named by a version ('3.2.2'), so that
// '/usr/share/doc/bash/NEWS.gz' is bash;
// with none, the file's name without ".gz" and its extension ('CHANGELOG_V4.md' gives 'CHANGELOG_V4').
QString FromPath(const QString& file);

// Whether a product's name is the one asked for, letters without regard to case.
bool Matches(const QString& product, const QString& asked);

// The rows, of those given, whose product matches, in the order given.
QList<int> RowsOf(const StringTable& table, const QList<int>& rows, const QString& product);

// The distinct versions of one product's rows (in the version column), latest first, as
// VersionOrder::VersionsOf lists a table's.
QStringList VersionsOf(const StringTable& table, int column, const QString& product);

} // namespace Products
