// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

// A small splitter handle that the user drags to move a divider. It moves itself, stays inside the
// bounds its owner supplies through GetBounds, can be limited to one axis, and reports each move
// with Dragged so that the owner can lay out the controls around it.
//
// Positions handed to GetBounds and kept in LastX/LastY are in the coordinates of the top-level
// window; the nub itself may sit inside nested containers.
class Nub : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Nub)

public:
    explicit Nub(QWidget* parent = nullptr);

    // Set before the nub is shown. With DelayedAction, Dragged comes once, at mouse-up, and only
    // when the nub moved. Constraint: "h" moves horizontally only, "v" vertically only (first
    // character, any case); anything else moves freely.
    bool DelayedAction = false;
    QString Constraint;

    void Status(const QString& status);
    QString EffectiveConstraint() const;
    void ResetCursor();
    const QImage& DimplePicture();
    static QColor Gray255(int value);

    // Moves the nub by the given distance along its axis, held within the owner's bounds as a drag
    // is, and reports it with Dragged: the arrow keys do this.
    void MoveBy(int dx, int dy);
    // Where the nub is along the axis it moves on, in the window: its top for "v", else its left.
    int Position() const;

    QString status() const { return mStatus; }
    int lastX() const { return LastX; }
    int lastY() const { return LastY; }
    bool isDragged() const { return mtDragged; }
    bool isConstraintPending() const { return mtConstraintPending; }

Q_SIGNALS:
    void Dragged();
    void MouseUp(int x, int y);
    // Raised at every drag before the movement is computed. The owner narrows the region that the
    // nub must stay in; the arguments are window coordinates and are only valid during the call
    // (connect directly).
    void GetBounds(int& left, int& top, int& right, int& bottom);

protected:
    void leaveEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPoint windowPosition() const;
    QPoint toWindow(const QPointF& globalPosition) const;

    QString mStatus;
    int LastX = 0;
    int LastY = 0;
    bool mtDragged = false;
    bool mtConstraintPending = false;
    QString mTemporaryConstraint;
    int OffsetY = 0;
    int OffsetX = 0;
    std::optional<QImage> DimplePictureProperty;

    bool mPressed = false;
    bool mOpened = false;
};
