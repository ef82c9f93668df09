// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QProxyStyle>

// Fusion, with check boxes and radio buttons whose outline stands out from a dark window. Fusion
// draws that outline a shade darker than the window colour, which reads on a light window and
// all but vanishes on a dark one (a contrast of about 1.1 to 1). Here a dark window's indicators
// are drawn as Fusion draws them on a window light enough for that shade to have at least 3 to 1
// against the real one; everything else is Fusion's.
class ReadableIndicatorStyle final : public QProxyStyle
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadableIndicatorStyle)

public:
    // Takes the style to draw with (Fusion by default).
    explicit ReadableIndicatorStyle(QStyle* base = nullptr);

    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;

    // The window colour to draw an indicator with on the given window colour, for its outline to
    // read; the colour itself where the window is light.
    static QColor IndicatorWindow(const QPalette& palette);
};
