// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QByteArray>
#include <QtEndian>

// Bytes in the gzip format, made for tests: Qt's zlib stream without its own header and checksum,
// framed by a gzip header and trailer.
inline QByteArray GzipBytes(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    const QByteArray zlib = qCompress(data, 9);
    // qCompress: the length (4 bytes), then the zlib header (2), the deflate data, the Adler-32 (4).
    // (Of nothing, qCompress makes no stream at all: an empty final block stands for it.)
    const QByteArray deflate = data.isEmpty() ? QByteArray("\x03\x00", 2) : zlib.mid(6, zlib.size() - 10);
    QByteArray gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03", 10);
    gzip += deflate;
    char trailer[8];
    qToLittleEndian<quint32>(crc, trailer);
    qToLittleEndian<quint32>(quint32(data.size()), trailer + 4);
    gzip += QByteArray(trailer, 8);
    return gzip;
}
