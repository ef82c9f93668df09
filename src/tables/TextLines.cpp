// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "TextLines.h"

namespace TextLines {

namespace {

// How often Of checks the cancel token: once every 4096 characters scanned, counted over the whole
// text and not per line, so a single very long line can still be cancelled.
constexpr qsizetype lookEvery = 4096;

Line lineOf(QStringView text)
{
    Line line;
    line.text = text;
    qsizetype i = 0;
    // A tab jumps to the next multiple of eight: indent 3 then a tab gives (3/8+1)*8 = 8, and
    // indent 8 then a tab gives 16; a space or form feed adds one column.
    for (; i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\f'); ++i)
        line.indent = text[i] == u'\t' ? (line.indent / 8 + 1) * 8 : line.indent + 1;
    line.trimmed = text.sliced(i).trimmed();
    line.blank = line.trimmed.isEmpty();
    const QStringView t = line.trimmed;
    // A rule needs at least two characters, all the same ASCII punctuation or symbol: '==' gives
    // '=', while '=-' and a lone '=' give none.
    if (t.size() >= 2 && t[0].unicode() < 0x80 && (t[0].isPunct() || t[0].isSymbol())) {
        const QChar c = t[0];
        bool same = true;
        for (qsizetype k = 1; k < t.size() && same; ++k)
            same = t[k] == c;
        if (same)
            line.rule = c;
    }
    return line;
}

} // namespace

std::vector<Line> Of(QStringView text, const CancelToken& cancel)
{
    std::vector<Line> lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype nextLook = lookEvery;
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\n' && text[end] != u'\r') {
            if (++end >= nextLook) {
                cancel.ThrowIfCancelled();
                nextLook += lookEvery;
            }
        }
        lines.push_back(lineOf(text.sliced(start, end - start)));
        // CR LF is one line end, so the LF is skipped here; otherwise it would start an empty
        // line. After a final line end, start equals n, so no empty line is added.
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

} // namespace TextLines
