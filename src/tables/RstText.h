// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "CancelToken.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Inline reStructuredText (the text of a paragraph or a list item) as plain text.
namespace RstText {

struct Link
{
    QString text; // the link's text, as plain text
    QString url;
};

// The folded name of a hyperlink target ('.. _Bug 12: https://…') -> its address.
using Targets = QHash<QString, QString>;

// A target's name as references are looked up: blanks merged, letter case folded.
QString FoldedName(QStringView name);

struct Plain
{
    QString text;
    QList<Link> links; // the hyperlinks met: '`text <url>`_', 'name_' of a target
    QStringList numbers; // the issues named by a role whose text doesn't show the number as '#12'
};

// Literals ('``code``') keep their text, emphasis ('*a*', '**b**') and interpreted text its
// content, hyperlinks ('`text <url>`_', '`name`_', 'name_') their text, substitutions ('|name|')
// their name; footnote references ('[1]_') and escapes go. A role shows what it stands for:
// ':issue:`12`' and ':pr:`12`' '#12', ':gh:`12`' 'gh-12', ':mr:`12`' '!12', ':user:`ann`' '@ann',
// ':func:`~a.b`' 'b', ':ref:`title <label>`' 'title'. Markup that doesn't close is text as written.
// Time grows with the length of the text and no faster.
void PlainText(QStringView rst, Plain& out, const Targets* targets = nullptr, const CancelToken& cancel = {});

} // namespace RstText
