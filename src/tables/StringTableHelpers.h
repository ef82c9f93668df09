// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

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

// The rows whose whole-row text holds every word (allWords) or any word, letters without regard
// to case; every row when there are no words. Words must be clean. With an index of the table the
// search is a scan of packed memory; without one each row is read and searched.
QList<int> FilterRows(
    const StringTable& table, const QStringList& words, bool allWords, const RowTextIndex* index = nullptr);

// Replaces the list's columns, headings and rows by the table's columns and headings and the rows
// that pass the filter; each list row's tag in column 0 is its table row. Cleans words in place.
void Load(StringTableList& list, const std::shared_ptr<const StringTable>& table, QStringList& words, bool allWords,
    const RowTextIndex* index = nullptr);

// Of every group of rows whose key cells are equal (ignoring case), keeps the one with the earliest
// version, the first in table order among equal versions, and removes the others.
void DedupeOnColumn(StringTable& table, int keyColumn, int versionColumn);

} // namespace StringTableHelpers
