// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QString>

#include <sys/types.h>

// A folder that only the user can reach, for what other users must neither read nor put in place
// of ours: the socket a second start hands its files to, and the lock when the settings folder
// can't hold it.
namespace PrivateFolder {

// The user's runtime folder ($XDG_RUNTIME_DIR) when it is set and private; otherwise
// "quorlin-UID" in the temporary folder, made when missing. Empty, with the reason in whyNot,
// when neither is private: the folder in the temporary folder is then someone else's, or a link,
// or open to others, and is left as it is.
QString Find(uid_t user, QString& whyNot);

// True when path is a folder itself (not a link to one), owned by user, that no one else may
// read, write or enter.
bool IsPrivate(const QString& path, uid_t user, QString& whyNot);

} // namespace PrivateFolder
