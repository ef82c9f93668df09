// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "CancelToken.h"
#include "VersionRange.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class RowTextIndex;
class StringTable;
class StringTableList;

namespace StringTableHelpers {

QString Item(const StringTable& table, int row, int col);

// Trims the words and drops the empty ones, in place.
void CleanWords(QStringList& words);

// The words of a filter text: StringHelpers::Words with the double quote as the phrase delimiter,
// except that a "-" right before a quoted phrase stays with it ('-"drag and drop"' gives the one
// word '-drag and drop'), so that the phrase can be excluded.
QStringList FilterWords(const QString& text);

// A word that starts with "-" and holds more than dashes excludes the rows holding the rest of it
// ('-mac'); a lone "-" or "--" is an ordinary word.
bool IsExcludedWord(const QString& word);
// The words that rows must hold, without the excluded ones: what is marked in the text shown.
QStringList PlainWords(const QStringList& words);

// The version column of the release-note tables, which a VersionRange applies to.
constexpr int VersionColumn = 0;

// The rows whose whole-row text holds every plain word (allWords) or any of them, and none of the
// excluded words, letters without regard to case, and whose version lies in the range; with only
// excluded words a row needs none of them. Every row passes when there are no words and the range
// has no bound. Words must be clean. With an index of the table the search is a scan of packed
// memory; without one each row is searched where it stands, as the index would search it.
// Throws Cancelled once the token is cancelled.
QList<int> FilterRows(const StringTable& table, const QStringList& words, bool allWords,
    const RowTextIndex* index = nullptr, const VersionRange& range = {}, const CancelToken& cancel = {});

// Replaces the list's columns, headings and rows by the table's columns and headings and the rows
// that pass the filter; each list row's tag in column 0 is its table row. Cleans words in place.
// The list changes only once the rows are known, in one step that doesn't yield to the event loop.
void Load(StringTableList& list, const std::shared_ptr<const StringTable>& table, QStringList& words, bool allWords,
    const RowTextIndex* index = nullptr, const VersionRange& range = {});
// The step that changes the list: the table's columns and headings, and the given table rows.
void LoadRows(StringTableList& list, const std::shared_ptr<const StringTable>& table, const QList<int>& tableRows);

// Of every group of rows whose key cells are equal (ignoring case), keeps the one with the earliest
// version, the first in table order among equal versions, and removes the others. Each version is
// read by its row's scheme (StringTable::RowVersionScheme), and rows of different schemes are
// ordered by scheme first. Rows of different products (StringTable::Product, letter case aside)
// are never in one group, and a changelog's rows (IsChronological of their scheme) are in one only
// with rows of the same release: a note a later changelog entry repeats is another event, while
// the same entry read twice is one. A table of one product's vendor notes is de-duplicated by
// its keys alone. Throws Cancelled, with the table as it was, once the token is cancelled.
void DedupeOnColumn(StringTable& table, int keyColumn, int versionColumn, const CancelToken& cancel = {});
// The rows, of those given, that DedupeOnColumn would keep, in the order given; the table stays as
// it is. Quicker than removing the duplicates when the rows are few.
QList<int> RowsThatStay(
    const StringTable& table, const QList<int>& rows, int keyColumn, int versionColumn, const CancelToken& cancel = {});

// Puts the table rows in the order of a column: in release order (for versions: each version read
// by its row's scheme, rows of different schemes by scheme first), or by the text as a list shows
// it (a line feed as a blank), letters without regard to case. Rows that sort alike keep their
// order, also in descending order. Throws Cancelled once the token is cancelled.
void SortRows(const StringTable& table, QList<int>& rows, int column, bool releaseOrder, Qt::SortOrder order,
    const CancelToken& cancel = {});

} // namespace StringTableHelpers
