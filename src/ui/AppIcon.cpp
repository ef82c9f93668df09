// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "AppIcon.h"

#include <QDir>

// The icon's resource lives in a static library, so it is registered by hand, once. The macro
// declares the library's function, so this must stay outside any namespace.
static void registerIconResource()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(quorlin_icon);
        return true;
    }();
    Q_UNUSED(registered);
}

QIcon QuorlinIcon()
{
    registerIconResource();
    QIcon icon;
    const QDir folder(QStringLiteral(":/") + QuorlinAppId + QStringLiteral("/icons"));
    for (int size : {16, 22, 24, 32, 48, 64, 96, 128, 256, 512})
        icon.addFile(folder.filePath(QString::number(size) + QStringLiteral(".png")), QSize(size, size));
    return icon;
}
