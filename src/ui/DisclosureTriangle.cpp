// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "DisclosureTriangle.h"

#include <QStyleOption>
#include <QStylePainter>

#include <algorithm>

DisclosureTriangle::DisclosureTriangle(QWidget* parent)
    : QToolButton(parent)
{
    setCheckable(true);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setArrowType(Qt::RightArrow);
    // Reachable with Tab; Space opens or closes it.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QToolButton::toggled, this, [this](bool open) {
        setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        Q_EMIT Action();
    });
}

void DisclosureTriangle::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStylePainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    const int side = std::min(width(), height()) * 2 / 3;
    option.rect = QRect((width() - side) / 2, (height() - side) / 2, side, side);
    if (hasFocus()) {
        // The style draws a focus frame only from a focus option; it goes round the whole button.
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.backgroundColor = palette().color(backgroundRole());
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
    painter.drawPrimitive(Value() ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight, option);
}
