// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "CancelToken.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

// Inline Markdown (the text of a paragraph or a list item) as plain text.
namespace MarkdownText {

struct Link
{
    QString text; // the link's text, as plain text
    QString url;
};

// The folded label of a reference definition ('[1.2.0]: https://...') -> its URL.
using References = QHash<QString, QString>;

// A label as references are looked up: blanks merged, letter case folded.
QString FoldedLabel(QStringView label);

// Links keep their text, images their description, code spans and emphasis their content; HTML
// tags and comments go, entities and escapes become their characters. The links met are appended
// to links, an address written out in the text ('https://x.org/pull/9') among them; references
// resolve '[text][label]' and '[label]'.
//
// Its time grows with the length of the text and no faster, whatever the text holds: the brackets
// and code spans are paired in one pass beforehand, and no search runs to the end of the text
// more than once. It yields to the event loop every few thousand characters.
QString PlainText(QStringView markdown, QList<Link>* links = nullptr, const References* references = nullptr,
    const CancelToken& cancel = {});

} // namespace MarkdownText
