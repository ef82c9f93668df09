// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "CancelToken.h"

#include <QString>
#include <QStringList>

// A folder stands for the release-note files under it.
namespace FolderFiles {

// The files under a folder, at any depth, whose names a reader takes (FileFormats), in the order
// of their paths. Hidden files and folders are passed over, a link to a folder is not followed,
// and a file that is reached twice (a link to a file found already) counts once. `folders`, when
// given, receives every folder looked through, the folder itself first. Throws Cancelled once the
// token is cancelled.
QStringList Find(const QString& folder, QStringList* folders = nullptr, const CancelToken& cancel = {});

} // namespace FolderFiles
