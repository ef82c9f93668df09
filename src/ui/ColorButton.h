// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

// A colour swatch: a filled rounded rectangle inside a rounded frame. A click opens the colour
// picker and the chosen colour becomes the fill, or the frame colour when the frame is pickable and
// the click fell on the frame.
class ColorButton : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColorButton)

public:
    // Asks the user for a colour, starting from color, with the prompt as the picker's title.
    // Returns false when the user cancels; otherwise color holds the choice.
    using ColorPicker = std::function<bool(QColor& color, const QString& prompt, QWidget* parent)>;

    explicit ColorButton(QWidget* parent = nullptr);
    ColorButton(const QColor& fillColor, const QColor& frameColor, bool frameColorIsPickable, int frameThickness,
        QWidget* parent = nullptr);

    QColor FillColor() const { return mFillColor; }
    void SetFillColor(const QColor& color);
    QColor FrameColor() const { return mFrameColor; }
    void SetFrameColor(const QColor& color);
    bool FrameColorIsPickable() const { return mFrameColorIsPickable; }
    void SetFrameColorIsPickable(bool pickable) { mFrameColorIsPickable = pickable; }
    int FrameThickness() const { return mFrameThickness; }
    void SetFrameThickness(int thickness);

    // Replaces the system colour dialog, for instance in tests.
    void SetColorPicker(ColorPicker picker);
    static bool SystemColorPicker(QColor& color, const QString& prompt, QWidget* parent);

Q_SIGNALS:
    // The user picked a colour; the button has already repainted with it.
    void Changed();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Shows the picker for the fill (or, when pickable and asked for, the frame) colour.
    void pick(bool editFrame);

    QColor mFillColor = QColor(0, 0, 0);
    QColor mFrameColor = QColor(0xB3, 0xB3, 0xB3);
    bool mFrameColorIsPickable = false;
    int mFrameThickness = 0;
    ColorPicker mPicker = &ColorButton::SystemColorPicker;
    bool mPressed = false;
};
