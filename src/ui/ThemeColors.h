// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QColor>
#include <QPalette>

// Colours that the program chooses itself, made to read on the desktop's colour scheme: a colour of
// the design is kept where it stands out from its background, and moved towards the scheme's text
// colour where it does not (grey on a dark background, dark blue on dark grey).
namespace ThemeColors {

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
qreal Contrast(const QColor& a, const QColor& b);

// True when the palette draws light text on a dark background.
bool IsDark(const QPalette& palette);

// The wanted colour where it has at least the ratio against the background; otherwise the nearest
// mix of it with the text colour that has.
QColor Readable(const QColor& wanted, const QColor& background, const QColor& text, qreal ratio = 4.5);

// Secondary text (a count, a credit line) on the palette's window background.
QColor Secondary(const QPalette& palette, const QColor& designColor);

// A link on the given background: the palette's link colour, made readable.
QColor Link(const QPalette& palette, QPalette::ColorRole background = QPalette::Base);

// Text that warns (a field whose value means nothing), readable on the palette's base colour: a red.
QColor Warning(const QPalette& palette);

// A dark scheme for the Fusion style, for tests and screenshots of the dark look where the desktop
// has none.
QPalette DarkPalette();

// Makes the dark scheme the application's: Fusion, its check boxes and radio buttons drawn to
// stand out from the dark window, with DarkPalette().
void UseDarkScheme();

} // namespace ThemeColors
