// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Files compressed with gzip ("changelog.Debian.gz"), inflated in memory through zlib.
namespace GzipFile {

// The most a compressed file may inflate to: release notes of this size hold hundreds of thousands
// of notes, and a small file that claims more (a "gzip bomb") must not take the memory.
constexpr qsizetype MaxInflatedSize = qsizetype(64) * 1024 * 1024;

// True when the name ends in ".gz" (in any letter case).
bool IsGzipName(const QString& fileName);

// The name without its ".gz".
QString WithoutGzipSuffix(const QString& fileName);

// The bytes of a gzip stream (several members one after the other are read as one). False, with
// out empty and whyNot set to a short lower-case reason, when the bytes are not a whole gzip stream,
// or inflate to more than maxSize bytes.
bool Inflate(QByteArrayView compressed, QByteArray& out, QString& whyNot, qsizetype maxSize = MaxInflatedSize);

// The bytes of a file, inflated when its name ends in ".gz". False, with bytes empty and whyNot
// set as TextFile::ReadBytes and Inflate set it, when the file can't be read.
bool ReadFileBytes(const QString& path, QByteArray& bytes, QString& whyNot);
bool ReadFileBytes(const QString& path, const QByteArray& nativePath, QByteArray& bytes, QString& whyNot);

} // namespace GzipFile
