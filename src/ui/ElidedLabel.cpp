// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    // Plain text, so markup in a name is never read as formatting.
    setTextFormat(Qt::PlainText);
}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : ElidedLabel(parent)
{
    setText(text);
}

namespace {

bool needsMark(char16_t c)
{
    // C0 controls, DEL, C1 controls and the Unicode line and paragraph separators.
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029;
}

} // namespace

QString ElidedLabel::OneLine(const QString& text)
{
    // Most texts hold nothing to mark, and are given back as they are, without a copy.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return needsMark(c.unicode()); }))
        return text;
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Every line break, NEL included, becomes one mark. "a\r\nb" gives "a⏎b", while "a\n\nb"
        // gives "a⏎⏎b".
        if (c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028 || c == 0x2029) {
            line += QChar(0x23CE);
            // CR LF is one line break.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\t') {
            line += u' ';
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            // Any other C0 or C1 control becomes U+FFFD.
            line += QChar(QChar::ReplacementCharacter);
        } else {
            line += QChar(c);
        }
    }
    return line;
}

int ElidedLabel::textWidth() const
{
    // contentsRect already leaves out the frame. The margin comes off both sides, and the result
    // never goes below zero on a tiny label.
    return std::max(0, contentsRect().width() - 2 * margin());
}

QString ElidedLabel::ShownText() const
{
    return fontMetrics().elidedText(OneLine(text()), Qt::ElideRight, textWidth());
}

bool ElidedLabel::IsElided() const
{
    // Recomputes the elision on each call. Any difference from the one-line text means the text
    // was cut.
    return ShownText() != OneLine(text());
}

QString ElidedLabel::ToolTipText() const
{
    if (!toolTip().isEmpty())
        return toolTip();
    return IsElided() ? text() : QString();
}

QSize ElidedLabel::sizeHint() const
{
    // One line, however many line breaks the text holds.
    const QFontMetrics metrics = fontMetrics();
    const QMargins frame = contentsMargins();
    // As wide as the whole one-line text plus margins and frame, and one line high.
    return QSize(metrics.horizontalAdvance(OneLine(text())) + 2 * margin() + frame.left() + frame.right(),
        metrics.height() + 2 * margin() + frame.top() + frame.bottom());
}

QSize ElidedLabel::minimumSizeHint() const
{
    // As narrow as the ellipsis alone: the label gives way rather than push its neighbours.
    const QSize whole = sizeHint();
    // The minimum never exceeds the whole text's width. A one-letter label asks for that letter,
    // not for the ellipsis.
    return QSize(
        std::min(whole.width(), fontMetrics().horizontalAdvance(QChar(0x2026)) + 2 * margin()), whole.height());
}

bool ElidedLabel::event(QEvent* event)
{
    // Only when no tooltip is set; a set tooltip goes through QLabel. Returning true stops any
    // other tip, and hiding removes a stale one once the text fits.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (IsElided())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    // The same room that textWidth measures, so the drawn text and the elision agree.
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // Under right-to-left layout, left and right alignment swap.
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    style()->drawItemText(&painter, room, int(align), palette(), isEnabled(), ShownText(), foregroundRole());
}
