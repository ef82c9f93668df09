// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The reStructuredText changelog reader on any bytes: every row must have six cells and a note that
// is not empty, a summary, and for each feedback number an address that is a web address or none; a
// copy must hold the same rows and links, also after a row is removed from it; de-duplication of
// what it read must not fail. The inline markup reader alone must take any text. Long inputs
// (-max_len of 200,000) look for reads that take too long.
#include "ChangelogChecks.h"
#include "ReleaseNoteList_Rst.h"
#include "RstText.h"
#include "TextFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = TextFile::Decode(bytes);
    RstText::Plain plain;
    RstText::PlainText(text, plain);
    ReleaseNoteList_Rst::LooksLikeRst(text);

    ReleaseNoteList_Rst table;
    table.AddText(text, QStringLiteral("/src/fuzz/CHANGES.rst"));
    CheckChangelogTable(table, false);
    return 0;
}
