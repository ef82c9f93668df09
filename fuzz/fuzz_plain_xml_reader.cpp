// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The quick page reader against QXmlStreamReader on any text: whatever the quick reader reads to
// its end, the full parser reads without error into the same elements and texts. And the quick
// reader reads valid UTF-8 as it reads the same text in UTF-16.
#include "PlainXmlReader.h"
#include "TextFile.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstdlib>

namespace {

QString textOf(QStringView text)
{
    return text.toString();
}

QString textOf(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(utf8);
}

template<class Reader> QStringList tokensOf(Reader& reader, bool& failed)
{
    QStringList tokens;
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            tokens.append(QStringLiteral("<") + textOf(reader.qualifiedName()));
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            tokens.append(QStringLiteral("/") + textOf(reader.qualifiedName()));
        } else if (token == QXmlStreamReader::Characters && depth > 0) {
            tokens.append((reader.isWhitespace() ? QStringLiteral("_") : QStringLiteral("t")) + textOf(reader.text()));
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
    if (bytes.isValidUtf8()) {
        PlainXmlReaderUtf8 plainUtf8(bytes);
        bool utf8Failed = false;
        const QStringList utf8Tokens = tokensOf(plainUtf8, utf8Failed);
        if (textOf(bytes) == text && (utf8Failed != plainFailed || utf8Tokens != plainTokens))
            abort();
    }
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
