// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ChasingArrows.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>

// Starts at the 16 by 16 hint, so an indicator placed without a layout still has a size. Each of
// the 12 frames turns the arrows by 30 degrees.
ChasingArrows::ChasingArrows(QWidget* parent)
    : QWidget(parent)
{
    resize(sizeHint());
    // At 80 ms a frame, one arrow goes all the way round in 960 ms. The two arrows are 180 degrees
    // apart, so the picture repeats every 6 frames (480 ms).
    mTimer.setInterval(80);
    connect(&mTimer, &QTimer::timeout, this, [this] {
        // Wraps from 11 back to 0, so the start angle in paintEvent stays between -330 and 180
        // degrees.
        mFrame = (mFrame + 1) % Frames;
        update();
    });
}

void ChasingArrows::updateTimer()
{
    // isVisible is false while any ancestor is hidden, so a hidden or disabled indicator has no
    // timer waking it.
    if (isVisible() && isEnabled())
        mTimer.start();
    else
        mTimer.stop();
}

void ChasingArrows::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void ChasingArrows::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

void ChasingArrows::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateTimer();
}

void ChasingArrows::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    const qreal side = std::min(width(), height());
    // Under 4 pixels nothing is drawn.
    if (side < 4)
        return;
    // For the 16-pixel hint: the pen is max(1.5, 2) = 2, the radius is 8 - 3 = 5 and the head's
    // size is 3.2.
    const qreal pen = std::max(1.5, side / 8.0);
    const qreal radius = side / 2.0 - pen * 1.5;
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QColor colour = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    colour.setAlpha(isEnabled() ? 200 : 90);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal sweep = 110;
    for (int k = 0; k < 2; ++k) {
        // Angles run counter-clockwise from three o'clock; the arrows turn clockwise.
        const qreal start = k * 180.0 - mFrame * (360.0 / Frames);
        painter.setPen(QPen(colour, pen, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        // drawArc takes sixteenths of a degree and sweeps counter-clockwise from start. The arc
        // covers start to start + 110, so start is its clockwise end.
        painter.drawArc(circle, int(start * 16), int(sweep * 16));

        // The head sits at the clockwise end of the arc, pointing clockwise.
        const qreal head = qDegreesToRadians(start);
        const QPointF tip(centre.x() + radius * qCos(head), centre.y() - radius * qSin(head));
        const QPointF along(qSin(head), qCos(head)); // clockwise tangent
        const QPointF outward(qCos(head), -qSin(head));
        const qreal size = pen * 1.6;
        QPainterPath arrow;
        // The tip lies ahead along the tangent and the base lies across the arc's end, size either
        // side of it, so the head sits centred on the stroke.
        arrow.moveTo(tip + along * size);
        arrow.lineTo(tip + outward * size);
        arrow.lineTo(tip - outward * size);
        arrow.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPath(arrow);
    }
}
