// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The filter's word splitter: the first byte picks the quote character, the rest is the text.
#include "StringHelpers.h"
#include "TextFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char quotes[] = {'"', '(', '[', '{', '<', 'a', ' ', '\0'};
    const QString quote = data[0] % 8 == 7 ? QString() : QString(QChar::fromLatin1(quotes[data[0] % 8]));
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString text = TextFile::Decode(bytes);
    const QStringList words = StringHelpers::Words(text, quote);
    qsizetype total = 0;
    for (const QString& word : words) {
        if (word.isEmpty())
            abort();
        total += word.size();
    }
    if (total > text.size())
        abort();
    return 0;
}
