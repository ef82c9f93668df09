// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ExportFormat.h"

#include "StringTable.h"
#include "Text.h"

namespace ExportFormat {

// Letters are compared without regard to case, so 'MD' and 'Markdown' both give Markdown; on an
// unknown name the format is left as it was and false is returned.
bool FromName(const QString& name, Format& format)
{
    const QString n = name.toLower();
    if (n == u"tsv")
        format = Format::Tsv;
    else if (n == u"csv")
        format = Format::Csv;
    else if (n == u"md" || n == u"markdown")
        format = Format::Markdown;
    else if (n == u"json")
        format = Format::Json;
    else
        return false;
    return true;
}

bool FromFileName(const QString& fileName, Format& format)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot followed by a '/' belongs to a folder, not the file: 'out.d/rows' has no extension and
    // gives false.
    if (dot < 0 || fileName.indexOf(u'/', dot) >= 0)
        return false;
    const QString extension = fileName.mid(dot + 1).toLower();
    // A '.json' file gives false even though FromName accepts 'json': 'rows.JSON' is refused,
    // while 'rows.TSV' gives Tsv.
    if (extension == u"json")
        return false;
    return FromName(extension, format);
}

// The backslash itself is doubled so the escapes can be read back: a cell holding a backslash then
// 'n' becomes '\\n', while a real line break becomes '\n'.
QString TsvCell(const QString& cell)
{
    QString out;
    out.reserve(cell.size());
    for (const QChar c : cell) {
        switch (c.unicode()) {
        case u'\\':
            out += u"\\\\";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\t':
            out += u"\\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString CsvField(const QString& cell)
{
    // A spreadsheet reads a field that starts with one of these as a formula, which may fetch
    // addresses or run programs; a leading apostrophe makes it text.
    QString text = cell;
    if (!text.isEmpty()) {
        const char16_t first = text.front().unicode();
        if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r')
            text.prepend(u'\'');
    }
    // The apostrophe is already in place before this test, so it falls inside the quotes when the
    // field is quoted.
    const bool quoted = std::any_of(
        text.begin(), text.end(), [](QChar c) { return c == u',' || c == u'"' || c == u'\n' || c == u'\r'; });
    if (!quoted)
        return text;
    QString out = QStringLiteral("\"");
    // Quotes inside a quoted field are doubled: 'say "hi"' becomes '"say ""hi"""'.
    for (const QChar c : text) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
    return out;
}

QString MarkdownCell(const QString& cell)
{
    QString out;
    out.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar c = cell.at(i);
        // An unescaped '|' would end the cell early and shift the row's columns.
        if (c == u'|' || c == u'\\') {
            out += u'\\';
            out += c;
        } else if (c == u'\r') {
            // CR LF is one line end.
            if (i + 1 < cell.size() && cell.at(i + 1) == u'\n')
                ++i;
            // A table row must stay on one line, so line ends become '<br>': 'a\r\nb' and 'a\rb'
            // both give 'a<br>b'.
            out += u"<br>";
        } else if (c == u'\n') {
            out += u"<br>";
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// One line of cells for the three line formats.
QString line(const QStringList& cells, Format format)
{
    QString text;
    // CSV lines end in CR LF, TSV and Markdown lines in LF; Json yields empty text because Write
    // builds JSON output itself.
    switch (format) {
    case Format::Tsv:
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0)
                text += u'\t';
            text += TsvCell(cells.at(c));
        }
        text += u'\n';
        break;
    case Format::Csv:
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0)
                text += u',';
            text += CsvField(cells.at(c));
        }
        text += u"\r\n";
        break;
    case Format::Markdown:
        text += u'|';
        for (const QString& cell : cells) {
            text += u' ';
            text += MarkdownCell(cell);
            text += u" |";
        }
        text += u'\n';
        break;
    case Format::Json:
        break;
    }
    return text;
}

QByteArray jsonString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += u"\\\"";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\t':
            out += u"\\t";
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out.toUtf8();
}

} // namespace

// Rows are written in the order given, with one cell per column through GetItem. Write returns
// false as soon as write does, and cancel throws between rows.
bool Write(const StringTable& table, const QList<int>& rows, Format format,
    const std::function<bool(const QByteArray&)>& write, const CancelToken& cancel)
{
    const int columns = table.ColCount();
    QStringList headings;
    for (int c = 0; c < columns; ++c)
        headings.append(table.Header(c));

    // Output is handed over in pieces of some tens of kilobytes.
    QByteArray pending;
    const auto put = [&](const QByteArray& bytes) {
        // Bytes gather until at least 65536 are pending, then all of them go out in one call; a
        // piece may carry the last row past that size.
        pending += bytes;
        if (pending.size() < 65536)
            return true;
        const bool ok = write(pending);
        pending.clear();
        return ok;
    };

    // Sized to the column count once and filled again for each row.
    QStringList cells(columns);
    if (format == Format::Json) {
        QList<QByteArray> keys;
        for (const QString& heading : headings)
            keys.append(jsonString(heading));
        if (!put(QByteArrayLiteral("[")))
            return false;
        bool first = true;
        QString cell;
        for (int row : rows) {
            QByteArray object = first ? QByteArrayLiteral("\n{") : QByteArrayLiteral(",\n{");
            first = false;
            for (int c = 0; c < columns; ++c) {
                table.GetItem(cell, row, c);
                if (c > 0)
                    object += ',';
                // Each heading is a key, so two columns with the same heading give one object the
                // same key twice.
                object += keys.at(c) + ':' + jsonString(cell);
            }
            object += '}';
            if (!put(object))
                return false;
            cancel.ThrowIfCancelled();
        }
        // An empty row list gives '[]'; otherwise each object sits on its own line and the closing
        // bracket goes on the next one.
        if (!put(first ? QByteArrayLiteral("]\n") : QByteArrayLiteral("\n]\n")))
            return false;
    } else {
        if (!put(line(headings, format).toUtf8()))
            return false;
        if (format == Format::Markdown) {
            QString rule = QStringLiteral("|");
            for (int c = 0; c < columns; ++c)
                rule += QStringLiteral(" --- |");
            // The separator line after the headings holds one '---' per column.
            if (!put((rule + u'\n').toUtf8()))
                return false;
        }
        for (int row : rows) {
            for (int c = 0; c < columns; ++c)
                table.GetItem(cells[c], row, c);
            if (!put(line(cells, format).toUtf8()))
                return false;
            cancel.ThrowIfCancelled();
        }
    }
    // This hands over whatever is left below the threshold. When nothing is pending, write is not
    // called and the result is true.
    return pending.isEmpty() || write(pending);
}

} // namespace ExportFormat
