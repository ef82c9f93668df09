// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "CancelToken.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class StringTable;

// Writing rows of a table as text for other programs: tab-separated lines with escapes, CSV
// (RFC 4180), a Markdown table or a JSON array of objects keyed by the headings. Every format
// starts with the headings (JSON: as the keys) and writes UTF-8.
namespace ExportFormat {

enum class Format {
    Tsv,
    Csv,
    Markdown,
    Json,
};

// The format named on the command line ("tsv", "csv", "md", "json"), letters without regard to
// case; false for another name.
bool FromName(const QString& name, Format& format);
// The format a file name's extension asks for (.tsv, .csv, .md); false for another extension.
bool FromFileName(const QString& fileName, Format& format);

// A cell of the tab-separated lines: backslash, line feed, carriage return and tab escaped.
QString TsvCell(const QString& cell);
// A CSV field: a field that starts with "=", "+", "-", "@", a tab or a carriage return gets a
// leading "'", so that a spreadsheet takes it for text, not a formula; then it is quoted when it
// holds a comma, a double quote, a line feed or a carriage return, with every double quote doubled.
QString CsvField(const QString& cell);
// A Markdown table cell: "|" and "\" escaped with a backslash, line ends as <br>.
QString MarkdownCell(const QString& cell);

// Writes the headings and the given rows of the table, in that order, through write, a piece of
// UTF-8 at a time. Returns false as soon as write does; throws Cancelled once the token is
// cancelled.
bool Write(const StringTable& table, const QList<int>& rows, Format format,
    const std::function<bool(const QByteArray&)>& write, const CancelToken& cancel = {});

} // namespace ExportFormat
