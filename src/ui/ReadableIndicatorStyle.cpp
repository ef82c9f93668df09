// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReadableIndicatorStyle.h"

#include "ThemeColors.h"

#include <QStyleFactory>
#include <QStyleOption>

ReadableIndicatorStyle::ReadableIndicatorStyle(QStyle* base)
    : QProxyStyle(base ? base : QStyleFactory::create(QStringLiteral("Fusion")))
{ }

QColor ReadableIndicatorStyle::IndicatorWindow(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    if (!ThemeColors::IsDark(palette))
        return window;
    // Fusion's outline is the window colour made darker by 40 % (check boxes) or 50 % (radio
    // buttons); the least step towards the text colour at which the darker of the two reads, with
    // some room for the anti-aliased edge of a radio button's circle, which comes out lighter.
    const QColor text = palette.color(QPalette::WindowText);
    for (int step = 1; step <= 20; ++step) {
        const qreal t = step / 20.0;
        const QColor lifted = QColor::fromRgbF(float(window.redF() + (text.redF() - window.redF()) * t),
            float(window.greenF() + (text.greenF() - window.greenF()) * t),
            float(window.blueF() + (text.blueF() - window.blueF()) * t));
        if (ThemeColors::Contrast(lifted.darker(150), window) >= 4.0)
            return lifted;
    }
    return text;
}

void ReadableIndicatorStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if ((element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) && option
        && ThemeColors::IsDark(option->palette)) {
        // A copy of the option of the same kind, so that the check box keeps its state.
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QStyleOptionButton lifted(*button);
            lifted.palette.setColor(QPalette::Window, IndicatorWindow(option->palette));
            QProxyStyle::drawPrimitive(element, &lifted, painter, widget);
            return;
        }
        QStyleOption lifted(*option);
        lifted.palette.setColor(QPalette::Window, IndicatorWindow(option->palette));
        QProxyStyle::drawPrimitive(element, &lifted, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
