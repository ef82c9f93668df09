// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The project a plain-text or reStructuredText changelog belongs to: what its own title names,
// else the name its release titles share, else the folder that holds it, else its file's name.
namespace ChangelogProduct {

// The project a changelog's title names: 'GNU coreutils NEWS' coreutils, 'GnuTLS NEWS -- History
// of user-visible changes.' GnuTLS, 'NEWS about less' less, 'NEWS for the Nettle 3.8.1 release'
// Nettle, 'What has changed in GDB?' GDB, 'XZ Utils Release Notes' XZ Utils. Empty for a title that
// names none ('NEWS', 'Changelog', 'Release Notes', "What's new").
QString OfTitle(QStringView title);

// The name that a file's release titles give before their versions ('dbus' of 'dbus 1.14.10
// (2023-09-01)'), letters without regard to case, in the spelling met first: the one given most
// often, where a quarter of the releases or more give it and no other name is given half as often.
// Empty where there is none.
QString SharedName(const QStringList& names);

// The product of a changelog: the title's, else the release titles' shared name, else the one
// its path names (Products::FromPath).
QString Of(QStringView title, const QStringList& releaseNames, const QString& file);

} // namespace ChangelogProduct
