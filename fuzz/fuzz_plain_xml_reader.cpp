// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The quick page reader against QXmlStreamReader on any text: whatever the quick reader reads to
// its end, the full parser reads without error into the same elements and texts.
#include "PlainXmlReader.h"
#include "TextFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

template<class Reader> QStringList tokensOf(Reader& reader, bool& failed)
{
    QStringList tokens;
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            tokens.append(QStringLiteral("<") + reader.qualifiedName().toString());
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            tokens.append(QStringLiteral("/") + reader.qualifiedName().toString());
        } else if (token == QXmlStreamReader::Characters && depth > 0) {
            tokens.append(
                (reader.isWhitespace() ? QStringLiteral("_") : QStringLiteral("t")) + reader.text().toString());
        } else if (token != QXmlStreamReader::StartDocument && token != QXmlStreamReader::EndDocument
            && token != QXmlStreamReader::DTD && token != QXmlStreamReader::Invalid) {
            tokens.append(QStringLiteral("?") + QString::number(token));
        }
    }
    failed = reader.tokenType() == QXmlStreamReader::Invalid;
    return tokens;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = TextFile::Decode(bytes);
    PlainXmlReader plain(text);
    bool plainFailed = false;
    const QStringList plainTokens = tokensOf(plain, plainFailed);
    if (plainFailed)
        return 0; // left to the full parser
    QXmlStreamReader full(text);
    full.setNamespaceProcessing(false);
    bool fullFailed = false;
    const QStringList fullTokens = tokensOf(full, fullFailed);
    if (fullFailed || plainTokens != fullTokens)
        abort();
    return 0;
}
