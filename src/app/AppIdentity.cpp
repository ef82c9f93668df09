// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "AppIdentity.h"

#include "AppIcon.h"

#include <QApplication>

namespace AppIdentity {

void Apply()
{
    QApplication::setApplicationName(QStringLiteral("Quorlin"));
    QApplication::setApplicationVersion(QStringLiteral(QUORLIN_VERSION));
    // Lets the desktop match the program's windows to its desktop entry.
    QApplication::setDesktopFileName(QuorlinAppId);
    // Used by every window that sets no icon of its own.
    QApplication::setWindowIcon(QuorlinIcon());
}

} // namespace AppIdentity
