// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "FontScale.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// 10-pixel Verdana: its line spacing, and the average advance of a letter of the captions.
constexpr qreal DesignLineSpacing = 12.0;
constexpr qreal DesignLetterWidth = 5.5;
constexpr qreal DesignPixels = 10.0;
constexpr qreal LargestScale = 3.0;

// The room a control's caption asks for across; zero for controls without a caption, which keep
// the width they were given.
int captionWidth(const QWidget* control)
{
    if (control->isHidden())
        return 0;
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        // A label that wraps takes its width from the layout and its height from the text.
        return label->wordWrap() ? 0 : label->sizeHint().width();
    }
    if (qobject_cast<const QAbstractButton*>(control))
        return control->sizeHint().width();
    return 0;
}

} // namespace

namespace FontScale {

QSizeF Of(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const QString sample = QStringLiteral("Show duplicate notes Filter on: All words Any word Remove");
    const qreal across = metrics.horizontalAdvance(sample) / qreal(sample.size()) / DesignLetterWidth;
    const qreal down = metrics.lineSpacing() / DesignLineSpacing;
    return QSizeF(std::clamp(across, 1.0, LargestScale), std::clamp(down, 1.0, LargestScale));
}

QRect Scaled(const QRect& design, const QSizeF& scale)
{
    // Edges are scaled rather than the width, so that controls that touched still touch.
    const int left = qRound(design.left() * scale.width());
    const int top = qRound(design.top() * scale.height());
    const int right = qRound((design.left() + design.width()) * scale.width());
    const int bottom = qRound((design.top() + design.height()) * scale.height());
    return QRect(left, top, right - left, bottom - top);
}

QSize Scaled(const QSize& design, const QSizeF& scale)
{
    return QSize(qRound(design.width() * scale.width()), qRound(design.height() * scale.height()));
}

QFont Sized(const QFont& base, qreal designPixels, bool bold)
{
    QFont font = base;
    const qreal factor = designPixels / DesignPixels;
    if (base.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(base.pixelSize() * factor))));
    else
        font.setPointSizeF(base.pointSizeF() * factor);
    font.setBold(bold);
    return font;
}

int FitRow(std::initializer_list<QWidget*> row)
{
    int pushed = 0;
    int right = 0;
    for (QWidget* control : row) {
        QRect r = control->geometry().translated(pushed, 0);
        const int wanted = captionWidth(control);
        if (wanted > r.width()) {
            pushed += wanted - r.width();
            r.setWidth(wanted);
        }
        control->setGeometry(r);
        right = r.left() + r.width();
    }
    return right;
}

void FitHeight(QWidget* control)
{
    const int line = control->fontMetrics().height();
    const QRect r = control->geometry();
    if (r.height() >= line)
        return;
    const int top = r.top() - (line - r.height()) / 2;
    control->setGeometry(r.left(), top, r.width(), line);
}

QSize MostOnScreen(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return screen->availableGeometry().size() * 9 / 10;
}

} // namespace FontScale
