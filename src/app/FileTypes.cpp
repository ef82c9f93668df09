// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "FileTypes.h"

#include <QObject>

namespace FileTypes {

const FileType& pText()
{
    static const FileType type {QStringLiteral("text"), {QStringLiteral("txt")}};
    return type;
}

const FileType& pTextEdit()
{
    static const FileType type {QStringLiteral("TextEdit"), {}};
    return type;
}

const FileType& pHTML()
{
    static const FileType type {QStringLiteral("HTML"), {QStringLiteral("html")}};
    return type;
}

QString Names()
{
    return pText().Name + u';' + pTextEdit().Name + u';' + pHTML().Name;
}

QString DialogFilter()
{
    return QObject::tr("Release notes (*.txt *.html)") + QStringLiteral(";;") + QObject::tr("All files (*)");
}

} // namespace FileTypes
