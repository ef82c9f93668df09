// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "CancelToken.h"

#include <QStringView>

#include <vector>

// The lines of a plain-text document as its readers look at them: where each begins, how deep it is
// indented, and whether it is blank or a rule ('=====').
namespace TextLines {

struct Line
{
    QStringView text; // without its end
    QStringView trimmed;
    qsizetype indent = 0; // in columns, a tab reaching the next multiple of eight
    bool blank = true;
    // The character of a line that is only that character, twice or more ('=====', '--'), or 0.
    QChar rule = QChar(0);
};

// The lines of a text: a line ends at CR, LF or CR LF. Looks at the token every few thousand
// characters, inside a long line too.
std::vector<Line> Of(QStringView text, const CancelToken& cancel = {});

} // namespace TextLines
