// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "Nub.h"

#include "Text.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QRadialGradient>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>
#include <cstdlib>

namespace {

// Grey source values of the dimple, row by row; each pixel becomes Gray255 of its value and is as
// transparent as it is light.
constexpr int DimpleSize = 6;
constexpr int DimpleSource[DimpleSize][DimpleSize] = {
    {255, 139, 83, 89, 150, 255},
    {153, 101, 106, 111, 116, 168},
    {126, 127, 133, 138, 143, 152},
    {153, 155, 159, 165, 170, 177},
    {201, 181, 187, 192, 198, 217},
    {255, 221, 214, 219, 230, 255},
};

// Bounds that leave the nub free when the owner narrows nothing.
constexpr int FreeLow = -1073709056; // 0xC0008000
constexpr int FreeHigh = 1073741824; // 0x40000000

bool isAxis(const QString& constraint, char16_t axis)
{
    return Text::Equals(constraint, QString(QChar(axis)));
}

} // namespace

Nub::Nub(QWidget* parent)
    : QWidget(parent)
{
    // Reachable with Tab; the arrow keys move it.
    setFocusPolicy(Qt::TabFocus);
}

void Nub::Status(const QString& status)
{
    mStatus = status;
    update();
}

QString Nub::EffectiveConstraint() const
{
    const QString first = Text::Left(Constraint, 1);
    return first.isEmpty() ? mTemporaryConstraint : first;
}

void Nub::ResetCursor()
{
    const QString c = EffectiveConstraint();
    if (isAxis(c, u'h'))
        setCursor(Qt::SplitHCursor);
    else if (isAxis(c, u'v'))
        setCursor(Qt::SplitVCursor);
    else
        setCursor(Qt::SizeAllCursor);
}

QColor Nub::Gray255(int value)
{
    const int level = std::clamp(int(value * 0.8), 0, 255);
    return QColor(level, level, level);
}

const QImage& Nub::DimplePicture()
{
    if (!DimplePictureProperty) {
        QImage picture(DimpleSize, DimpleSize, QImage::Format_ARGB32);
        for (int y = 0; y < DimpleSize; ++y) {
            for (int x = 0; x < DimpleSize; ++x) {
                // The picture is its own mask: black is opaque, white transparent.
                const int grey = Gray255(DimpleSource[y][x]).red();
                picture.setPixel(x, y, qRgba(grey, grey, grey, 255 - grey));
            }
        }
        DimplePictureProperty = picture;
    }
    return *DimplePictureProperty;
}

QPoint Nub::windowPosition() const
{
    return isWindow() ? QPoint(0, 0) : mapTo(window(), QPoint(0, 0));
}

QPoint Nub::toWindow(const QPointF& globalPosition) const
{
    return window()->mapFromGlobal(globalPosition.toPoint());
}

void Nub::leaveEvent(QEvent* event)
{
    Status(QString());
    QWidget::leaveEvent(event);
}

void Nub::enterEvent(QEnterEvent* event)
{
    Status(QStringLiteral("mouseOver"));
    QWidget::enterEvent(event);
}

void Nub::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || mPressed) {
        event->ignore();
        return;
    }
    mPressed = true;
    Status(QStringLiteral("clicked"));
    const QPoint at = event->position().toPoint();
    OffsetX = at.x();
    OffsetY = at.y();
    const QPoint origin = windowPosition();
    LastX = at.x() + origin.x();
    LastY = at.y() + origin.y();
    const QString own = Text::Left(Constraint, 1);
    if ((event->modifiers() & Qt::ShiftModifier) && !isAxis(own, u'h') && !isAxis(own, u'v'))
        mtConstraintPending = true;
    update();
    event->accept();
}

