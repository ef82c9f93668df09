// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "AppConstants.h"

#include "Text.h"

namespace AppConstants {

namespace {

// The version followed by the build's own words.
const QString versionConstant = QStringLiteral(QUORLIN_VERSION " (Qt " QT_VERSION_STR ")");

} // namespace

QString AppVersion_Long()
{
    return Text::NthField(versionConstant, QStringLiteral(" "), 1);
}

QString AppCopyright()
{
    return QStringLiteral("\u00A9 2026 The Quorlin developers");
}

QString HomePageUrl()
{
    return QStringLiteral("https://quorlin.app/");
}

QString ContactAddress()
{
    return QStringLiteral("help@quorlin.app");
}

} // namespace AppConstants
