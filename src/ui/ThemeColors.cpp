// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ThemeColors.h"

#include "ReadableIndicatorStyle.h"

#include <QApplication>
#include <QtMath>

#include <algorithm>

namespace {

qreal channel(qreal value)
{
    return value <= 0.03928 ? value / 12.92 : qPow((value + 0.055) / 1.055, 2.4);
}

qreal luminance(const QColor& c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
        float(a.greenF() + (b.greenF() - a.greenF()) * t), float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

qreal ThemeColors::Contrast(const QColor& a, const QColor& b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool ThemeColors::IsDark(const QPalette& palette)
{
    return luminance(palette.color(QPalette::Window)) < luminance(palette.color(QPalette::WindowText));
}

QColor ThemeColors::Readable(const QColor& wanted, const QColor& background, const QColor& text, qreal ratio)
{
    if (Contrast(wanted, background) >= ratio)
        return wanted;
    // The text colour is the best the scheme has; the least step towards it that reads will do.
    for (int step = 1; step <= 20; ++step) {
        const QColor c = mix(wanted, text, step / 20.0);
        if (Contrast(c, background) >= ratio)
            return c;
    }
    return text;
}

QColor ThemeColors::Secondary(const QPalette& palette, const QColor& designColor)
{
    const QColor background = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    // A grey of the design keeps its place between text and background on a dark scheme too.
    const QColor wanted = IsDark(palette) ? mix(text, background, 0.3) : designColor;
    return Readable(wanted, background, text);
}

QColor ThemeColors::Link(const QPalette& palette, QPalette::ColorRole background)
{
    const QColor back = palette.color(background);
    const QColor text = palette.color(background == QPalette::Base ? QPalette::Text : QPalette::WindowText);
    QColor link = palette.color(QPalette::Link);
    // Qt's own default link colour is dark blue on any scheme; a dark scheme gets a light blue.
    if (IsDark(palette) && Contrast(link, back) < 4.5)
        link = QColor(0x8a, 0xb4, 0xf8);
    return Readable(link, back, text);
}

QColor ThemeColors::Warning(const QPalette& palette)
{
    const QColor red = IsDark(palette) ? QColor(0xFF, 0x6B, 0x6B) : QColor(0xC0, 0x1C, 0x28);
    return Readable(red, palette.color(QPalette::Base), palette.color(QPalette::Text));
}

QPalette ThemeColors::DarkPalette()
{
    QPalette p;
    const QColor window(0x2b, 0x2b, 0x2e);
    const QColor base(0x1e, 0x1e, 0x20);
    const QColor text(0xe8, 0xe8, 0xe8);
    const QColor disabled(0x80, 0x80, 0x84);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3e));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, QColor(0x4a, 0x4a, 0x50));
    p.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x44));
    p.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x33));
    p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    p.setColor(QPalette::LinkVisited, QColor(0xc5, 0x8a, 0xf9));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

void ThemeColors::UseDarkScheme()
{
    QApplication::setStyle(new ReadableIndicatorStyle);
    QApplication::setPalette(DarkPalette());
}
