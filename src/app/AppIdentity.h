// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

// The application's name, version, desktop entry and icon, as its windows and the desktop see them.
namespace AppIdentity {

// Gives the running widget application its identity. It sets no display name: the platform would
// append one to every window title ("Quorlin Help — Quorlin"), and the titles already name the
// product where they should.
void Apply();

} // namespace AppIdentity
