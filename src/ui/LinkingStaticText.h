// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "ElidedLabel.h"

#include <QColor>

// A label that behaves like a hyperlink: under the pointer it turns blue and underlined, and a click
// on it opens its own text as a URL in the default web browser. While the button is held the link
// look follows the pointer, so releasing outside the label opens nothing. A link wider than the
// label ends in "…" and still opens whole.
class LinkingStaticText : public ElidedLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkingStaticText)

public:
    explicit LinkingStaticText(QWidget* parent = nullptr);

    void ShowClickable(bool clickable);

    QColor TextColor() const;
    void SetTextColor(const QColor& color);
    // Sets the colour the label returns to when it stops looking clickable, and shows it unless the
    // label looks clickable now (the owner sets it from the colour scheme, again when that changes).
    void SetColorOrig(const QColor& color);
    // Opens the label's text as a URL, as a click does; Return and Space do it from the keyboard.
    void OpenLink();
    bool Underline() const;

Q_SIGNALS:
    // Raised once, when the label is first shown, after it has taken its original text colour, so
    // that the owner can still set the text.
    void Open();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setUnderline(bool underline);

    QColor mColorOrig;
    bool mOpened = false;
    bool mPressed = false;
};
