// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QFont>
#include <QRect>
#include <QSizeF>

#include <initializer_list>

class QWidget;

// The windows were drawn in pixels for 10-pixel Verdana. On another desktop their design sizes are
// multiplied by how much its text is larger than that, so that captions, labels and cells fit.
namespace FontScale {

// How much the font's text is larger than the text the layouts were drawn for, across and down
// (never below 1: smaller text keeps the design's pixels).
QSizeF Of(const QFont& font);

// A design rectangle or size multiplied by the scale.
QRect Scaled(const QRect& design, const QSizeF& scale);
QSize Scaled(const QSize& design, const QSizeF& scale);

// The base font at the size that a design text size in pixels has next to the design's 10 pixels:
// a 24-pixel heading is 2.4 times the desktop's text.
QFont Sized(const QFont& base, qreal designPixels, bool bold = false);

// Makes a row of controls wide enough for their captions, left to right: a control that needs
// more room than it has grows to the right, and every control after it in the row moves along by
// as much. Returns the right edge of the row's last control (one past its last pixel).
int FitRow(std::initializer_list<QWidget*> row);

// Makes a control at least as high as a line of its text, keeping its vertical centre.
void FitHeight(QWidget* control);

// The largest size a window may take on the screen it is on: nine tenths of its free area.
QSize MostOnScreen(const QWidget* window);

} // namespace FontScale
