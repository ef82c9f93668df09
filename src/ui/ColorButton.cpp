// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ColorButton.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// At thickness 0 no frame shows and the fill covers the whole button with square corners.
ColorButton::ColorButton(QWidget* parent)
    : ColorButton(QColor(0, 0, 0), QColor(0xB3, 0xB3, 0xB3), false, 0, parent)
{ }

ColorButton::ColorButton(
    const QColor& fillColor, const QColor& frameColor, bool frameColorIsPickable, int frameThickness, QWidget* parent)
    : QWidget(parent)
    , mFillColor(fillColor)
    , mFrameColor(frameColor)
    , mFrameColorIsPickable(frameColorIsPickable)
    , mFrameThickness(frameThickness)
{
    // A pickable frame needs a band wide enough to be clicked.
    if (mFrameThickness == 0 && mFrameColorIsPickable)
        mFrameThickness = 3;
    // Reachable with Tab; Space or Return opens the picker.
    setFocusPolicy(Qt::StrongFocus);
}

void ColorButton::SetFillColor(const QColor& color)
{
    mFillColor = color;
    // Setting a colour by code repaints but does not emit Changed. Only pick emits it.
    update();
}

void ColorButton::SetFrameColor(const QColor& color)
{
    mFrameColor = color;
    update();
}

void ColorButton::SetFrameThickness(int thickness)
{
    mFrameThickness = thickness;
    update();
}

void ColorButton::SetColorPicker(ColorPicker picker)
{
    // An empty picker brings back the system dialog, so mPicker is never empty; pick calls it
    // without a check.
    mPicker = picker ? std::move(picker) : ColorPicker(&ColorButton::SystemColorPicker);
}

bool ColorButton::SystemColorPicker(QColor& color, const QString& prompt, QWidget* parent)
{
    // getColor gives an invalid colour when the dialog is cancelled.
    const QColor chosen = QColorDialog::getColor(color, parent, prompt);
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

void ColorButton::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    const int t = mFrameThickness;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Corner ovals are 2T across for the frame and T across for the fill, i.e. radii T and T/2.
    painter.setBrush(mFrameColor);
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), t, t);
    painter.setBrush(mFillColor);
    // The fill is inset by t on each side. For a 40 by 20 button with t = 3, the frame is 40 by 20
    // with radius 3 and the fill is 34 by 14 at (3, 3) with radius 1.5.
    painter.drawRoundedRect(QRectF(t, t, width() - 2 * t, height() - 2 * t), t / 2.0, t / 2.0);
    if (hasFocus()) {
        // A ring in the scheme's highlight colour, inside the frame, drawn at device pixels.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // The 2-pixel pen is centred on a rectangle inset by 1, so the ring covers the outer two
        // pixels.
        painter.drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), t, t);
    }
}

void ColorButton::keyPressEvent(QKeyEvent* event)
{
    // The keys are accepted so that Return does not also reach a dialog's default button. The
    // keyboard only ever edits the fill.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        pick(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ColorButton::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Repaints to draw or remove the focus ring.
    update();
}

void ColorButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void ColorButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Remembers a left press that began here; a release without such a press is passed on.
    mPressed = true;
    event->accept();
}

void ColorButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mPressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mPressed = false;
    event->accept();

    const QPointF at = event->position();
    const int t = mFrameThickness;
    // The frame band's bounds are inclusive. With width 40 and t = 3, a click at x = 2 or x = 37
    // edits the frame, if it is pickable. A click at (20, 10) edits the fill.
    pick(mFrameColorIsPickable && (at.x() <= t || at.x() >= width() - t || at.y() <= t || at.y() >= height() - t));
}

void ColorButton::pick(bool editFrame)
{
    const QString prompt = mFrameColorIsPickable ? (editFrame ? tr("Choose a frame color") : tr("Choose a fill color"))
                                                 : tr("Choose a color");
    QColor color = editFrame ? mFrameColor : mFillColor;
    // The picker works on a copy, so a cancel leaves both colours as they were and emits nothing.
    if (!mPicker(color, prompt, this))
        return;
    if (editFrame)
        mFrameColor = color;
    else
        mFillColor = color;
    // repaint draws at once rather than later, so handlers of Changed see the new colour already
    // painted.
    repaint();
    Q_EMIT Changed();
}
