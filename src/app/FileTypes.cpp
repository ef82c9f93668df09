// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "FileTypes.h"

#include "FileFormats.h"

#include <QObject>

namespace FileTypes {

// Each kind is a function-local static, built on the first call and returned by reference, so
// every caller shares one object for the life of the program.
const FileType& pText()
{
    static const FileType type {QStringLiteral("text"), {QStringLiteral("txt")}};
    return type;
}

const FileType& pTextEdit()
{
    // The empty extension list is the case the header describes as a text document of any name.
    static const FileType type {QStringLiteral("TextEdit"), {}};
    return type;
}

const FileType& pHTML()
{
    static const FileType type {QStringLiteral("HTML"), {QStringLiteral("html")}};
    return type;
}

const FileType& pMarkdown()
{
    static const FileType type {QStringLiteral("Markdown"), {QStringLiteral("md"), QStringLiteral("markdown")}};
    return type;
}

const FileType& pDebianChangelog()
{
    static const FileType type {QStringLiteral("DebianChangelog"), {}};
    return type;
}

QString Names()
{
    // The five names are joined in this fixed order with ';' between them and none after the last.
    return pText().Name + u';' + pTextEdit().Name + u';' + pHTML().Name + u';' + pMarkdown().Name + u';'
        + pDebianChangelog().Name;
}

QString DialogFilter()
{
    // The dialog filter is built by FileFormats, not from the kinds above.
    return FileFormats::DialogFilter();
}

} // namespace FileTypes
