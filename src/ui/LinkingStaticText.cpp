// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "LinkingStaticText.h"

#include "MiscHelpers.h"
#include "ThemeColors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QUrl>

// Plain text keeps a URL from being read as rich text, and tab focus lets the keyboard reach the
// label. The colour taken here is read again when the label is first shown, so a palette set in
// between still counts.
LinkingStaticText::LinkingStaticText(QWidget* parent)
    : ElidedLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    mColorOrig = TextColor();
}

QColor LinkingStaticText::TextColor() const
{
    return palette().color(QPalette::WindowText);
}

void LinkingStaticText::SetTextColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

bool LinkingStaticText::Underline() const
{
    return font().underline();
}

void LinkingStaticText::setUnderline(bool underline)
{
    QFont f = font();
    f.setUnderline(underline);
    setFont(f);
}

// The underline doubles as the "looks clickable" state: SetColorOrig and the mouse handlers test
// Underline() to find it.
void LinkingStaticText::ShowClickable(bool clickable)
{
    setUnderline(clickable);
    // Pure blue where it reads; the scheme's link colour, made readable, where it would not.
    const QColor blue(0, 0, 255);
    // Blue is kept only when its contrast with this background is at least 4.5; otherwise
    // ThemeColors::Link picks the colour.
    const QColor background = palette().color(backgroundRole());
    SetTextColor(clickable
            ? (ThemeColors::Contrast(blue, background) >= 4.5 ? blue : ThemeColors::Link(palette(), backgroundRole()))
            : mColorOrig);
}

// Underline() tells whether the label looks clickable now, so the new colour shows at once only
// when it is not.
void LinkingStaticText::SetColorOrig(const QColor& color)
{
    mColorOrig = color;
    if (!Underline())
        SetTextColor(color);
}

// The full text is opened, not the elided form on screen. fromUserInput also accepts text without
// a scheme. Empty text opens nothing.
void LinkingStaticText::OpenLink()
{
    if (!text().isEmpty())
        MiscHelpers::OpenUrl(QUrl::fromUserInput(text()));
}

void LinkingStaticText::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        OpenLink();
        event->accept();
        return;
    }
    ElidedLabel::keyPressEvent(event);
}

// The focus frame is drawn after the base paint so it lies over the text, and only while the label
// has focus.
void LinkingStaticText::paintEvent(QPaintEvent* event)
{
    ElidedLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

// mOpened keeps this to the first show. Later hide and show cycles neither take the colour again
// nor raise Open again.
void LinkingStaticText::showEvent(QShowEvent* event)
{
    ElidedLabel::showEvent(event);
    if (!mOpened) {
        mOpened = true;
        mColorOrig = TextColor();
        Q_EMIT Open();
    }
}

void LinkingStaticText::leaveEvent(QEvent* event)
{
    ShowClickable(false);
    ElidedLabel::leaveEvent(event);
}

void LinkingStaticText::enterEvent(QEnterEvent* event)
{
    ShowClickable(true);
    ElidedLabel::enterEvent(event);
}

// Other buttons are ignored so that they pass on to the parent. mPressed then lets the move and
// release handlers act only on a press that started here.
void LinkingStaticText::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mPressed = true;
    ShowClickable(true);
    event->accept();
}

void LinkingStaticText::mouseMoveEvent(QMouseEvent* event)
{
    if (!mPressed) {
        event->ignore();
        return;
    }
    event->accept();
    const QPointF at = event->position();
    // The edges count as inside. The look changes only when the pointer crosses the border, not on
    // every move.
    const bool inside = at.x() >= 0 && at.x() <= width() && at.y() >= 0 && at.y() <= height();
    if (Underline() && !inside)
        ShowClickable(false);
    else if (!Underline() && inside)
        ShowClickable(true);
}

void LinkingStaticText::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mPressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mPressed = false;
    event->accept();
    // The underline is still on only if the pointer is inside at release, so releasing outside
    // opens nothing.
    if (Underline()) {
        OpenLink();
        ShowClickable(false);
    }
}
