// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The plain-text NEWS reader on any bytes: every row must have six cells and a note that is not
// empty, a summary, and for each feedback number an address that is a web address or none; a copy
// must hold the same rows and links, also after a row is removed from it; de-duplication of what it
// read must not fail. The title and introduction scanners and the note helpers must take any line.
// Long inputs (-max_len of 200,000) look for reads that take too long.
#include "ChangelogChecks.h"
#include "ChangelogNote.h"
#include "ChangelogProduct.h"
#include "ReleaseNoteList_News.h"
#include "ReleaseTitle.h"
#include "TextFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = TextFile::Decode(bytes);
    const QStringList lines = TextFile::Lines(text);
    for (qsizetype i = 0; i < lines.size() && i < 64; ++i) {
        ReleaseTitle::Of(lines.at(i));
        ReleaseTitle::InProse(lines.at(i));
        ChangelogProduct::OfTitle(lines.at(i));
        ChangelogNote::TopicOf(lines.at(i));
    }

    ReleaseNoteList_News table;
    table.AddText(text, QStringLiteral("/usr/share/doc/fuzz/NEWS.gz"));
    CheckChangelogTable(table, true);
    return 0;
}
