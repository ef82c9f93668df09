// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QString>
#include <QStringView>

// The named character entities of XHTML 1.0 (its Latin-1, symbol and special sets), which
// exported pages use without the parser ever reading the document type that declares them.
namespace XhtmlEntities {

// The character an entity name stands for (names compare with letter case), or 0 for a name that
// is not one of them.
char16_t Character(QStringView name);

// The page with every reference to an XHTML entity replaced by its character, where a parser that
// had read the XHTML document type would expand it: in text and attribute values, not in comments,
// CDATA sections, processing instructions or the document type declaration. The five entities every
// XML parser knows are left to the parser, and so is a name the page declares itself. A reference
// to a name nobody declares is kept as text ("&name;") when the page names an external document
// type, since a parser that read it would not lose the reference's text; without one it is left for
// the parser to report.
QString Resolved(const QString& page);

} // namespace XhtmlEntities
