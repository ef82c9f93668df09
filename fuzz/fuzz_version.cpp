// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// Version normalisation and ordering on any text: the order must be antisymmetric.
#include "ReleaseNoteHelpers.h"
#include "TextFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = TextFile::Decode(bytes);
    const QString version = ReleaseNoteHelpers::NormalizedReleaseVersion(text, QString());
    const qsizetype half = text.size() / 2;
    const QString a = text.left(half);
    const QString b = text.mid(half);
    using ReleaseNoteHelpers::CompareNormalizedReleaseVersions;
    if (CompareNormalizedReleaseVersions(a, b) != -CompareNormalizedReleaseVersions(b, a))
        abort();
    if (CompareNormalizedReleaseVersions(version, version) != 0)
        abort();
    return 0;
}