void Nub::mouseMoveEvent(QMouseEvent* event)
{
    if (!mPressed) {
        event->ignore();
        return;
    }
    event->accept();

    // The event's own position is relative to where the nub was when the event was made; the
    // global position is not.
    const QPoint mouse = toWindow(event->globalPosition());
    int x = mouse.x();
    int y = mouse.y();
    const QString c = EffectiveConstraint();
    const bool horizontal = !isAxis(c, u'v');
    const bool vertical = !isAxis(c, u'h');

    int left = FreeLow;
    int top = FreeLow;
    int right = FreeHigh;
    int bottom = FreeHigh;
    Q_EMIT GetBounds(left, top, right, bottom);

    // The minimum comes last, so a range too small for the nub leaves it at right - width.
    if (horizontal) {
        x = std::max(OffsetX + left, x);
        x = std::min(OffsetX + right - width(), x);
    }
    if (vertical) {
        y = std::max(OffsetY + top, y);
        y = std::min(OffsetY + bottom - height(), y);
    }
    const int dx = x - LastX;
    const int dy = y - LastY;
    if (!((dx != 0 && horizontal) || (dy != 0 && vertical)))
        return;

    const bool shiftNow = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    if (mtConstraintPending || (shiftNow && mTemporaryConstraint.isEmpty())) {
        // Decides the axis from the next movement on; this one still moves by c.
        mTemporaryConstraint = std::abs(dy) > std::abs(dx) ? QStringLiteral("v") : QStringLiteral("h");
        mtConstraintPending = false;
    }
    QPoint to = pos();
    if (horizontal)
        to.rx() += dx;
    if (vertical)
        to.ry() += dy;
    move(to);
    LastX = x;
    LastY = y;
    mtDragged = true;
    if (!DelayedAction)
        Q_EMIT Dragged();
}

void Nub::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mPressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mPressed = false;
    event->accept();
    if (mtDragged && DelayedAction)
        Q_EMIT Dragged();
    mtDragged = false;
    mtConstraintPending = false;
    mTemporaryConstraint.clear();
    Status(QString());
    const QPoint at = event->position().toPoint();
    Q_EMIT MouseUp(at.x(), at.y());
}

void Nub::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    const QImage& picture = DimplePicture();
    const int cx = width() / 2;
    const int cy = height() / 2;
    const int px = int(cx - picture.width() / 2.0);
    const int py = int(cy - picture.height() / 2.0);
    QPainter painter(this);
    const bool dark = palette().color(QPalette::Window).lightness() < palette().color(QPalette::WindowText).lightness();
    // The density of what is painted on: the screen's, or that of an image the nub is rendered into.
    const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const qreal density = target ? target->devicePixelRatioF() : devicePixelRatioF();
    if (!dark && density == 1.0) {
        painter.drawImage(px, py, picture);
    } else {
        // On a dense screen the picture would be blown up pixel by pixel, and on a dark background
        // its dark shading would not show: the same dimple is drawn at device pixels instead, a
        // shaded disc in the scheme's text colour, lit at its lower edge.
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(px, py, picture.width(), picture.height());
        QColor deep = palette().color(QPalette::WindowText);
        QColor edge = deep;
        deep.setAlphaF(dark ? 0.55f : 0.45f);
        edge.setAlphaF(0.12f);
        QRadialGradient shade(disc.center() - QPointF(0, disc.height() / 6), disc.width() / 2);
        shade.setColorAt(0, deep);
        shade.setColorAt(1, edge);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawEllipse(disc);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = palette().color(backgroundRole());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

int Nub::Position() const
{
    const QPoint at = windowPosition();
    return isAxis(Text::Left(Constraint, 1), u'v') ? at.y() : at.x();
}

void Nub::MoveBy(int dx, int dy)
{
    const QString own = Text::Left(Constraint, 1);
    if (isAxis(own, u'v'))
        dx = 0;
    if (isAxis(own, u'h'))
        dy = 0;
    int left = FreeLow;
    int top = FreeLow;
    int right = FreeHigh;
    int bottom = FreeHigh;
    Q_EMIT GetBounds(left, top, right, bottom);
    const QPoint at = windowPosition();
    const int x = std::min(std::max(at.x() + dx, left), right - width());
    const int y = std::min(std::max(at.y() + dy, top), bottom - height());
    if (x == at.x() && y == at.y())
        return;
    move(pos() + QPoint(x - at.x(), y - at.y()));
    Q_EMIT Dragged();
    QAccessibleValueChangeEvent changed(this, Position());
    QAccessible::updateAccessibility(&changed);
}

void Nub::keyPressEvent(QKeyEvent* event)
{
    // A step of ten pixels, one with Shift held for fine work.
    const int step = (event->modifiers() & Qt::ShiftModifier) ? 1 : 10;
    switch (event->key()) {
    case Qt::Key_Left:
        MoveBy(-step, 0);
        break;
    case Qt::Key_Right:
        MoveBy(step, 0);
        break;
    case Qt::Key_Up:
        MoveBy(0, -step);
        break;
    case Qt::Key_Down:
        MoveBy(0, step);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void Nub::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void Nub::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void Nub::showEvent(QShowEvent* event)
{
    if (!mOpened) {
        mOpened = true;
        ResetCursor();
    }
    QWidget::showEvent(event);
}
