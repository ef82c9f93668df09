// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// Version normalisation and ordering on any text, in every scheme: the order must be antisymmetric
// and agree with the versions' keys, and a typed bound must read the same once normalised.
#include "ReleaseNoteHelpers.h"
#include "TextFile.h"
#include "VersionRange.h"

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
    using ReleaseNoteHelpers::CompareReleaseVersions;
    using ReleaseNoteHelpers::ReleaseOrderOf;
    for (const VersionScheme scheme : {VersionScheme::Vendor, VersionScheme::SemVer, VersionScheme::Debian}) {
        const int ab = CompareReleaseVersions(a, b, scheme);
        if (ab != -CompareReleaseVersions(b, a, scheme))
            abort();
        if ((ReleaseOrderOf(a, scheme) == ReleaseOrderOf(b, scheme)) != (ab == 0))
            abort();
        if (CompareReleaseVersions(version, version, scheme) != 0)
            abort();
        VersionRange(a, b).Contains(version, scheme);
    }
    if (ReleaseNoteHelpers::CompareNormalizedReleaseVersions(a, b)
        != CompareReleaseVersions(a, b, VersionScheme::Vendor))
        abort();
    const QString bound = VersionRange::NormalizedBound(a);
    if (VersionRange::NormalizedBound(bound) != bound)
        abort();
    return 0;
}
