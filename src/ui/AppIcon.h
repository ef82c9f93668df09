// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QIcon>
#include <QString>

// The application's identifier: the name of its desktop file, icon and metainfo.
inline const QString QuorlinAppId = QStringLiteral("app.quorlin.Quorlin");

// The program's icon at 16, 32, 48, 64, 128 and 256 pixels, built into the program.
QIcon QuorlinIcon();
