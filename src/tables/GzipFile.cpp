// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "GzipFile.h"

#include "TextFile.h"

#include <QFile>

#include <algorithm>
#include <zlib.h>

namespace GzipFile {

bool IsGzipName(const QString& fileName)
{
    return fileName.endsWith(QStringLiteral(".gz"), Qt::CaseInsensitive);
}

QString WithoutGzipSuffix(const QString& fileName)
{
    return IsGzipName(fileName) ? fileName.chopped(3) : fileName;
}

bool Inflate(QByteArrayView compressed, QByteArray& out, QString& whyNot, qsizetype maxSize)
{
    out.clear();
    whyNot.clear();
    if (compressed.size() < 2 || uchar(compressed[0]) != 0x1f || uchar(compressed[1]) != 0x8b) {
        whyNot = QStringLiteral("not a gzip file");
        return false;
    }
    z_stream stream {};
    // 16 + the largest window: a gzip header and trailer, nothing else.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        whyNot = QStringLiteral("not read: the decompressor could not start");
        return false;
    }
    const auto* in = reinterpret_cast<const Bytef*>(compressed.data());
    qsizetype inLeft = compressed.size();
    qsizetype produced = 0;
    // A first guess at the size; the buffer grows by doubling up to the limit.
    out.resize(std::min<qsizetype>(std::max<qsizetype>(compressed.size() * 4, 64 * 1024), maxSize + 1));
    bool ok = false;
    for (;;) {
        if (produced > maxSize || produced == out.size()) {
            if (produced > maxSize) {
                const qsizetype mb = 1024 * 1024;
                whyNot = QStringLiteral("not read: more than ")
                    + (maxSize % mb == 0 ? QString::number(maxSize / mb) + QStringLiteral(" MB")
                                         : QString::number(maxSize) + QStringLiteral(" bytes"))
                    + QStringLiteral(" uncompressed");
                break;
            }
            out.resize(std::min<qsizetype>(out.size() * 2, maxSize + 1));
        }
        // zlib counts in 32 bits: feed and fill at most 1 GB at a time.
        const uInt inChunk = uInt(std::min<qsizetype>(inLeft, 1 << 30));
        const uInt outChunk = uInt(std::min<qsizetype>(out.size() - produced, 1 << 30));
        stream.next_in = const_cast<Bytef*>(in);
        stream.avail_in = inChunk;
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = outChunk;
        const int result = inflate(&stream, Z_NO_FLUSH);
        in += inChunk - stream.avail_in;
        inLeft -= inChunk - stream.avail_in;
        produced += outChunk - stream.avail_out;
        if (result == Z_STREAM_END && produced > maxSize)
            continue; // said above
        if (result == Z_STREAM_END) {
            // Another member may follow; anything else after a whole member is ignored, as gzip does.
            if (inLeft >= 2 && in[0] == 0x1f && in[1] == 0x8b) {
                inflateReset(&stream);
                continue;
            }
            ok = true;
            break;
        }
        if (result != Z_OK && result != Z_BUF_ERROR) {
            whyNot = QStringLiteral("not read: damaged gzip data");
            if (stream.msg)
                whyNot += QStringLiteral(" (") + QString::fromLatin1(stream.msg) + u')';
            break;
        }
        // Room left and nothing more to feed, yet no end: the stream is cut short.
        if (stream.avail_out != 0 && inLeft == 0) {
            whyNot = QStringLiteral("not read: the gzip data ends too soon");
            break;
        }
    }
    inflateEnd(&stream);
    if (!ok) {
        out.clear();
        return false;
    }
    out.truncate(produced);
    out.squeeze();
    return true;
}

bool ReadFileBytes(const QString& path, QByteArray& bytes, QString& whyNot)
{
    return ReadFileBytes(path, QFile::encodeName(path), bytes, whyNot);
}

bool ReadFileBytes(const QString& path, const QByteArray& nativePath, QByteArray& bytes, QString& whyNot)
{
    if (!TextFile::ReadBytes(nativePath, bytes, whyNot))
        return false;
    if (!IsGzipName(path))
        return true;
    QByteArray inflated;
    const bool ok = Inflate(bytes, inflated, whyNot);
    bytes = std::move(inflated);
    return ok;
}

} // namespace GzipFile
